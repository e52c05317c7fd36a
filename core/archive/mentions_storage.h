#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "history_message.h"
#include "storage.h"

namespace core::archive
{
    // The messages of one chat that mention the user ("_mentions1"), ordered by id. New mentions are
    // appended to the file; removals rewrite it whole.
    class mentions_storage
    {
    public:
        explicit mentions_storage(std::filesystem::path _file_name);
        ~mentions_storage();

        bool load();
        // False when the file could not be written whole; the old file then stays.
        bool save();
        storage::result_type add(const history_message_sptr& _message);
        void erase_up_to(int64_t _id);
        std::optional<int64_t> first_id() const;
        history_block get_all() const;

    private:
        bool loaded_ = false;
        std::filesystem::path file_name_;
        std::unique_ptr<storage> file_;
        std::map<int64_t, history_message_sptr> messages_;
    };
} // namespace core::archive
