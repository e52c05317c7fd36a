#include "archive_index.h"

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>

#include <QString>

#include "common.shared/log_categories.h"
#include "core/tools/binary_stream.h"
#include "record_file_rewrite.h"

namespace core::archive
{
    namespace archive_index_details
    {
        constexpr uint32_t index_updated_bit = 0x80;
        // A rewrite puts about this many entries into one block.
        constexpr size_t entries_per_block = 999;
        constexpr int32_t damaged_file = 5;

        int64_t now_seconds()
        {
            return int64_t(std::time(nullptr));
        }

        uint32_t read_u32(const char* _p)
        {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v |= uint32_t(uint8_t(_p[i])) << (8 * i);
            return v;
        }

        bool open_index(storage& _file, storage_options _options)
        {
            return _file.open(_options, encryption_mode::master_key_if_enabled, std::string(), true);
        }

        struct closer
        {
            storage& file;
            ~closer() { file.close(); }
        };

        // The stored form of one entry in a block, with the modifications when asked.
        void put_entry(tools::binary_stream& _block, const message_header& _header, bool _with_modifications)
        {
            _header.serialize(_block);
            if (_with_modifications && _header.is_modified())
                for (const auto& modification : _header.get_modifications())
                    modification.serialize(_block);
        }
    } // namespace archive_index_details

    using namespace archive_index_details;

    archive_index::archive_index(std::filesystem::path _file_name, std::string _contact)
        : storage_(std::make_unique<storage>(_file_name)), file_name_(std::move(_file_name)), contact_(std::move(_contact))
    {
    }

    archive_index::~archive_index() = default;

    bool archive_index::counts_outgoing(const message_header& _header, int64_t _now) const
    {
        return _header.is_outgoing() && _now - _header.get_time() <= outgoing_span_s;
    }

    void archive_index::merge_header(message_header& _header, int64_t _now)
    {
        auto it = headers_.find(_header.get_id());
        if (it == headers_.end())
        {
            if (counts_outgoing(_header, _now))
                ++outgoing_count_;
            headers_.emplace(_header.get_id(), _header);
            return;
        }

        auto& stored = it->second;
        const auto next = std::next(it);
        if (_header.is_deleted())
        {
            // The deleted message leaves the chain.
            if (next != headers_.end() && next->second.get_prev_id() == stored.get_id())
                next->second.set_prev_id(stored.get_prev_id());
        }
        else if (stored.is_deleted())
        {
            if (next != headers_.end() && next->second.get_prev_id() == stored.get_prev_id())
                next->second.set_prev_id(stored.get_id());
        }

        const bool patch_and_modified = _header.is_patch() && _header.is_modified();
        stored.merge_with(_header);
        if (!stored.is_deleted() && !stored.is_modified())
            _header = stored;
        if (!patch_and_modified)
            ++merged_count_;
    }

    void archive_index::merge_headers(headers_list& _headers)
    {
        const auto before = outgoing_count_;
        const auto now = now_seconds();
        for (auto& header : _headers)
            merge_header(header, now);
        if (before != outgoing_count_)
            notify_outgoing_count();
    }

    bool archive_index::get_header(int64_t _id, message_header& _out) const
    {
        const auto it = headers_.find(_id);
        if (it == headers_.end())
            return false;
        _out = it->second;
        return true;
    }

    bool archive_index::load_from_local()
    {
        last_error_ = 0;
        storage_options options;
        options.must_exist = true;
        if (!open_index(*storage_, options))
        {
            last_error_ = storage_->get_last_error();
            return false;
        }
        closer close_file{*storage_};

        map_type previous;
        previous.swap(headers_);
        outgoing_count_ = 0;
        merged_count_ = 0;
        const auto now = now_seconds();

        const auto merge_back = [this, &previous, now]()
        {
            for (auto& [id, header] : previous)
                merge_header(header, now);
            previous.clear();
        };

        tools::binary_stream block;
        for (;;)
        {
            block.reset();
            if (!storage_->read_data_block(-1, block))
                break;

            auto bytes = block.read_available();
            while (!bytes.empty())
            {
                message_header header;
                bool good = bytes.size() >= 8;
                uint32_t type = 0;
                uint32_t length = 0;
                if (good)
                {
                    type = read_u32(bytes.data());
                    length = read_u32(bytes.data() + 4);
                    good = length <= bytes.size() - 8;
                }
                if (good && type == message_header::record_type)
                    good = header.unserialize(bytes.substr(8, length));
                if (!good)
                {
                    merge_back();
                    last_error_ = damaged_file;
                    return false;
                }
                bytes.remove_prefix(8 + size_t(length));
                if (type == message_header::record_type)
                    merge_header(header, now);
            }
        }

        merge_back();
        const auto code = storage_->get_last_error();
        if (code != 1)
        {
            // A record that does not read back is damage, whatever code the storage kept.
            last_error_ = code == 0 ? damaged_file : code;
            return false;
        }

        loaded_from_local_ = true;
        old_format_check(now);
        notify_outgoing_count();
        return true;
    }

    void archive_index::old_format_check(int64_t _now)
    {
        if (headers_.empty())
            return;
        const auto back = std::min<size_t>(headers_.size(), 100);
        auto it = std::prev(headers_.end(), std::ptrdiff_t(back));
        if (it->second.get_version() >= 4)
            return;
        // Entries of old versions lack fields; dropping them makes the newest messages be fetched again.
        const auto newest = std::prev(headers_.end());
        while (it != newest)
        {
            if (counts_outgoing(it->second, _now))
                --outgoing_count_;
            it = headers_.erase(it);
        }
    }

    bool archive_index::save_all()
    {
        // The open file of an earlier operation would hold the old file's descriptor.
        storage_->close();
        return rewrite_record_file(file_name_,
                                   [this](storage& _file)
                                   {
                                       tools::binary_stream block;
                                       size_t gathered = 0;
                                       size_t left = headers_.size();
                                       for (const auto& [id, header] : headers_)
                                       {
                                           put_entry(block, header, true);
                                           ++gathered;
                                           --left;
                                           if (gathered > entries_per_block || left == 0)
                                           {
                                               int64_t offset = 0;
                                               if (!_file.write_data_block(block, offset).success)
                                                   return false;
                                               block.reset();
                                               gathered = 0;
                                           }
                                       }
                                       return true;
                                   });
    }

    storage::result_type archive_index::append(const headers_list& _headers)
    {
        if (!open_index(*storage_, storage_options()))
            return {false, 0};
        closer close_file{*storage_};

        tools::binary_stream block;
        for (const auto& header : _headers)
            put_entry(block, header, false);
        int64_t offset = 0;
        return storage_->write_data_block(block, offset);
    }

    storage::result_type archive_index::update(const history_block& _messages, headers_list& _headers_out)
    {
        for (const auto& message : _messages)
            _headers_out.emplace_back(*message);

        if (!_messages.empty())
        {
            qCInfo(lcHistory, "add messages %zu to ca\u0441he %s, first msg id %lld, last msg id %lld", _messages.size(), contact_.c_str(),
                   (long long)_messages.front()->get_msgid(), (long long)_messages.back()->get_msgid());
        }

        merge_headers(_headers_out);
        return append(_headers_out);
    }

    bool archive_index::serialize_from(int64_t _from, int64_t _count_early, int64_t _count_later, headers_list& _out,
                                       include_from_id _mode) const
    {
        if (headers_.empty())
            return true;

        auto start = headers_.end();
        if (_from != -1)
        {
            start = headers_.lower_bound(_from);
            if (start == headers_.end())
            {
                qCCritical(lcHistory, "cache index not found for message ID: %lld", (long long)_from);
                return false;
            }
        }

        if (_count_early > 0)
        {
            auto it = start;
            if (_mode == include && _count_later <= 0 && it != headers_.end())
                ++it;
            int64_t added = 0;
            while (it != headers_.begin())
            {
                --it;
                const auto& header = it->second;
                if (header.is_patch())
                    continue;
                if (added >= _count_early)
                    break;
                _out.push_front(header);
                if (!header.is_deleted())
                    ++added;
            }
        }

        if (_count_later > 0)
        {
            int64_t added = 0;
            for (auto it = start; it != headers_.end() && added < _count_later; ++it)
            {
                if (!is_real(it->second))
                    continue;
                _out.push_back(it->second);
                ++added;
            }
        }

        qCInfo(lcHistory,
               "get messages from cache %s, fromId %lld, count_early %lld, count_later %lld, response size %zu, firstID %lld, lastID %lld, "
               "cache size %zu",
               contact_.c_str(), (long long)_from, (long long)_count_early, (long long)_count_later, _out.size(), (long long)first_id(),
               (long long)last_id(), headers_.size());
        return true;
    }

    archive_index::map_type::const_iterator archive_index::nearest_real_below(map_type::const_iterator _pos) const
    {
        while (_pos != headers_.begin() && !is_real(std::prev(_pos)->second))
            --_pos;
        if (_pos == headers_.begin())
            return headers_.end();
        return std::prev(_pos);
    }

    archive_hole_error archive_index::get_next_hole(int64_t _from, archive_hole& _hole, int64_t _depth) const
    {
        if (headers_.empty())
            return archive_hole_error::ok;

        auto start = headers_.cend();
        if (_from != -1)
        {
            if (last_id() < _from)
            {
                _hole.from = -1;
                _hole.to = last_id();
                return archive_hole_error::ok;
            }
            const auto found = headers_.find(_from);
            if (found == headers_.end())
            {
                qCCritical(lcHistory, "cache index not found for message ID: %lld", (long long)_from);
                return archive_hole_error::not_found;
            }
            start = std::next(found);
        }

        auto current = nearest_real_below(start);
        if (current == headers_.end())
            return archive_hole_error::ok;

        for (int64_t counter = 1;; ++counter)
        {
            const auto below = nearest_real_below(current);
            if (below == headers_.end())
            {
                if (current->second.get_prev_id() == -1)
                    return archive_hole_error::no_hole;
                _hole.from = current->first;
                return archive_hole_error::ok;
            }
            if (current->second.get_prev_id() != below->first)
            {
                _hole.from = current->first;
                _hole.to = below->first;
                _hole.depth = counter;
                return archive_hole_error::ok;
            }
            if (_depth != -1 && counter >= _depth)
                return archive_hole_error::depth_reached;
            current = below;
        }
    }

    bool archive_index::has_hole_in_range(int64_t _id, int32_t _count_older, int32_t _count_newer) const
    {
        auto current = nearest_real_below(headers_.end());
        if (current == headers_.end())
            return true;

        int32_t since_gap = _count_newer;
        bool met = false;
        int32_t counted = 0;
        for (;;)
        {
            if (!met && current->first == _id)
            {
                met = true;
                if (since_gap < _count_newer)
                    return true;
            }
            if (met && ++counted >= _count_older)
                return false;

            const auto below = nearest_real_below(current);
            if (below == headers_.end())
            {
                if (current->second.get_prev_id() == -1)
                    return false;
                return !met || counted < _count_older;
            }

            const bool gap = current->second.get_prev_id() != below->first;
            if (met && gap)
                return true;
            if (!met)
                since_gap = gap ? 0 : std::min(since_gap + 1, _count_newer);
            current = below;
        }
    }

    int64_t archive_index::validate_hole_request(const hole_request& _request, int32_t _count) const
    {
        if (_request.from <= 0 || _request.depth <= 0 || std::abs(_count) <= 1)
            return _request.from;
        const auto it = headers_.find(_request.from);
        if (it == headers_.end() || it->second.is_patch())
            return _request.from;
        const auto below = nearest_real_below(it);
        if (below != headers_.end() && below->first != it->second.get_prev_id())
            return below->first;
        return _request.from;
    }

    void archive_index::filter_deleted_messages(std::vector<int64_t>& _ids) const
    {
        std::vector<int64_t> kept;
        kept.reserve(_ids.size());
        for (const auto id : _ids)
        {
            const auto it = headers_.find(id);
            if (it == headers_.end())
                continue;
            const auto& header = it->second;
            if (!header.is_patch() && !header.is_deleted() && !header.is_modified())
                kept.push_back(id);
        }
        _ids.swap(kept);
    }

    std::vector<int64_t> archive_index::get_messages_for_update() const
    {
        std::vector<int64_t> ids;
        for (const auto& [id, header] : headers_)
        {
            if (header.is_updated() && !header.is_patch())
                ids.push_back(id);
        }
        return ids;
    }

    void archive_index::invalidate_message_data(int64_t _id, bool _mark_updated)
    {
        const auto it = headers_.find(_id);
        if (it == headers_.end())
            return;
        auto& header = it->second;
        header.set_data_position(message_header::no_body_offset, header.get_data_size());
        if (_mark_updated && !header.is_patch())
            header.set_flags(header.get_flags() | index_updated_bit);
    }

    void archive_index::invalidate_message_data(int64_t _id, int64_t _count_before, int64_t _count_after)
    {
        const auto start = headers_.lower_bound(_id);
        if (start == headers_.end())
            return;
        const auto drop_body = [](message_header& _header)
        { _header.set_data_position(message_header::no_body_offset, _header.get_data_size()); };

        if (_count_before > 0)
        {
            auto it = _count_after > 0 ? start : std::next(start);
            int64_t done = 0;
            while (it != headers_.begin() && done < _count_before)
            {
                --it;
                if (it->second.is_patch())
                    continue;
                drop_body(it->second);
                ++done;
            }
        }
        if (_count_after > 0)
        {
            int64_t done = 0;
            for (auto it = start; it != headers_.end() && done < _count_after; ++it)
            {
                if (it->second.is_patch())
                    continue;
                drop_body(it->second);
                ++done;
            }
        }
    }

    void archive_index::delete_up_to(int64_t _id)
    {
        auto start = headers_.lower_bound(_id);
        if (start == headers_.end())
        {
            headers_.clear();
        }
        else if (start->first == _id)
        {
            start = headers_.erase(headers_.begin(), std::next(start));
            if (start != headers_.end() && start->second.get_prev_id() == _id)
                start->second.set_prev_id(-1);
        }
        else
        {
            if (start == headers_.begin())
                return;
            headers_.erase(headers_.begin(), start);
        }
        save_all();
    }

    void archive_index::clear()
    {
        headers_.clear();
        loaded_from_local_ = false;
        merged_count_ = 0;
    }

    void archive_index::make_end_hole()
    {
        if (headers_.empty())
            return;
        auto marker = headers_.rbegin()->second;
        marker.set_id(std::numeric_limits<int64_t>::max());
        headers_list list{marker};
        merge_headers(list);
    }

    void archive_index::make_holes()
    {
        std::srand(unsigned(std::time(nullptr)));
        for (auto it = headers_.begin(); it != headers_.end();)
        {
            if (std::rand() % 2 == 0)
                it = headers_.erase(it);
            else
                ++it;
        }
    }

    bool archive_index::needs_optimize() const
    {
        const auto count = headers_.size();
        if (count > max_entries)
            return true;
        return loaded_from_local_ && count != 0 && double(merged_count_) / double(count) >= 0.1;
    }

    void archive_index::optimize()
    {
        if (!needs_optimize())
            return;

        const auto count = headers_.size();
        QString text = QString("optimized archive index for %1 loaded_from_local=%2\r\nmerged/total: %3/%4\r\n")
                           .arg(QString::fromStdString(contact_))
                           .arg(loaded_from_local_ ? 1 : 0)
                           .arg(merged_count_)
                           .arg(count);
        if (count > kept_entries)
        {
            const auto excess = count - kept_entries;
            text += QString("overflow%1, erased%2->%3").arg(excess).arg(count).arg(count - excess);
            headers_.erase(headers_.begin(), std::next(headers_.begin(), std::ptrdiff_t(excess)));
            headers_.begin()->second.set_prev_id(-1);
        }
        qCInfo(lcHistory, "%s", qUtf8Printable(text));
        merged_count_ = 0;
        save_all();
    }

    int64_t archive_index::memory_usage() const
    {
        return int64_t(headers_.size()) * int64_t(sizeof(map_type::value_type));
    }

    namespace archive_index_details
    {
        std::mutex& outgoing_receiver_mutex()
        {
            static std::mutex mutex;
            return mutex;
        }

        std::shared_ptr<const outgoing_count_receiver>& outgoing_receiver()
        {
            static std::shared_ptr<const outgoing_count_receiver> receiver;
            return receiver;
        }
    } // namespace archive_index_details

    void set_outgoing_count_receiver(outgoing_count_receiver _receiver)
    {
        auto receiver = _receiver ? std::make_shared<const outgoing_count_receiver>(std::move(_receiver)) : nullptr;
        std::lock_guard<std::mutex> lock(archive_index_details::outgoing_receiver_mutex());
        archive_index_details::outgoing_receiver().swap(receiver);
    }

    void archive_index::notify_outgoing_count() const
    {
        std::shared_ptr<const outgoing_count_receiver> receiver;
        {
            std::lock_guard<std::mutex> lock(archive_index_details::outgoing_receiver_mutex());
            receiver = archive_index_details::outgoing_receiver();
        }
        // called outside the lock: a receiver may be replaced while one report runs
        if (receiver)
            (*receiver)(contact_, get_outgoing_count());
    }
} // namespace core::archive
