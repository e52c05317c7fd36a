#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

#include "history_message.h"
#include "message_header.h"
#include "storage.h"

namespace core::archive
{
    // Problem codes of a read: the file could not be opened (id -1), a record could not be read,
    // its pack could not be decoded, it holds another message, the count of messages differs.
    enum class message_data_problem : int32_t
    {
        no_file = -1,
        unreadable = 1,
        undecodable = 2,
        wrong_id = 3,
        wrong_count = 4,
    };

    using message_data_problems = std::vector<std::pair<int64_t, int32_t>>;

    // A search text compiled for the raw data search: every character in two byte forms (say lower
    // and upper case) stored back to back in `bytes`, their offsets per character, and the
    // Knuth-Morris-Pratt prefix table over the characters.
    struct search_pattern
    {
        std::string bytes;
        std::vector<std::pair<uint32_t, uint32_t>> form_offsets;
        std::vector<int32_t> prefix;

        // The two forms of each character laid out for the matcher's inner loop; a form longer
        // than any UTF-8 character gets length 0 and never matches.
        struct packed_character
        {
            uint8_t length[2] = {0, 0};
            char form[2][6] = {};
        };
        std::vector<packed_character> packed;

        size_t length() const { return form_offsets.size(); }
        // The two forms of character _i.
        std::string_view first_form(size_t _i) const;
        std::string_view second_form(size_t _i) const;

        // One (first form, second form) pair per character of the text.
        static search_pattern make(const std::vector<std::pair<std::string, std::string>>& _characters);
    };

    // The byte offset just past the first match of _pattern in the UTF-8 _text; -1 when none.
    int64_t find_pattern(const char* _text, size_t _length, const search_pattern& _pattern);

    // A window of the search buffer: the chat and where its bytes start; the last entry only ends the one before it.
    using search_window = std::pair<std::string, int64_t>;

    // Finds the messages whose text holds _pattern in the raw data-file bytes of _data, window by
    // window, keeping per chat the result of the last record of each message; see the notes in the source.
    void search_in_data(const std::vector<search_window>& _windows, const std::vector<std::shared_ptr<int64_t>>& _cursors,
                        const search_pattern& _pattern, const tools::binary_stream& _data, int64_t _id_bound,
                        std::unordered_map<std::string, history_block>& _results);

    // The bodies of a chat's messages: the append-only "_db6" file, one record per message pack.
    class messages_data
    {
    public:
        static constexpr const char* invalid_text = "Invalid message data. Will be updated soon";

        explicit messages_data(std::filesystem::path _file_name);
        ~messages_data();

        // Appends one record per message and records its position in the message.
        storage::result_type update(const history_block& _messages);
        // One message per header (a placeholder for a body it cannot use), in order, and the problems met.
        message_data_problems get_messages(const std::list<message_header>& _headers, history_block& _out);
        // The stored edits the entry lists; the file must be open.
        history_block get_message_modifications(const message_header& _header);
        void clear();
        bool is_data_file_too_big() const;

        const std::filesystem::path& file_name() const { return file_name_; }

        static history_message_sptr make_placeholder(const message_header& _header);

        // The file's logical bytes, record by record in their framing, for the raw search; encrypted files
        // are read through the storage, so they search like plain ones. False when the file cannot be read.
        bool read_logical_bytes(tools::binary_stream& _out);

    private:
        std::filesystem::path file_name_;
        std::unique_ptr<storage> storage_;
    };
} // namespace core::archive
