#include "core/archive/call_log_cache.h"

#include <algorithm>

#include "core/archive/storage.h"
#include "core/coll_helper.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlv.h"
#include "core/tools/tlvpack.h"

namespace core::archive
{
    namespace
    {
        constexpr uint32_t call_tag = 0;

        // Closes the storage when the operation ends, whatever its outcome.
        struct close_on_exit
        {
            storage& file;
            ~close_on_exit() { file.close(); }
        };
    } // namespace

    void call_log_entry::unserialize(const rapidjson::Value& _node, const persons_map& _persons)
    {
        if (!_node.IsObject())
            return;
        tools::records::read_string(_node, "sn", aimid);
        if (const auto it = _node.FindMember("message"); it != _node.MemberEnd() && it->value.IsObject())
        {
            message.unserialize(it->value, aimid);
            message.apply_persons_to_voip(_persons);
        }
    }

    void call_log_entry::serialize(coll_helper& _coll, int64_t _time_offset) const
    {
        if (!aimid.empty())
            _coll.set_value_as_string("aimid", aimid);
        auto child = tools::records::make_child(_coll);
        message.serialize(child.get(), _time_offset);
        tools::records::add_collection(_coll, "message", child);
    }

    bool call_log_entry::is_same_call(const call_log_entry& _other) const
    {
        return aimid == _other.aimid && message.get_msgid() == _other.message.get_msgid();
    }

    call_log_cache::call_log_cache() = default;

    call_log_cache::call_log_cache(const std::filesystem::path& _file_name)
        : file_name_(_file_name), storage_(std::make_unique<storage>(_file_name))
    {
    }

    call_log_cache::~call_log_cache() = default;

    bool call_log_cache::load()
    {
        if (!storage_)
            return false;

        storage::remove_stale_temporaries(file_name_);
        if (!storage_->open(storage_options{true, false}, encryption_mode::master_key_if_enabled, std::string(), true))
            return false;
        close_on_exit closer{*storage_};

        for (;;)
        {
            tools::binary_stream block;
            if (!storage_->read_data_block(-1, block))
                break;

            while (block.available() > 0)
            {
                tools::tlvpack pack;
                if (!pack.unserialize(block))
                    return false;

                for (auto record = pack.get_first(); record; record = pack.get_next())
                {
                    auto value = record->get_value_stream();
                    call_log_entry entry;
                    if (entry.message.unserialize(value, entry.aimid) != 0)
                        return false;
                    calls_.push_back(std::move(entry));
                }
            }
        }

        // Anything but the end of the data is a damaged record.
        return storage_->get_last_error() == 1;
    }

    bool call_log_cache::save()
    {
        if (!storage_)
            return false;

        // The file is replaced whole, so a save cut short leaves the previous list. An empty
        // list writes no record: the emptied file is the whole content.
        std::vector<tools::binary_stream> records;
        if (calls_.empty())
            return storage::save_records_to_file(file_name_, records, encryption_mode::master_key_if_enabled, std::string());

        tools::tlvpack pack;
        pack.reserve(calls_.size());
        for (const auto& call : calls_)
        {
            tools::binary_stream message;
            call.message.serialize(message, call.aimid);
            pack.push_child(tools::tlv(call_tag, message));
        }

        pack.serialize(records.emplace_back());
        return storage::save_records_to_file(file_name_, records, encryption_mode::master_key_if_enabled, std::string());
    }

    void call_log_cache::replace_all(const call_log_cache& _other)
    {
        if (&_other != this)
            calls_ = _other.calls_;
        save();
    }

    bool call_log_cache::merge(const call_log_entry& _entry)
    {
        const auto it = std::find_if(calls_.begin(), calls_.end(), [&_entry](const auto& _call) { return _call.is_same_call(_entry); });
        const bool appended = it == calls_.end();
        if (appended)
            calls_.push_back(_entry);
        else
            *it = _entry;
        save();
        return appended;
    }

    template <class Pred> bool call_log_cache::remove_if_and_save(Pred _pred)
    {
        const auto size_before = calls_.size();
        calls_.erase(std::remove_if(calls_.begin(), calls_.end(), _pred), calls_.end());
        save();
        return calls_.size() < size_before;
    }

    bool call_log_cache::remove_messages(const std::string& _aimid, int64_t _msgid)
    {
        return remove_if_and_save([&_aimid, _msgid](const call_log_entry& _call)
                                  { return _call.aimid == _aimid && _call.message.get_msgid() == _msgid; });
    }

    bool call_log_cache::remove_contact(const std::string& _aimid)
    {
        return remove_if_and_save([&_aimid](const call_log_entry& _call) { return _call.aimid == _aimid; });
    }

    bool call_log_cache::del_up_to(const std::string& _aimid, int64_t _msgid)
    {
        return remove_if_and_save([&_aimid, _msgid](const call_log_entry& _call)
                                  { return _call.aimid == _aimid && _call.message.get_msgid() <= _msgid; });
    }

    void call_log_cache::unserialize(const rapidjson::Value& _node, const persons_map& _persons)
    {
        calls_.clear();
        if (!_node.IsObject())
            return;
        const auto it = _node.FindMember("recentCalls");
        if (it == _node.MemberEnd() || !it->value.IsArray())
            return;

        calls_.reserve(it->value.Size());
        for (const auto& element : it->value.GetArray())
        {
            call_log_entry entry;
            entry.unserialize(element, _persons);
            calls_.push_back(std::move(entry));
        }
    }

    void call_log_cache::serialize(coll_helper& _coll, int64_t _time_offset) const
    {
        std::vector<coll_helper> items;
        items.reserve(calls_.size());
        for (const auto& call : calls_)
        {
            auto item = tools::records::make_child(_coll);
            call.serialize(item, _time_offset);
            items.push_back(std::move(item));
        }
        tools::records::add_collection_array(_coll, "calls", items);
    }

    void call_log_cache::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType&) const
    {
        if (!_node.IsObject())
            _node.SetObject();
    }

    int32_t call_log_cache::unserialize(const rapidjson::Value& _node)
    {
        return _node.IsObject() ? 0 : -1;
    }
} // namespace core::archive
