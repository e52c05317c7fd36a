#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "core/archive/history_message.h"
#include "core/archive/persons.h"

namespace core
{
    class coll_helper;
}

namespace core::archive
{
    class storage;

    // One recent call: the call's message in the chat it belongs to.
    struct call_log_entry
    {
        std::string aimid;
        history_message message;

        // Reads one element of the service's list; missing keys leave the fields empty.
        void unserialize(const rapidjson::Value& _node, const persons_map& _persons);
        // "aimid" and the message's GUI form under "message".
        void serialize(coll_helper& _coll, int64_t _time_offset) const;

        // Same contact and same message id.
        bool is_same_call(const call_log_entry& _other) const;
    };

    // The account's recent calls, kept in one archive file. A cache made without a file only
    // carries an event's list.
    class call_log_cache
    {
    public:
        call_log_cache();
        explicit call_log_cache(const std::filesystem::path& _file_name);
        ~call_log_cache();

        call_log_cache(const call_log_cache&) = delete;
        call_log_cache& operator=(const call_log_cache&) = delete;

        // The list is saved to its file by every change; there is nothing left for a JSON save.
        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        // Reads the file into the list; calls read before a damaged part stay.
        bool load();
        // Replaces the file's content with the list.
        bool save();

        // Each of these saves afterwards.
        void replace_all(const call_log_cache& _other);
        // True when the call was new and appended; a known call is replaced where it stands.
        bool merge(const call_log_entry& _entry);
        bool remove_messages(const std::string& _aimid, int64_t _msgid);
        bool remove_contact(const std::string& _aimid);
        // Removes the contact's calls whose message id is not greater than _msgid.
        bool del_up_to(const std::string& _aimid, int64_t _msgid);

        // Fills the list from an event's "recentCalls".
        void unserialize(const rapidjson::Value& _node, const persons_map& _persons);
        // "calls": one collection per call, in list order.
        void serialize(coll_helper& _coll, int64_t _time_offset) const;

        // The JSON-cache forms of the session's cache set: the list lives in its own file,
        // so these carry nothing.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

        const std::vector<call_log_entry>& get_calls() const { return calls_; }

    private:
        template <class Pred> bool remove_if_and_save(Pred _pred);

        std::vector<call_log_entry> calls_;
        std::filesystem::path file_name_;
        std::unique_ptr<storage> storage_;
        bool changed_ = false;
    };
} // namespace core::archive
