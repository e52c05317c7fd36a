// Small operations the completions and the fetch loop share: request metrics, presence from the
// user's activity, the long-gap mark, pending dialog updates, server reactions, member failures and
// the time zone.

#include <QStringList>
#include <QtGlobal>

#include "core/archive/draft.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/core.h"
#include "core/stats/graphitesender.h"
#include "im.h"
#include "common.shared/config/config.h"
#include "packets/send_stat.h"
#include "packets/set_draft.h"
#include "packets/set_timezone.h"
#include "session_scheduler.h"
#include "wim_packet.h"

namespace core::wim
{
    namespace
    {
        // The user counts as active this long after the GUI last reported activity.
        constexpr tools::ticks active_span{50'000'000};
        // A fetch that comes longer than this after the previous one marks the events as stale.
        constexpr tools::ticks long_gap_span{1'800'000'000};
        constexpr int32_t presence_online = 1;
        constexpr int32_t presence_offline = 5;
    } // namespace

    void im::report_request_statistics(const wim_packet& _packet, int32_t _result) const
    {
        if (!g_core)
            return;
        const auto sender = g_core->get_graphite_sender();
        if (!sender)
            return;

        const auto method = QString::fromUtf8(_packet.get_method().data(), int(_packet.get_method().size()));
        if (_result == wpie_success)
        {
            sender->addEvent(GraphiteEvent::PacketSuccessfullySent, {method});
            return;
        }
        // the transport worked but the answer did not say what the request wanted
        if (_packet.get_http_code() == 200)
        {
            sender->addEvent(GraphiteEvent::PacketParseError,
                             {method, QString::number(_packet.get_status_code()), QString::number(_result)});
            return;
        }
        sender->addEvent(GraphiteEvent::PacketHttpError, {method, QString::number(_packet.get_http_code()), QString::number(_result)});
    }

    void im::set_last_user_activity(int64_t _time)
    {
        last_ui_activity_ = std::chrono::seconds(_time);
    }

    void im::update_activity_presence()
    {
        const auto elapsed = now() - last_ui_activity_;
        if (elapsed <= active_span)
        {
            if (active_)
                return;
            active_ = true;
            set_state(0, presence_online);
            return;
        }
        if (!active_)
            return;
        active_ = false;
        set_state(0, presence_offline);
    }

    void im::check_long_fetch_gap()
    {
        if (long_gap_seen_)
            return;
        const auto current = now();
        if (current - last_fetch_time_ <= long_gap_span)
            return;
        long_gap_seen_ = true;
        long_gap_time_ = current;
    }

    void im::update_dialog_if_pending(const std::string& _contact)
    {
        if (dialogs_to_update_.erase(_contact) == 0)
            return;
        get_messages_for_update(_contact);
    }

    void im::store_server_reactions(const std::string& _contact, const archive::history_block& _messages, bool _from_server)
    {
        archive::reactions_vector reactions;
        for (const auto& message : _messages)
        {
            if (!message || !message->get_reactions() || !message->get_reactions()->data)
                continue;
            auto record = *message->get_reactions()->data;
            record.msg_id = message->get_msgid();
            reactions.push_back(std::move(record));
        }
        if (_from_server && !reactions.empty())
            get_archive_face()->insert_reactions(_contact, std::make_shared<archive::reactions_vector>(std::move(reactions)));
    }

    void im::serialize_members_failures(const std::map<int32_t, std::vector<std::string>>& _failures, coll_helper& _collection)
    {
        auto* target = _collection.get();
        if (!target)
            return;
        auto* entries = target->create_array();
        entries->reserve(static_cast<int32_t>(_failures.size()));
        for (const auto& [type, contacts] : _failures)
        {
            coll_helper entry(target->create_collection(), true);
            entry.set_value_as_int("type", type);
            auto* ids = target->create_array();
            ids->reserve(static_cast<int32_t>(contacts.size()));
            for (const auto& contact : contacts)
            {
                auto* id = target->create_value();
                id->set_as_string(contact.data(), contact.size());
                ids->push_back(id);
                id->release();
            }
            entry.set_value_as_array("contacts", ids);
            ids->release();
            auto* value = target->create_value();
            value->set_as_collection(entry.get());
            entries->push_back(value);
            value->release();
        }
        _collection.set_value_as_array("failures", entries);
        entries->release();
    }

    void im::send_dau_statistics()
    {
        if (!g_core || !g_core->is_statistics_enabled() || !config::get().is_on(config::features::statistics))
            return;
        post_packet(std::make_shared<wim::send_stat>(build_packet_params()));
        g_core->set_last_stat_send_time(std::chrono::duration_cast<std::chrono::seconds>(now()).count());
    }

    std::shared_ptr<async_task_handlers> im::send_timezone()
    {
        auto handlers = std::make_shared<async_task_handlers>();
        post_packet(std::make_shared<set_timezone>(build_packet_params()))->on_result = [handlers](int32_t _result)
        {
            if (handlers->on_result)
                handlers->on_result(_result);
        };
        return handlers;
    }

    std::shared_ptr<async_task_handlers> im::send_draft(const std::string& _contact, const archive::draft& _draft)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        auto packet = std::make_shared<wim::set_draft>(build_packet_params(), _contact, _draft);
        post_packet(packet)->on_result = [weak = weak_self(), handlers, _contact, _draft](int32_t _result)
        {
            if (_result != wpie_success)
            {
                if (handlers->on_result)
                    handlers->on_result(_result);
                return;
            }
            const auto self = weak.lock();
            if (!self)
                return;
            auto synced = _draft;
            synced.state = archive::draft::synced;
            const auto& archive = self->get_archive_face();
            archive->set_draft(_contact, synced);
            archive->remove_pending_draft_contact(_contact, _draft.local_timestamp);
        };
        return handlers;
    }
} // namespace core::wim
