#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

#include "history_message.h"
#include "persons.h"

namespace core
{
    class coll_helper;
    namespace tools
    {
        class binary_stream;
    }
} // namespace core

namespace core::archive
{
    // The message a user has begun to write in a chat and not sent. Copies share the message,
    // which is not changed once built.
    struct draft
    {
        enum state_type : int32_t
        {
            local = 0,
            // being sent to the service
            syncing = 1,
            // the service has it
            synced = 2,
        };

        int32_t state = local;
        // seconds on the service's clock
        int32_t server_timestamp = 0;
        // milliseconds on the local clock, as the GUI gave them; 0 or less when unknown
        int64_t local_timestamp = 0;
        history_message_sptr message;
        // the contact's friendly name when it was known as the draft was set
        std::string friendly;

        // The stored form: one TLV pack appended to _out.
        void serialize(tools::binary_stream& _out) const;
        // True when the draft read is usable: it has a message and a positive service time.
        // An unreadable pack changes nothing.
        bool unserialize(tools::binary_stream& _in);

        // A draft the service pushes for the chat _owner_aimid; 0 on success. State, local time and
        // friendly name are kept.
        int32_t unserialize(const rapidjson::Value& _draft, const persons_map& _persons, std::string_view _owner_aimid = {});

        // The GUI form; _time_offset is the local clock minus the service's, in seconds.
        void serialize(coll_helper& _coll, int64_t _time_offset) const;

        // No message, or one without text and quotes.
        bool empty() const;
    };

    // The draft file of one chat and the newest draft it holds. Used on the archive's thread.
    class draft_storage
    {
    public:
        explicit draft_storage(std::filesystem::path _file_name);

        // Reads the file; a file without a usable draft is deleted and the draft reset.
        void load();
        const draft& get_draft() const { return draft_; }
        // Keeps the newer of the held draft and _other (ties go to _other) and rewrites the file when
        // _other wins.
        void update(const draft& _other);
        void save();

    private:
        draft draft_;
        std::filesystem::path file_name_;
    };
} // namespace core::archive
