#include "gallery_storage.h"

#include <algorithm>
#include <chrono>

#include "common.shared/log_categories.h"
#include "core/coll_helper.h"

#include "../tools/record_helpers.h"
#include "core/tools/binary_stream.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"
#include "record_file_rewrite.h"
#include "storage.h"

namespace core::archive
{
    namespace
    {
        using namespace core::tools::records;
    }

    void gallery_storage::read_entries(const rapidjson::Value& _answer)
    {
        const auto entries = find(_answer, "entries");
        if (!entries || !entries->IsArray() || entries->Empty())
            return;

        for (const auto& entry : entries->GetArray())
        {
            gallery_item item;
            if (const auto id = find(entry, "id"); id && id->IsObject())
            {
                read_int64(*id, "mid", item.id.msg_id);
                read_int64(*id, "seq", item.id.seq);
            }
            read_string(entry, "caption", item.caption);
            read_string(entry, "type", item.type);
            read_string(entry, "url", item.url);
            read_string(entry, "sender", item.sender);
            if (const auto outgoing = find(entry, "outgoing"); outgoing && outgoing->IsBool())
                item.outgoing = outgoing->GetBool();
            // An unknown own id must not mark sender-less entries as ours.
            if (!my_aimid_.empty() && item.sender == my_aimid_)
                item.outgoing = true;
            int32_t time = 0;
            if (read_int(entry, "time", time))
                item.time = time;
            items_.push_back(std::move(item));
        }
    }

    bool gallery_storage::contains(const gallery_entry_id& _id) const
    {
        return std::any_of(items_.begin(), items_.end(), [&_id](const auto& _item) { return _item.id == _id; });
    }

    void gallery_storage::remove(const gallery_entry_id& _marker, const gallery_entry_id& _id)
    {
        const auto it = std::find_if(items_.begin(), items_.end(), [&_id](const auto& _item) { return _item.id == _id; });
        if (it == items_.end())
            return;

        const bool was_first = it == items_.begin();
        const auto next = items_.erase(it);

        if (items_.empty())
        {
            state_.first_entry_id = {-1, -1};
            state_.last_entry_id = {};
            on_list_changed();
            return;
        }

        if (was_first)
        {
            state_.first_entry_id = items_.front().id;
            on_list_changed();
            return;
        }

        auto& previous = *std::prev(next);
        previous.next_id = next == items_.end() ? gallery_entry_id() : next->id;
        if (state_.last_entry_id == _marker)
        {
            state_.last_entry_id = {};
            on_list_changed();
        }
    }
} // namespace core::archive

// The archive forms of the gallery: item packs in "_gc4" records, the state pack in "_gs4".
namespace core::archive
{
    namespace gallery_files_details
    {
        constexpr size_t items_per_record = 1000;

        enum item_tag : uint32_t
        {
            item_msg_id = 2,
            item_seq = 3,
            item_next_msg_id = 4,
            item_next_seq = 5,
            item_url = 6,
            item_type = 7,
            item_sender = 8,
            item_outgoing = 9,
            item_time = 10,
            item_caption = 11,
        };

        enum state_tag : uint32_t
        {
            state_patch_version = 1,
            state_last_msg_id = 2,
            state_last_seq = 3,
            state_first_msg_id = 4,
            state_first_seq = 5,
            state_images = 6,
            state_videos = 7,
            state_files = 8,
            state_links = 9,
            state_ptt = 10,
            state_audio = 11,
            state_outdated = 12,
        };

        void put_string(tools::tlvpack& _pack, uint32_t _tag, const std::string& _value)
        {
            if (!_value.empty())
                _pack.push_child(tools::tlv(_tag, _value));
        }

        bool open_for_reading(storage& _file)
        {
            storage_options options;
            options.must_exist = true;
            return _file.open(options, encryption_mode::master_key_if_enabled, std::string(), true);
        }

        // Reads every pack of every record of a file; false when a pack cannot be read or the data does not end cleanly.
        template <typename Apply> bool read_packs(const std::filesystem::path& _file_name, Apply _apply)
        {
            if (_file_name.empty())
                return false;
            storage file(_file_name);
            if (!open_for_reading(file))
                return false;
            tools::binary_stream record;
            bool good = true;
            for (;;)
            {
                record.reset();
                if (!file.read_data_block(-1, record))
                    break;
                while (good && record.available() > 0)
                {
                    tools::tlvpack pack;
                    good = pack.unserialize(record) && _apply(pack);
                }
                if (!good)
                    break;
            }
            const bool at_end = good && file.get_last_error() == 1;
            file.close();
            return at_end;
        }
    } // namespace gallery_files_details

    void gallery_item::serialize(tools::binary_stream& _out) const
    {
        using namespace gallery_files_details;
        tools::tlvpack pack;
        pack.push_child(tools::tlv(item_msg_id, id.msg_id));
        pack.push_child(tools::tlv(item_seq, id.seq));
        pack.push_child(tools::tlv(item_next_msg_id, next_id.msg_id));
        pack.push_child(tools::tlv(item_next_seq, next_id.seq));
        put_string(pack, item_url, url);
        put_string(pack, item_type, type);
        put_string(pack, item_sender, sender);
        pack.push_child(tools::tlv(item_outgoing, outgoing));
        pack.push_child(tools::tlv(item_time, int32_t(time)));
        put_string(pack, item_caption, caption);
        pack.serialize(_out);
    }

    bool gallery_item::unserialize(tools::binary_stream& _in)
    {
        using namespace gallery_files_details;
        tools::tlvpack pack;
        if (!pack.unserialize(_in))
            return false;
        for (auto record = pack.get_first(); record; record = pack.get_next())
        {
            switch (record->get_type())
            {
            case item_msg_id:
                id.msg_id = record->get_value<int64_t>();
                break;
            case item_seq:
                id.seq = record->get_value<int64_t>();
                break;
            case item_next_msg_id:
                next_id.msg_id = record->get_value<int64_t>();
                break;
            case item_next_seq:
                next_id.seq = record->get_value<int64_t>();
                break;
            case item_url:
                url = record->get_value_string();
                break;
            case item_type:
                type = record->get_value_string();
                break;
            case item_sender:
                sender = record->get_value_string();
                break;
            case item_outgoing:
                outgoing = record->get_value<bool>();
                break;
            case item_time:
                time = record->get_value<int32_t>();
                break;
            case item_caption:
                caption = record->get_value_string();
                break;
            default:
                break;
            }
        }
        return true;
    }

    gallery_storage::gallery_storage(std::filesystem::path _cache_file, std::filesystem::path _state_file)
        : cache_file_(std::move(_cache_file)), state_file_(std::move(_state_file))
    {
    }

    void gallery_storage::load()
    {
        if (loaded_)
            return;
        load_state();
        load_cache();
        top_hole_pending_ = true;
        loaded_ = true;
    }

    bool gallery_storage::load_state()
    {
        using namespace gallery_files_details;
        return read_packs(state_file_,
                          [this](tools::tlvpack& _pack)
                          {
                              for (auto record = _pack.get_first(); record; record = _pack.get_next())
                              {
                                  switch (record->get_type())
                                  {
                                  case state_patch_version:
                                      state_.patch_version = record->get_value_string();
                                      break;
                                  case state_last_msg_id:
                                      state_.last_entry_id.msg_id = record->get_value<int64_t>();
                                      break;
                                  case state_last_seq:
                                      state_.last_entry_id.seq = record->get_value<int64_t>();
                                      break;
                                  case state_first_msg_id:
                                      state_.first_entry_id.msg_id = record->get_value<int64_t>();
                                      break;
                                  case state_first_seq:
                                      state_.first_entry_id.seq = record->get_value<int64_t>();
                                      break;
                                  case state_images:
                                      state_.images = record->get_value<int32_t>();
                                      break;
                                  case state_videos:
                                      state_.videos = record->get_value<int32_t>();
                                      break;
                                  case state_files:
                                      state_.files = record->get_value<int32_t>();
                                      break;
                                  case state_links:
                                      state_.links = record->get_value<int32_t>();
                                      break;
                                  case state_ptt:
                                      state_.ptt = record->get_value<int32_t>();
                                      break;
                                  case state_audio:
                                      state_.audio = record->get_value<int32_t>();
                                      break;
                                  case state_outdated:
                                      state_.outdated = record->get_value<bool>();
                                      break;
                                  default:
                                      break;
                                  }
                              }
                              return true;
                          });
    }

    bool gallery_storage::load_cache()
    {
        return gallery_files_details::read_packs(cache_file_,
                                                 [this](tools::tlvpack& _pack)
                                                 {
                                                     for (auto record = _pack.get_first(); record; record = _pack.get_next())
                                                     {
                                                         auto value = record->get_value_stream();
                                                         gallery_item item;
                                                         if (!item.unserialize(value))
                                                             return false;
                                                         items_.push_back(std::move(item));
                                                     }
                                                     return true;
                                                 });
    }

    bool gallery_storage::save_state()
    {
        using namespace gallery_files_details;
        if (state_file_.empty())
            return false;
        tools::tlvpack pack;
        put_string(pack, state_patch_version, state_.patch_version);
        pack.push_child(tools::tlv(state_last_msg_id, state_.last_entry_id.msg_id));
        pack.push_child(tools::tlv(state_last_seq, state_.last_entry_id.seq));
        pack.push_child(tools::tlv(state_first_msg_id, state_.first_entry_id.msg_id));
        pack.push_child(tools::tlv(state_first_seq, state_.first_entry_id.seq));
        pack.push_child(tools::tlv(state_images, state_.images));
        pack.push_child(tools::tlv(state_videos, state_.videos));
        pack.push_child(tools::tlv(state_files, state_.files));
        pack.push_child(tools::tlv(state_links, state_.links));
        pack.push_child(tools::tlv(state_ptt, state_.ptt));
        pack.push_child(tools::tlv(state_audio, state_.audio));
        pack.push_child(tools::tlv(state_outdated, state_.outdated));
        return rewrite_record_file(state_file_,
                                   [&pack](storage& _file)
                                   {
                                       tools::binary_stream record;
                                       pack.serialize(record);
                                       int64_t offset = 0;
                                       return _file.write_data_block(record, offset).success;
                                   });
    }

    bool gallery_storage::save_cache()
    {
        if (cache_file_.empty())
            return false;
        return rewrite_record_file(cache_file_,
                                   [this](storage& _file)
                                   {
                                       size_t done = 0;
                                       while (done < items_.size())
                                       {
                                           const auto count = std::min(gallery_files_details::items_per_record, items_.size() - done);
                                           tools::tlvpack pack;
                                           for (size_t i = done; i < done + count; ++i)
                                           {
                                               tools::binary_stream item;
                                               items_[i].serialize(item);
                                               pack.push_child(tools::tlv(1, item));
                                           }
                                           tools::binary_stream record;
                                           pack.serialize(record);
                                           int64_t offset = 0;
                                           if (!_file.write_data_block(record, offset).success)
                                               return false;
                                           done += count;
                                       }
                                       return true;
                                   });
    }

    void gallery_storage::clear()
    {
        state_ = gallery_state();
        items_.clear();
        loaded_ = false;
        top_hole_pending_ = false;
    }

    uint64_t gallery_storage::get_memory_usage() const
    {
        uint64_t total = 0;
        for (const auto& item : items_)
            total += item.memory_usage();
        return total;
    }
} // namespace core::archive

// Reading answers, merging them and finding the ranges still to fetch.
namespace core::archive
{
    namespace gallery_merge_details
    {
        using namespace core::tools::records;

        void read_entry_id(const rapidjson::Value& _object, const char* _name, gallery_entry_id& _out)
        {
            if (const auto id = find(_object, _name); id && id->IsObject())
            {
                read_int64(*id, "mid", _out.msg_id);
                read_int64(*id, "seq", _out.seq);
            }
        }

        // The position of the first item not older than _id.
        template <typename Items> auto lower(Items& _items, const gallery_entry_id& _id)
        {
            return std::lower_bound(_items.begin(), _items.end(), _id,
                                    [](const gallery_item& _item, const gallery_entry_id& _v) { return _item.id < _v; });
        }
    } // namespace gallery_merge_details

    int64_t gallery_storage::now_ticks()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count() / 100;
    }

    int32_t gallery_storage::unserialize(const rapidjson::Value& _answer, bool _read_patches)
    {
        using namespace gallery_merge_details;
        if (!_answer.IsObject())
            return 1;
        read_int64(_answer, "delUpto", del_up_to_);
        const auto gallery_state_node = find(_answer, "galleryState");
        if (!gallery_state_node || !gallery_state_node->IsObject())
            return 1;
        read_string(*gallery_state_node, "galleryPatchVersion", state_.patch_version);
        read_entry_id(*gallery_state_node, "lastEntryId", state_.last_entry_id);
        if (const auto counts = find(*gallery_state_node, "itemsCount"); counts && counts->IsObject())
        {
            read_int(*counts, "image", state_.images);
            read_int(*counts, "video", state_.videos);
            read_int(*counts, "file", state_.files);
            read_int(*counts, "link", state_.links);
            read_int(*counts, "ptt", state_.ptt);
            read_int(*counts, "audio", state_.audio);
        }
        if (const auto subreqs = find(_answer, "subreqs"); subreqs && subreqs->IsArray() && !subreqs->Empty())
        {
            const auto& first = (*subreqs)[0];
            if (first.IsObject())
            {
                if (const auto start = find(first, "includeStart"))
                {
                    if (const auto flag = as_flag(*start))
                        include_start_ = *flag;
                }
                read_entries(first);
            }
        }
        if (const auto tail = find(_answer, "tail"); tail && tail->IsObject())
        {
            read_entries(*tail);
            read_entry_id(*tail, "olderEntryId", older_entry_id_);
        }
        if (_read_patches)
        {
            if (const auto patch = find(_answer, "patch"); patch && patch->IsArray())
            {
                patches_.reserve(patch->Size());
                for (const auto& element : patch->GetArray())
                {
                    const auto action = element.IsObject() ? find(element, "action") : nullptr;
                    if (!action || !action->IsObject())
                        continue;
                    gallery_patch p;
                    read_string(*action, "type", p.type);
                    read_int64(*action, "msgId", p.msg_id);
                    patches_.push_back(std::move(p));
                }
            }
        }
        return 0;
    }

    bool gallery_storage::get_gallery_holes(gallery_entry_id& _from, gallery_entry_id& _till)
    {
        _from = {};
        _till = {};
        if (gallery_hole_requested_)
            return false;
        if (top_hole_pending_)
        {
            if (!state_.last_entry_id.empty())
                _till = state_.last_entry_id;
            gallery_hole_requested_ = true;
            top_hole_pending_ = false;
            return true;
        }
        if (items_.empty())
        {
            if (!state_.first_entry_id.valid())
            {
                gallery_hole_requested_ = true;
                return true;
            }
            if (state_.last_entry_id.empty())
                return false;
            _from = state_.last_entry_id;
            return true;
        }
        if (state_.first_entry_id.empty() || state_.first_entry_id != items_.front().id)
        {
            _from = items_.front().id;
            gallery_hole_requested_ = true;
            return true;
        }
        if (items_.back().id != state_.last_entry_id && items_.back().id < state_.last_entry_id)
        {
            _from = state_.last_entry_id;
            _till = items_.back().id;
            gallery_hole_requested_ = true;
            return true;
        }
        for (size_t i = 1; i < items_.size(); ++i)
        {
            if (items_[i - 1].next_id != items_[i].id)
            {
                _from = items_[i].id;
                _till = items_[i - 1].id;
                gallery_hole_requested_ = true;
                return true;
            }
        }
        if (!loaded_ || check_consistency())
            return false;

        items_.clear();
        state_ = gallery_state();
        save_cache();
        save_state();
        gallery_hole_requested_ = true;
        return true;
    }

    bool gallery_storage::check_consistency()
    {
        if (!loaded_)
            return true;
        const auto now = now_ticks();
        if (now - last_consistency_check_ < day_ticks)
            return true;
        if (items_.size() == max_items)
            return true;

        const auto cached = int64_t(items_.size());
        const int32_t counted = state_.images + state_.videos + state_.files + state_.links + state_.ptt + state_.audio;
        double ratio = 0;
        if (cached > counted)
            ratio = double(counted) / double(cached);
        else if (counted != 0)
            ratio = double(cached) / double(counted);
        last_consistency_check_ = now;
        if (ratio == 1.0)
            return true;

        const bool keep = ratio >= 0.95;
        qCInfo(lcHistory, "gallery inconsistency has been detected, items in cache: %lld; items in state: %d", (long long)cached, counted);
        if (!keep)
            qCInfo(lcHistory, " gallery is going to be requested again");
        return keep;
    }

    void gallery_storage::erase_item(const gallery_entry_id& _id)
    {
        const auto it = std::find_if(items_.begin(), items_.end(), [&_id](const gallery_item& _item) { return _item.id == _id; });
        if (it == items_.end())
            return;
        const bool was_oldest = it == items_.begin();
        const auto after = items_.erase(it);
        bool save = true;
        if (items_.empty())
        {
            state_.last_entry_id = {};
            state_.first_entry_id = {-1, -1};
        }
        else if (was_oldest)
        {
            state_.first_entry_id = items_.front().id;
        }
        else
        {
            std::prev(after)->next_id = after == items_.end() ? gallery_entry_id() : after->id;
            if (_id == state_.last_entry_id)
                state_.last_entry_id = {};
            else
                save = false;
        }
        if (save)
            save_state();
    }

    bool gallery_storage::merge_gallery_from_server(const gallery_storage& _answer, const gallery_entry_id& _from,
                                                    const gallery_entry_id& _till, std::vector<gallery_item>& _changes)
    {
        using namespace gallery_merge_details;
        if (_answer.del_up_to_ != -1)
        {
            while (!items_.empty() && items_.front().id.msg_id <= _answer.del_up_to_)
                items_.pop_front();
            if (items_.empty())
                state_.first_entry_id = {};
            else if (state_.first_entry_id.valid() && !state_.first_entry_id.empty())
                state_.first_entry_id = items_.front().id;
            save_state();
        }

        const auto older = _answer.older_entry_id_.empty() ? _till : _answer.older_entry_id_;
        const bool older_present = older.empty() || contains(older);

        bool trimmed = false;
        for (const auto& incoming : _answer.items_)
        {
            if (contains(incoming.id))
                continue;
            auto added = incoming;
            added.action = "add";
            _changes.push_back(added);

            gallery_item item = incoming;
            item.action.clear();
            if (items_.empty())
            {
                items_.push_back(std::move(item));
                continue;
            }
            if (item.id < items_.front().id)
            {
                item.next_id = items_.front().id;
                items_.push_front(std::move(item));
                continue;
            }
            auto next = lower(items_, item.id);
            if (next != items_.begin() && older_present)
                std::prev(next)->next_id = item.id;
            item.next_id = next == items_.end() ? gallery_entry_id() : next->id;
            items_.insert(next, std::move(item));
            if (items_.size() > max_items)
            {
                while (items_.size() > max_items)
                    items_.pop_front();
                trimmed = true;
            }
        }

        if (_answer.include_start_ || trimmed)
        {
            state_.first_entry_id = items_.empty() ? gallery_entry_id() : items_.front().id;
            if (items_.empty())
                state_.last_entry_id = {};
            save_state();
        }
        else if (!state_.first_entry_id.valid())
        {
            state_.first_entry_id = {};
            state_.patch_version = _answer.state_.patch_version;
            save_state();
        }

        for (const auto& patch : _answer.patches_)
        {
            for (size_t i = 0; i < items_.size();)
            {
                if (items_[i].id.msg_id != patch.msg_id)
                {
                    ++i;
                    continue;
                }
                items_.erase(items_.begin() + std::ptrdiff_t(i));
                // A deletion leaves no gap to fetch; any other change does.
                if (patch.type == "del" && !items_.empty() && i > 0)
                    items_[i - 1].next_id = i < items_.size() ? items_[i].id : gallery_entry_id();
            }
            gallery_item change;
            change.id = {patch.msg_id, 0};
            change.action = patch.type;
            _changes.push_back(std::move(change));
        }

        const auto answer_has = [&_answer](const gallery_entry_id& _id) { return _answer.contains(_id); };
        if (!_from.empty() && !answer_has(_from))
            erase_item(_from);
        if (_answer.items_.size() < 1000)
        {
            if (!_till.empty() && !answer_has(_till))
                erase_item(_till);
            if (!_from.empty() && !_till.empty())
            {
                auto it = lower(items_, _till);
                for (; it != items_.end(); ++it)
                {
                    if (it != items_.begin())
                        std::prev(it)->next_id = it->id;
                    if (_from < it->id)
                        break;
                }
            }
        }

        save_cache();
        if (_answer.state_.patch_version == state_.patch_version)
            return true;
        state_.outdated = true;
        return save_state();
    }
} // namespace core::archive

// The GUI's view of the gallery: pages, the items of one message, forced holes and the state.
namespace core::archive
{
    namespace gallery_pages_details
    {
        bool has_type(const std::vector<std::string>& _types, const std::string& _type)
        {
            return std::find(_types.begin(), _types.end(), _type) != _types.end();
        }
    } // namespace gallery_pages_details

    gallery_storage::gallery_storage(const gallery_storage& _other)
        : top_hole_pending_(_other.top_hole_pending_), patches_(_other.patches_), older_entry_id_(_other.older_entry_id_),
          include_start_(_other.include_start_), del_up_to_(_other.del_up_to_), last_consistency_check_(_other.last_consistency_check_),
          state_(_other.state_), items_(_other.items_), changed_(_other.changed_)
    {
    }

    void gallery_item::serialize(icollection* _coll) const
    {
        coll_helper coll(_coll, false);
        coll.set_value_as_int64("msg_id", id.msg_id);
        coll.set_value_as_int64("seq", id.seq);
        if (!url.empty())
            coll.set_value_as_string("url", url);
        if (!caption.empty())
            coll.set_value_as_string("caption", caption);
        if (!type.empty())
            coll.set_value_as_string("type", type);
        if (!sender.empty())
            coll.set_value_as_string("sender", sender);
        coll.set_value_as_bool("outgoing", outgoing);
        coll.set_value_as_int("time", int32_t(time));
        // The GUI drops an edited entry and asks for it again.
        if (!action.empty())
            coll.set_value_as_string("action", action == "edit" ? std::string("del") : action);
    }

    void gallery_state::serialize(icollection* _coll, const std::string& _aimid) const
    {
        coll_helper coll(_coll, false);
        if (!_aimid.empty())
            coll.set_value_as_string("aimid", _aimid);
        coll.set_value_as_int("images", images);
        coll.set_value_as_int("videos", videos);
        coll.set_value_as_int("files", files);
        coll.set_value_as_int("links", links);
        coll.set_value_as_int("ptt", ptt);
        coll.set_value_as_int("audio", audio);
    }

    bool gallery_storage::set_gallery_state(const gallery_state& _state, bool _force)
    {
        const auto first = state_.first_entry_id;
        const auto version = state_.patch_version;
        state_ = _state;
        state_.first_entry_id = first;
        if (!_force && first.valid())
        {
            state_.patch_version = version;
            state_.outdated = _state.patch_version != version;
        }
        else
        {
            state_.outdated = false;
        }
        return save_state();
    }

    std::vector<gallery_item> gallery_storage::get_gallery_entries(const gallery_entry_id& _from, const std::vector<std::string>& _types,
                                                                   int _count, bool& _exhausted) const
    {
        using gallery_pages_details::has_type;
        std::vector<gallery_item> result;
        if (items_.empty())
        {
            _exhausted = true;
            return result;
        }
        const size_t wanted = size_t(std::abs(int64_t(_count))) + 1;
        const auto take = [&](const gallery_item& _item)
        {
            if (has_type(_types, _item.type))
                result.push_back(_item);
            return result.size() >= wanted;
        };
        const auto finish = [&]()
        {
            if (result.size() == wanted)
                result.pop_back();
            return result;
        };

        if (_from.empty())
        {
            if (int64_t(result.size()) == int64_t(_count) + 1)
                return finish();
            // From the newest end only the signed count stops the walk: a count below -1 walks the whole cache.
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            {
                if (has_type(_types, it->type))
                    result.push_back(*it);
                if (int64_t(result.size()) == int64_t(_count) + 1)
                    return finish();
            }
            _exhausted = !state_.first_entry_id.empty();
            return finish();
        }

        const auto found = std::find_if(items_.begin(), items_.end(), [&_from](const gallery_item& _item) { return _item.id == _from; });
        if (found == items_.end())
        {
            _exhausted = true;
            return result;
        }
        if (_count > 0)
        {
            if (found == items_.begin())
            {
                _exhausted = !state_.first_entry_id.empty();
                return result;
            }
            for (auto it = std::make_reverse_iterator(found); it != items_.rend(); ++it)
            {
                if (take(*it))
                    break;
            }
            return finish();
        }
        for (auto it = std::next(found); it != items_.end(); ++it)
        {
            if (take(*it))
                return finish();
        }
        _exhausted = !state_.first_entry_id.empty();
        return finish();
    }

    std::vector<gallery_item> gallery_storage::get_gallery_entries_by_msg(int64_t _msg_id, const std::vector<std::string>& _types,
                                                                          int& _index, int& _total) const
    {
        std::vector<gallery_item> result;
        if (items_.empty())
            return result;
        _index = 0;
        _total = 0;
        for (const auto& item : items_)
        {
            if (!gallery_pages_details::has_type(_types, item.type))
                continue;
            ++_total;
            if (item.id.msg_id == _msg_id)
                result.push_back(item);
            else if (item.id.msg_id < _msg_id)
                ++_index;
        }
        return result;
    }

    bool gallery_storage::make_gallery_hole(int64_t _from, int64_t _till)
    {
        if (_from == -1)
        {
            items_.clear();
        }
        else
        {
            bool till_met = _till == -1;
            for (auto it = items_.begin(); it != items_.end() && it->id.msg_id != _from;)
            {
                if (!till_met && it->id.msg_id == _till)
                {
                    till_met = true;
                    it->next_id = {};
                    ++it;
                }
                else if (!till_met)
                {
                    ++it;
                }
                else
                {
                    it = items_.erase(it);
                }
            }
        }
        return save_cache();
    }
} // namespace core::archive
