#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QLoggingCategory>

#include "common.shared/log_categories.h"
#include "core/auto_callback.h"

namespace core::wim
{
    // Draft state the GUI reports as "synced".
    inline constexpr int32_t draft_state_synced = 2;

    // The completion of a draft pushed by the service, called with the draft the archive holds for
    // the contact. A newer pushed draft is marked synced and stored; a thread draft then goes
    // through the chat's dialog state, any other is posted at once. An older or equally old one
    // is dropped. The event's completion gets 0 either way; a session that has gone does nothing.
    //
    // Session: store_draft(contact, draft), post_draft_with_dlg_state(contact, draft, topic) and
    // post_draft(contact, draft). Draft: int32 `state` and `server_timestamp`.
    template <typename Session, typename Draft, typename Topic>
    auto make_draft_completion(std::weak_ptr<Session> _session, Draft _received, std::string _contact, std::optional<Topic> _topic,
                               std::shared_ptr<auto_callback> _on_complete)
    {
        return [wr_session = std::move(_session), received = std::move(_received), contact = std::move(_contact), topic = std::move(_topic),
                on_complete = std::move(_on_complete)](const Draft& _stored) mutable
        {
            const auto session = wr_session.lock();
            if (!session)
                return;

            qCInfo(lcDraft, "contact %s new draft time %d, old draft time %d", contact.c_str(), static_cast<int>(received.server_timestamp),
                   static_cast<int>(_stored.server_timestamp));

            if (_stored.server_timestamp < received.server_timestamp)
            {
                received.state = draft_state_synced;
                session->store_draft(contact, received);
                if (topic)
                    session->post_draft_with_dlg_state(contact, received, *topic);
                else
                    session->post_draft(contact, received);
            }

            if (on_complete)
            {
                on_complete->callback(0);
                on_complete.reset();
            }
        };
    }
} // namespace core::wim
