#include "messages_data.h"

#include <algorithm>
#include <functional>
#include <set>

#include "common.shared/log_categories.h"
#include "core/features.h"
#include "core/tools/binary_stream.h"

namespace core::archive
{
    namespace messages_data_details
    {
        constexpr uint32_t kept_bits = 0x20 | 0x200;

        bool open_data(storage& _file, bool _must_exist, bool _truncate)
        {
            storage_options options;
            options.must_exist = _must_exist;
            options.truncate = _truncate;
            return _file.open(options, encryption_mode::master_key_if_enabled, std::string(), true);
        }

        struct data_closer
        {
            storage& file;
            ~data_closer() { file.close(); }
        };
    } // namespace messages_data_details

    using namespace messages_data_details;

    messages_data::messages_data(std::filesystem::path _file_name)
        : file_name_(std::move(_file_name)), storage_(std::make_unique<storage>(file_name_))
    {
    }

    messages_data::~messages_data() = default;

    history_message_sptr messages_data::make_placeholder(const message_header& _header)
    {
        auto message = std::make_shared<history_message>();
        message->set_msgid(_header.get_id());
        message->set_prev_msgid(_header.get_prev_id());
        message->set_time(_header.get_time());
        message->set_deleted(_header.is_deleted());
        message->set_restored_patch(_header.is_restored_patch());
        message->set_text(invalid_text);
        return message;
    }

    storage::result_type messages_data::update(const history_block& _messages)
    {
        if (!open_data(*storage_, false, false))
            return {false, 0};
        data_closer close_file{*storage_};

        for (const auto& message : _messages)
        {
            tools::binary_stream pack;
            message->serialize(pack);
            const auto size = uint32_t(pack.available());
            int64_t offset = -1;
            const auto result = storage_->write_data_block(pack, offset);
            if (!result.success)
                return result;
            message->set_data_position(offset, size);
        }
        return {true, 0};
    }

    message_data_problems messages_data::get_messages(const std::list<message_header>& _headers, history_block& _out)
    {
        message_data_problems problems;
        if (!open_data(*storage_, true, false))
        {
            problems.emplace_back(-1, int32_t(message_data_problem::no_file));
            return problems;
        }
        data_closer close_file{*storage_};

        const auto first = _out.size();
        _out.reserve(_out.size() + _headers.size());
        tools::binary_stream record;
        for (const auto& header : _headers)
        {
            record.reset();
            const auto id = header.get_id();
            if (!header.has_data() || !storage_->read_data_block(header.get_data_offset(), record))
            {
                qCCritical(lcHistory, "invalid message data");
                problems.emplace_back(id, int32_t(message_data_problem::unreadable));
                _out.push_back(make_placeholder(header));
                continue;
            }

            auto message = std::make_shared<history_message>();
            if (message->unserialize(record) != 0)
            {
                qCCritical(lcHistory, "unserialize message error");
                problems.emplace_back(id, int32_t(message_data_problem::undecodable));
                _out.push_back(make_placeholder(header));
                continue;
            }
            if (message->get_msgid() != id)
            {
                qCCritical(lcHistory, "message data invalid: dataID %lld indexID %lld", (long long)message->get_msgid(), (long long)id);
                problems.emplace_back(id, int32_t(message_data_problem::wrong_id));
                _out.push_back(make_placeholder(header));
                continue;
            }

            message->set_deleted(header.is_deleted());
            message->set_restored_patch(header.is_restored_patch());
            message->apply_modifications(get_message_modifications(header));
            _out.push_back(std::move(message));
        }

        if (_out.size() - first != _headers.size())
            problems.emplace_back(-1, int32_t(message_data_problem::wrong_count));
        return problems;
    }

    history_block messages_data::get_message_modifications(const message_header& _header)
    {
        history_block modifications;
        if (!_header.is_modified() && !_header.is_updated())
            return modifications;

        modifications.reserve(_header.get_modifications().size());
        tools::binary_stream record;
        for (const auto& entry : _header.get_modifications())
        {
            record.reset();
            if (!entry.has_data() || !storage_->read_data_block(entry.get_data_offset(), record))
            {
                qCCritical(lcHistory, "invalid modification data");
                continue;
            }
            auto message = std::make_shared<history_message>();
            if (message->unserialize(record) != 0)
            {
                qCCritical(lcHistory, "unserialize modification error");
                continue;
            }
            if (message->get_msgid() != entry.get_id())
            {
                qCCritical(lcHistory, "modification data invalid");
                continue;
            }
            modifications.push_back(std::move(message));
        }
        return modifications;
    }

    void messages_data::clear()
    {
        open_data(*storage_, false, true);
        storage_->close();
    }

    bool messages_data::is_data_file_too_big() const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_name_, ec);
        if (ec)
            return false;
        return int64_t(size) > features::maximum_history_file_size();
    }
} // namespace core::archive

// The raw search: records are found by their framing, never by decoding messages that do not match.
namespace core::archive
{
    namespace raw_search_details
    {
        constexpr uint32_t id_tag = 1;
        constexpr uint32_t text_tag = 5;
        constexpr uint32_t sticker_tag = 7;
        constexpr uint32_t chat_event_tag = 22;
        constexpr uint32_t max_record = 1048576;
        constexpr size_t found_limit = 100;

        uint32_t u32_at(const char* _p)
        {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v |= uint32_t(uint8_t(_p[i])) << (8 * i);
            return v;
        }

        // The value of the first non-empty record of _tag in a pack, read in place.
        std::optional<std::string_view> find_value(std::string_view _pack, uint32_t _tag)
        {
            while (_pack.size() >= 8)
            {
                const auto type = u32_at(_pack.data());
                const auto length = u32_at(_pack.data() + 4);
                if (length > _pack.size() - 8)
                    return std::nullopt;
                if (type == _tag && length != 0)
                    return _pack.substr(8, length);
                _pack.remove_prefix(8 + size_t(length));
            }
            return std::nullopt;
        }

        size_t utf8_length(uint8_t _first)
        {
            if ((_first & 0xE0) == 0xC0)
                return 2;
            if ((_first & 0xF0) == 0xE0)
                return 3;
            if ((_first & 0xF8) == 0xF0)
                return 4;
            if ((_first & 0xFC) == 0xF8)
                return 5;
            if ((_first & 0xFE) == 0xFC)
                return 6;
            return 1;
        }

        // The character lengths by first byte, as utf8_length gives them.
        struct utf8_length_table
        {
            uint8_t length[256];
            utf8_length_table()
            {
                for (int b = 0; b < 256; ++b)
                    length[b] = uint8_t(utf8_length(uint8_t(b)));
            }
        };

        bool same_form(const char* _c, size_t _d, const char* _form, uint8_t _length)
        {
            if (_length != _d || _c[0] != _form[0])
                return false;
            for (size_t i = 1; i < _d; ++i)
            {
                if (_c[i] != _form[i])
                    return false;
            }
            return true;
        }

        bool same_character(const char* _c, size_t _d, const search_pattern::packed_character& _p)
        {
            return same_form(_c, _d, _p.form[0], _p.length[0]) || same_form(_c, _d, _p.form[1], _p.length[1]);
        }
    } // namespace raw_search_details

    std::string_view search_pattern::first_form(size_t _i) const
    {
        const auto [first, second] = form_offsets[_i];
        return std::string_view(bytes).substr(first, second - first);
    }

    std::string_view search_pattern::second_form(size_t _i) const
    {
        const auto second = form_offsets[_i].second;
        const size_t end = _i + 1 < form_offsets.size() ? form_offsets[_i + 1].first : bytes.size();
        return std::string_view(bytes).substr(second, end - second);
    }

    search_pattern search_pattern::make(const std::vector<std::pair<std::string, std::string>>& _characters)
    {
        search_pattern pattern;
        for (const auto& [first, second] : _characters)
        {
            const auto at = uint32_t(pattern.bytes.size());
            pattern.bytes += first;
            pattern.form_offsets.emplace_back(at, uint32_t(at + first.size()));
            pattern.bytes += second;

            search_pattern::packed_character packed;
            const std::string* forms[2] = {&first, &second};
            for (int f = 0; f < 2; ++f)
            {
                if (forms[f]->size() <= sizeof(packed.form[f]))
                {
                    packed.length[f] = uint8_t(forms[f]->size());
                    std::copy(forms[f]->begin(), forms[f]->end(), packed.form[f]);
                }
            }
            pattern.packed.push_back(packed);
        }
        const auto equal = [&pattern](size_t _a, size_t _b)
        { return pattern.first_form(_a) == pattern.first_form(_b) && pattern.second_form(_a) == pattern.second_form(_b); };
        pattern.prefix.assign(pattern.length(), 0);
        for (size_t i = 1, k = 0; i < pattern.length(); ++i)
        {
            while (k > 0 && !equal(i, k))
                k = size_t(pattern.prefix[k - 1]);
            if (equal(i, k))
                ++k;
            pattern.prefix[i] = int32_t(k);
        }
        return pattern;
    }

    int64_t find_pattern(const char* _text, size_t _length, const search_pattern& _pattern)
    {
        using namespace raw_search_details;
        if (_length == 0 || _pattern.length() == 0 || _pattern.packed.size() != _pattern.length())
            return -1;
        static const utf8_length_table lengths;
        const auto* packed = _pattern.packed.data();
        const size_t n = _pattern.length();
        size_t j = 0;
        const auto& first = packed[0];
        for (size_t at = 0; at < _length;)
        {
            if (j == 0)
            {
                // No partial match: only a character that starts like the first one can begin a match.
                while (at < _length && !((first.length[0] != 0 && _text[at] == first.form[0][0]) ||
                                         (first.length[1] != 0 && _text[at] == first.form[1][0])))
                    at += lengths.length[uint8_t(_text[at])];
                if (at >= _length)
                    break;
            }
            const auto d = std::min<size_t>(lengths.length[uint8_t(_text[at])], _length - at);
            const char* c = _text + at;
            at += d;
            while (j > 0 && !same_character(c, d, packed[j]))
                j = size_t(_pattern.prefix[j - 1]);
            if (same_character(c, d, packed[j]))
                ++j;
            if (j == n)
                return int64_t(at);
        }
        return -1;
    }

    void search_in_data(const std::vector<search_window>& _windows, const std::vector<std::shared_ptr<int64_t>>& _cursors,
                        const search_pattern& _pattern, const tools::binary_stream& _data, int64_t _id_bound,
                        std::unordered_map<std::string, history_block>& _results)
    {
        using namespace raw_search_details;
        // The loaded bytes are the stream's unread ones; window offsets count from their start.
        const auto loaded = _data.read_available();
        const char* buffer = loaded.data();
        const auto buffer_size = int64_t(loaded.size());
        // Largest first: the search keeps the newest matches.
        std::set<int64_t, std::greater<int64_t>> found_ids;

        for (size_t k = 0; k + 1 < _windows.size(); ++k)
        {
            const auto& chat = _windows[k].first;
            const int64_t start = std::max<int64_t>(0, _windows[k].second);
            const int64_t end = std::min<int64_t>(buffer_size, _windows[k + 1].second);
            int64_t p = start;

            while (p + 16 < buffer_size)
            {
                // The next record by its framing: n, n, content, n, n.
                int64_t found = -1;
                uint32_t n = 0;
                bool window_over = false;
                for (int64_t i = p;; ++i)
                {
                    if (i + 16 >= end)
                    {
                        window_over = true;
                        break;
                    }
                    n = u32_at(buffer + i);
                    if (n == 0 || u32_at(buffer + i + 4) != n || n > max_record)
                        continue;
                    if (i + int64_t(n) + 16 > end)
                    {
                        window_over = true;
                        break;
                    }
                    if (u32_at(buffer + i + 8 + n) == n && u32_at(buffer + i + 12 + n) == n)
                    {
                        found = i;
                        break;
                    }
                }
                if (window_over)
                    break;

                p = found + int64_t(n) + 16;
                const std::string_view content(buffer + found + 8, n);

                int64_t id = -1;
                if (const auto value = find_value(content, raw_search_details::id_tag); value && value->size() >= 8)
                {
                    uint64_t raw = 0;
                    for (int i = 0; i < 8; ++i)
                        raw |= uint64_t(uint8_t((*value)[size_t(i)])) << (8 * i);
                    id = int64_t(raw);
                }
                if (id == -1 || id <= _id_bound)
                    continue;

                if (found_ids.size() > found_limit)
                {
                    if (*found_ids.rbegin() >= id)
                        continue;
                    found_ids.erase(std::prev(found_ids.end()));
                    found_ids.insert(id);
                }

                if (find_value(content, sticker_tag) || find_value(content, chat_event_tag))
                    continue;
                const auto text = find_value(content, text_tag);
                if (!text)
                    continue;

                auto& chat_results = _results[chat];
                const auto same_id = [id](const history_message_sptr& _m) { return _m->get_msgid() == id; };
                if (find_pattern(text->data(), text->size(), _pattern) != -1)
                {
                    tools::binary_stream pack;
                    pack.write(content);
                    auto message = std::make_shared<history_message>();
                    if (message->unserialize(pack) != 0)
                        continue;
                    found_ids.insert(id);
                    const auto existing = std::find_if(chat_results.begin(), chat_results.end(), same_id);
                    if (existing != chat_results.end())
                        *existing = std::move(message);
                    else
                        chat_results.push_back(std::move(message));
                }
                else
                {
                    chat_results.erase(std::remove_if(chat_results.begin(), chat_results.end(), same_id), chat_results.end());
                }
            }

            if (k < _cursors.size() && _cursors[k])
            {
                auto& cursor = *_cursors[k];
                if (p == start && !chat.empty())
                    cursor = -1;
                else if (cursor != -1)
                    cursor += p - start;
            }
        }
    }

    bool messages_data::read_logical_bytes(tools::binary_stream& _out)
    {
        if (!messages_data_details::open_data(*storage_, true, false))
            return false;
        messages_data_details::data_closer close_file{*storage_};
        tools::binary_stream record;
        for (;;)
        {
            record.reset();
            if (!storage_->read_data_block(-1, record))
                break;
            const auto content = record.read_available();
            std::string frame(4, '\0');
            for (int i = 0; i < 4; ++i)
                frame[size_t(i)] = char((uint32_t(content.size()) >> (8 * i)) & 0xFF);
            _out.write(frame);
            _out.write(frame);
            _out.write(content);
            _out.write(frame);
            _out.write(frame);
        }
        return true;
    }
} // namespace core::archive
