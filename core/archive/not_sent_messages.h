#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "history_message.h"

namespace core::archive
{
    // A message of the pending store: kept until the service has it. A file-sharing message also
    // carries the local file still to be uploaded.
    class not_sent_message
    {
    public:
        // An empty request id gets a fresh one.
        not_sent_message(std::string _contact, std::string _internal_id, std::filesystem::path _file_local_path = {});

        const std::string& get_contact() const { return contact_; }
        const std::string& get_internal_id() const { return message_->get_internal_id(); }
        const history_message_sptr& get_message() const { return message_; }
        // Empty when the message carries no file.
        const std::filesystem::path& get_file_sharing_local_path() const { return file_local_path_; }
        bool is_file_sharing() const { return !file_local_path_.empty(); }

    private:
        std::string contact_;
        history_message_sptr message_;
        std::filesystem::path file_local_path_;
    };

    using not_sent_message_sptr = std::shared_ptr<not_sent_message>;
} // namespace core::archive
