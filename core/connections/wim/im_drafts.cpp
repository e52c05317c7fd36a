// Drafts: kept per chat in the archive, mirrored to the service, and replayed from the archive's
// pending-drafts list until the service has them.

#include "im.h"

#include <QLoggingCategory>

#include "active_dialogs.h"
#include "auth_parameters.h"
#include "common.shared/log_categories.h"
#include "core/archive/dlg_state.h"
#include "core/archive/draft.h"
#include "core/archive/format_codec.h"
#include "core/archive/local_history.h"
#include "core/archive/thread_parent_topic.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/features.h"
#include "friendly_map.h"
#include "session_step_completions.h"

namespace core::wim
{
    namespace drafts_detail
    {
        // One replay step a second at most.
        constexpr tools::ticks replay_interval{10'000'000};
        constexpr std::chrono::milliseconds replay_retry_delay{1000};

        // The GUI sends each mention as a collection of "sn" (or "aimid") and "friendly", or as a
        // bare id.
        std::map<std::string, std::string> read_draft_mentions(const coll_helper& _coll)
        {
            std::map<std::string, std::string> mentions;
            if (!_coll.is_value_exist("mentions"))
                return mentions;
            const auto* array = _coll.get_value_as_array("mentions");
            if (!array)
                return mentions;
            for (int32_t i = 0; i < array->size(); ++i)
            {
                const auto* value = array->get_at(i);
                if (!value)
                    continue;
                if (auto* element = value->get_as_collection())
                {
                    coll_helper mention(element, false);
                    std::string id = mention.get_value_as_string("sn");
                    if (id.empty())
                        id = mention.get_value_as_string("aimid");
                    if (!id.empty())
                        mentions[id] = mention.get_value_as_string("friendly");
                    continue;
                }
                if (const auto* text = value->get_as_string(); text && *text)
                    mentions.emplace(text, std::string());
            }
            return mentions;
        }
    } // namespace drafts_detail

    archive::history_message_sptr im::make_draft_message(const coll_helper& _params) const
    {
        auto message = std::make_shared<archive::history_message>();
        if (_params.is_value_exist("message"))
            message->set_text(_params.get_value_as_string("message"));
        core::data::format format;
        archive::format_codec::unserialize(format, _params, "message_format");
        if (!format.empty())
            message->set_format(format);

        std::vector<archive::quote> quotes;
        if (_params.is_value_exist("quotes"))
        {
            if (const auto* array = _params.get_value_as_array("quotes"))
            {
                for (int32_t i = 0; i < array->size(); ++i)
                {
                    const auto* value = array->get_at(i);
                    auto* element = value ? value->get_as_collection() : nullptr;
                    if (!element)
                        continue;
                    archive::quote quote;
                    quote.unserialize(coll_helper(element, false));
                    // quotes carry local times; the archive keeps the service's
                    quote.time = static_cast<int32_t>(quote.time - auth_params_->timeoffset);
                    quotes.push_back(std::move(quote));
                }
            }
        }
        message->set_quotes(std::move(quotes));
        message->set_mentions(drafts_detail::read_draft_mentions(_params));
        return message;
    }

    void im::set_draft(coll_helper& _params)
    {
        const std::string contact = _params.get_value_as_string("contact");
        if (contact.empty())
        {
            // nowhere to keep it: the GUI's text stays in its input
            qCWarning(lcDraft, "draft without a contact ignored");
            return;
        }
        const int64_t timestamp = _params.is_value_exist("timestamp") ? _params.get_value_as_int64("timestamp") : 0;
        const bool sync = _params.get_value_as_bool("sync");
        const auto offset = auth_params_->timeoffset;

        archive::draft draft;
        draft.state = archive::draft::local;
        draft.message = make_draft_message(_params);
        draft.server_timestamp = static_cast<int32_t>(timestamp / 1000 - offset);
        draft.local_timestamp = timestamp;
        if (friendly_map_)
        {
            if (const auto entry = friendly_map_->get(contact))
                draft.friendly = entry->friendly;
        }

        qCDebug(lcDraft, "contact %s, sync %s, state %d, timestamp %d time_offset %lld", contact.c_str(), sync ? "yes" : "no", draft.state,
                static_cast<int>(draft.server_timestamp), static_cast<long long>(offset));

        get_archive_face()->set_draft(contact, draft)->on_result = [weak = weak_self(), contact, draft, sync]()
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->get_archive_face()->add_pending_draft_contact(contact, draft.local_timestamp)->on_result =
                [weak, contact, draft, sync](int32_t)
            {
                if (!sync)
                    return;
                if (const auto self = weak.lock())
                    self->sync_draft(contact, draft);
            };
        };
    }

    void im::get_draft(const std::string& _contact)
    {
        get_archive_face()->get_draft(_contact)->on_result = [weak = weak_self(), _contact](archive::draft _draft)
        {
            if (const auto self = weak.lock())
                self->post_draft(_contact, _draft);
        };
    }

    std::shared_ptr<async_task_handlers> im::sync_draft(const std::string& _contact, const archive::draft& _draft)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        if (!features::draft_enabled())
            return handlers;

        auto syncing = _draft;
        syncing.state = archive::draft::syncing;
        qCDebug(lcDraft, "contact %s time %d", _contact.c_str(), static_cast<int>(syncing.server_timestamp));

        get_archive_face()->set_draft(_contact, syncing)->on_result = [weak = weak_self(), _contact, syncing, handlers]()
        {
            const auto self = weak.lock();
            if (!self)
                return;
            self->get_archive_face()->get_dlg_state(_contact)->on_result =
                [weak, _contact, empty = syncing.empty()](const archive::dlg_state& _state)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                // without a draft a chat that shows no message leaves the list
                const bool shows_nothing = !_state.has_last_msgid() || _state.get_hidden_msgid() >= _state.get_last_msgid();
                if (empty && shows_nothing)
                {
                    self->remove_from_active_dialogs(_contact);
                    self->post_active_dialogs_hide(_contact, false);
                }
                self->post_dlg_state_to_gui(_contact, !empty, true, false);
            };
            self->send_draft(_contact, syncing)->on_result = [handlers](int32_t _result)
            {
                if (handlers->on_result)
                    handlers->on_result(_result);
            };
        };
        return handlers;
    }

    void im::send_pending_drafts()
    {
        const auto current = now();
        if (draft_sync_time_ != tools::ticks{0} && current - draft_sync_time_ < drafts_detail::replay_interval)
        {
            if (draft_sync_scheduled_)
                return;
            draft_sync_scheduled_ = true;
            run_later(drafts_detail::replay_retry_delay,
                      [weak = weak_self()]()
                      {
                          if (const auto self = weak.lock())
                          {
                              self->draft_sync_scheduled_ = false;
                              self->send_pending_drafts();
                          }
                      });
            return;
        }

        draft_sync_time_ = current;
        get_archive_face()->get_next_pending_draft_contact()->on_result = [weak = weak_self()](const std::string& _contact)
        {
            const auto self = weak.lock();
            if (!self || _contact.empty())
                return;
            self->get_archive_face()->get_draft(_contact)->on_result = [weak, _contact](archive::draft _draft)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                if (_draft.state == archive::draft::synced)
                {
                    self->remove_pending_draft_contact(_contact, _draft.local_timestamp);
                    self->continue_draft_sync();
                    return;
                }
                self->sync_draft(_contact, _draft)->on_result = session_steps::make_draft_sync(weak, _contact, _draft.local_timestamp);
            };
        };
    }

    void im::remove_pending_draft_contact(const std::string& _contact, int64_t _local_timestamp)
    {
        get_archive_face()->remove_pending_draft_contact(_contact, _local_timestamp);
    }

    void im::continue_draft_sync()
    {
        send_pending_drafts();
    }

    void im::store_draft(const std::string& _contact, const archive::draft& _draft)
    {
        get_archive_face()->set_draft(_contact, _draft);
    }

    void im::post_draft_to_gui(const std::string& _contact, const archive::draft& _draft)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!_contact.empty())
            coll.set_value_as_string("contact", _contact);
        _draft.serialize(coll, auth_params_->timeoffset);
        post_to_gui("draft", 0, coll);
    }

    void im::post_draft(const std::string& _contact, const archive::draft& _draft)
    {
        post_draft_to_gui(_contact, _draft);
        post_dlg_state_to_gui(_contact, !_draft.empty(), true, false);
    }

    void im::post_draft_with_dlg_state(const std::string& _contact, const archive::draft& _draft,
                                       const archive::thread_parent_topic& _topic)
    {
        get_archive_face()->get_dlg_state(_contact)->on_result =
            [weak = weak_self(), _contact, _draft, _topic](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_state.get_parent_topic() && _state.get_parent_topic()->is_valid())
            {
                self->post_draft(_contact, _draft);
                return;
            }
            auto with_topic = _state;
            with_topic.set_parent_topic(_topic);
            self->get_archive_face()->set_dlg_state(_contact, with_topic)->on_result =
                [weak, _contact, _draft](const archive::dlg_state&, const archive::dlg_state_changes&)
            {
                if (const auto self = weak.lock())
                    self->post_draft(_contact, _draft);
            };
        };
    }
} // namespace core::wim
