#include "draft.h"

#include <algorithm>
#include <system_error>

#include "core/coll_helper.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"
#include "core/tools/tlvpack.h"
#include "storage.h"

namespace core::archive
{
    namespace
    {
        enum draft_record : uint32_t
        {
            record_state = 1,
            record_server_timestamp = 2,
            record_message = 3,
            record_local_timestamp = 4,
            record_friendly = 5,
        };

        // Encrypted with the local key while the user has archive encryption on.
        constexpr auto file_mode = encryption_mode::master_key_if_enabled;

        bool save_draft_file(const std::filesystem::path& _file_name, const draft& _draft)
        {
            tools::binary_stream data;
            _draft.serialize(data);
            return storage::save_to_file(_file_name, data, file_mode, std::string());
        }
    } // namespace

    void draft::serialize(tools::binary_stream& _out) const
    {
        tools::binary_stream message_data;
        if (message)
            message->serialize(message_data);

        tools::tlvpack pack;
        pack.push_child(tools::tlv(record_state, state));
        pack.push_child(tools::tlv(record_server_timestamp, server_timestamp));
        pack.push_child(tools::tlv(record_local_timestamp, local_timestamp));
        pack.push_child(tools::tlv(record_friendly, friendly));
        pack.push_child(tools::tlv(record_message, message_data));
        // the pack leaves out the empty friendly name and a missing message
        pack.serialize(_out);
    }

    bool draft::unserialize(tools::binary_stream& _in)
    {
        tools::tlvpack pack;
        if (!pack.unserialize(_in))
            return false;

        if (const auto item = pack.get_item(record_state))
            state = item->get_value<int32_t>(0);
        if (const auto item = pack.get_item(record_server_timestamp))
            server_timestamp = item->get_value<int32_t>(0);
        if (const auto item = pack.get_item(record_local_timestamp))
            local_timestamp = item->get_value<int64_t>(0);
        if (const auto item = pack.get_item(record_friendly))
            friendly = item->get_value_string();
        if (const auto item = pack.get_item(record_message))
        {
            auto value = item->get_value_stream();
            auto read = std::make_shared<history_message>();
            if (read->unserialize(value) == 0)
                message = std::move(read);
        }
        return message && server_timestamp > 0;
    }

    int32_t draft::unserialize(const rapidjson::Value& _draft, const persons_map& _persons, std::string_view _owner_aimid)
    {
        message = std::make_shared<history_message>();
        if (const auto time = tools::records::find(_draft, "time"); time && time->IsInt())
            server_timestamp = time->GetInt();
        if (server_timestamp <= 0)
            return 0;

        const auto result = message->unserialize(_draft, _owner_aimid);
        if (_persons)
            message->apply_persons(_persons);
        return result;
    }

    void draft::serialize(coll_helper& _coll, int64_t _time_offset) const
    {
        _coll.set_value_as_bool("synced", state == synced);
        int64_t local_time = local_timestamp;
        if (local_time <= 0)
            local_time = server_timestamp > 0 ? (int64_t(server_timestamp) + _time_offset) * 1000 : int64_t(server_timestamp) * 1000;
        _coll.set_value_as_int64("local_timestamp", local_time);
        _coll.set_value_as_int("server_timestamp", server_timestamp);
        if (message)
        {
            auto child = tools::records::make_child(_coll);
            message->serialize(child.get(), 0);
            tools::records::add_collection(_coll, "message", child);
        }
    }

    bool draft::empty() const
    {
        return !message || (message->get_text().empty() && message->get_quotes().empty());
    }

    draft_storage::draft_storage(std::filesystem::path _file_name) : file_name_(std::move(_file_name))
    {
        load();
    }

    void draft_storage::load()
    {
        tools::binary_stream data;
        if (!storage::load_from_file(file_name_, data, file_mode, std::string()))
            return;

        draft read = draft_;
        if (read.unserialize(data))
        {
            draft_ = std::move(read);
            return;
        }
        // nothing worth keeping: no message or no service time
        std::error_code ec;
        std::filesystem::remove(file_name_, ec);
        draft_ = draft();
    }

    void draft_storage::update(const draft& _other)
    {
        const auto oldest_local = std::min(draft_.local_timestamp, _other.local_timestamp);
        const bool other_wins =
            oldest_local <= 0 ? _other.server_timestamp >= draft_.server_timestamp : _other.local_timestamp >= draft_.local_timestamp;
        if (!other_wins)
            return;
        draft_ = _other;
        save();
    }

    void draft_storage::save()
    {
        // a failed write keeps the draft in memory; the next update writes it again
        save_draft_file(file_name_, draft_);
    }
} // namespace core::archive
