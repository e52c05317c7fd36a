// What the GUI's send and edit requests become: pending messages.
#include "send_builders.h"

#include <algorithm>
#include <limits>

#include <QString>

#include "auth_parameters.h"
#include "common.shared/utils/chat_id.h"
#include "core/archive/format_codec.h"
#include "core/archive/poll.h"
#include "core/coll_helper.h"
#include "core/smartreply/smartreply_suggest.h"
#include "core/tasks/task.h"

namespace core::wim
{
    namespace send_builders_detail
    {
        constexpr int32_t builder_text_kind = 2;
        constexpr int32_t builder_sms_kind = 4;
        constexpr int32_t builder_sticker_kind = 5;

        std::optional<coll_helper> builder_child_collection(const coll_helper& _coll, std::string_view _key)
        {
            if (!_coll.is_value_exist(_key))
                return std::nullopt;
            auto* value = _coll.get_value_as_collection(_key);
            if (!value)
                return std::nullopt;
            return coll_helper(value, false);
        }

        // The collections of an array, in order; none when the key holds no array.
        std::vector<coll_helper> builder_child_collections(const coll_helper& _coll, std::string_view _key)
        {
            std::vector<coll_helper> out;
            if (!_coll.is_value_exist(_key))
                return out;
            const auto* array = _coll.get_value_as_array(_key);
            if (!array)
                return out;
            for (int32_t i = 0; i < array->size(); ++i)
            {
                const auto* value = array->get_at(i);
                if (auto* coll = value ? value->get_as_collection() : nullptr)
                    out.emplace_back(coll, false);
            }
            return out;
        }

        std::optional<archive::scheduled_meta> read_schedule(const coll_helper& _coll)
        {
            if (!_coll.get_value_as_bool("is_scheduled"))
                return std::nullopt;
            archive::scheduled_meta meta;
            meta.time = _coll.get_value_as_int64("msg_time");
            return meta;
        }

        int64_t read_time(const coll_helper& _coll, bool _scheduled, const auth_parameters& _auth, int64_t _now_seconds)
        {
            if (_scheduled)
                return 0;
            if (_coll.is_value_exist("msg_time"))
                return _coll.get_value_as_int64("msg_time");
            return _now_seconds - _auth.timeoffset;
        }
    } // namespace send_builders_detail

    using namespace send_builders_detail;

    int64_t scheduled_version_number(const std::string& _version)
    {
        if (_version.empty())
            return 0;
        int64_t value = 0;
        for (const auto c : _version)
        {
            if (c < '0' || c > '9' || value > (std::numeric_limits<int64_t>::max() - 9) / 10)
                return 0;
            value = value * 10 + (c - '0');
        }
        return value;
    }

    std::string read_message_text(const coll_helper& _coll, std::string_view _key)
    {
        return _coll.is_value_exist(_key) ? std::string(_coll.get_value_as_string(_key)) : std::string();
    }

    core::data::format read_message_format(const coll_helper& _coll, std::string_view _key)
    {
        core::data::format format;
        archive::format_codec::unserialize(format, _coll, _key);

        std::vector<int32_t> code_offsets;
        for (const auto& range : format)
        {
            if (range.type == core::data::format_type::pre)
                code_offsets.push_back(range.range.offset);
        }
        if (!code_offsets.empty())
        {
            format.remove_if(
                [&code_offsets](const core::data::range_format& _range)
                {
                    return _range.type != core::data::format_type::pre &&
                           std::find(code_offsets.begin(), code_offsets.end(), _range.range.offset) != code_offsets.end();
                });
        }
        return format;
    }

    std::vector<archive::quote> read_quotes(const coll_helper& _coll, const auth_parameters& _auth)
    {
        std::vector<archive::quote> quotes;
        for (const auto& item : builder_child_collections(_coll, "quotes"))
        {
            archive::quote quote;
            quote.unserialize(item);
            quote.time = int32_t(int64_t(quote.time) - _auth.timeoffset);
            quotes.push_back(std::move(quote));
        }
        return quotes;
    }

    std::map<std::string, std::string> read_mentions(const coll_helper& _coll)
    {
        std::map<std::string, std::string> mentions;
        for (const auto& item : builder_child_collections(_coll, "mentions"))
            mentions.emplace(read_message_text(item, "aimid"), read_message_text(item, "friendly"));
        return mentions;
    }

    archive::not_sent_message_sptr make_not_sent_message(const std::string& _contact, const coll_helper& _coll,
                                                         const auth_parameters& _auth, int64_t _now_seconds)
    {
        auto text = read_message_text(_coll, "message");
        auto kind = builder_text_kind;
        if (_coll.get_value_as_bool("is_sms"))
        {
            kind = builder_sms_kind;
        }
        else if (_coll.get_value_as_bool("sticker"))
        {
            text = "ext:" + std::to_string(_coll.get_value_as_int("sticker/set_id")) +
                   ":sticker:" + std::to_string(_coll.get_value_as_int("sticker/id"));
            kind = builder_sticker_kind;
        }

        const auto schedule = read_schedule(_coll);
        const auto time = read_time(_coll, schedule.has_value(), _auth, _now_seconds);
        const auto internal_id = read_message_text(_coll, "internal_id");
        const auto format = read_message_format(_coll, "message_format");

        auto pending = std::make_shared<archive::not_sent_message>(schedule, _contact, text, format, kind, time, internal_id);
        if (!schedule)
            pending->set_track_stat_time(true);

        const auto& message = pending->get_message();
        message->set_description(read_message_text(_coll, "description"));
        if (_coll.is_value_exist("description_format"))
            message->set_description_format(read_message_format(_coll, "description_format"));
        message->set_url(read_message_text(_coll, "url"));
        message->set_quotes(read_quotes(_coll, _auth));
        message->set_mentions(read_mentions(_coll));

        if (const auto part = builder_child_collection(_coll, "shared_contact"))
        {
            archive::shared_contact contact;
            if (archive::unserialize_shared_contact(*part, contact))
                message->set_shared_contact(std::move(contact));
        }
        if (const auto part = builder_child_collection(_coll, "geo"))
        {
            archive::geo geo;
            geo.name = read_message_text(*part, "name");
            geo.lat = part->get_value_as_double("lat");
            geo.long_ = part->get_value_as_double("long");
            message->set_geo(std::move(geo));
        }
        if (const auto part = builder_child_collection(_coll, "poll"))
        {
            archive::poll_data poll;
            if (poll.unserialize(*part))
                message->set_poll(std::move(poll));
        }
        if (const auto part = builder_child_collection(_coll, "task"))
        {
            tasks::task task;
            task.unserialize(*part);
            if (!task.is_empty())
                message->set_task(std::move(task));
        }
        if (const auto part = builder_child_collection(_coll, "smartreply"))
        {
            smartreply::marker marker;
            if (marker.unserialize(*part))
                pending->set_smartreply(archive::smartreply_marker{marker.msg_id, marker.type_});
        }
        if (_coll.is_value_exist("draft_delete_time"))
            pending->set_draft_delete_time(_coll.get_value_as_int64("draft_delete_time") - _auth.timeoffset);

        message->set_update_patch_version(read_message_text(_coll, "update_patch_version"), _coll.get_value_as_int("offline_version"));

        if (common::utils::isChat(QString::fromStdString(_contact)))
        {
            auto chat = message->get_chat_data().value_or(archive::chat_data());
            chat.sender = read_message_text(_coll, "chat_sender");
            if (chat.sender.empty())
                chat.sender = _auth.aimid;
            message->set_chat_data(chat);
        }
        return pending;
    }

    archive::not_sent_message_sptr make_file_sharing_not_sent_message(const std::string& _contact, const std::string& _local_path,
                                                                      const coll_helper& _coll, const auth_parameters& _auth,
                                                                      int64_t _now_seconds)
    {
        const auto schedule = read_schedule(_coll);
        const auto time = read_time(_coll, schedule.has_value(), _auth, _now_seconds);
        const auto duration =
            _coll.is_value_exist("duration") ? std::optional<int64_t>(_coll.get_value_as_int64("duration")) : std::nullopt;
        return archive::not_sent_message::make_outgoing_file_sharing(
            schedule, _contact, time, _local_path, duration, read_message_text(_coll, "description"),
            read_message_format(_coll, "description_format"), read_quotes(_coll, _auth), read_mentions(_coll));
    }
} // namespace core::wim
