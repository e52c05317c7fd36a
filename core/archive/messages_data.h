#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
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

    private:
        std::filesystem::path file_name_;
        std::unique_ptr<storage> storage_;
    };
} // namespace core::archive
