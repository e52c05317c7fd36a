#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Completions that move the session on to its next step rather than only answering the GUI.
// Each holds a weak reference: once the session has gone, nothing happens.
namespace core::wim::session_steps
{
    // Result 50 of a draft synchronisation: the service no longer holds the draft.
    inline constexpr int32_t draft_gone = 50;

    // A chat hidden by the user: the stored dialog state is written back without unread counts
    // and not visible; the archive's answer is not awaited and nothing is posted.
    // Session: store_dlg_state(contact, state). State: set_unreads_count(optional), set_visible(bool).
    template <typename Session, typename State> auto make_hide_dlg_state(std::weak_ptr<Session> _session, std::string _contact)
    {
        return [wr = std::move(_session), contact = std::move(_contact)](const State& _stored)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            State hidden = _stored;
            hidden.set_unreads_count(std::nullopt);
            hidden.set_visible(false);
            session->store_dlg_state(contact, hidden);
        };
    }

    // The archive's reactions for a chat: what it has goes to the GUI, the ids it lacks are asked
    // of the service.
    // Session: post_reactions(seq, contact, found), get_reactions_from_server(contact, missing).
    template <typename Session, typename Reactions>
    auto make_reactions_lookup(std::weak_ptr<Session> _session, int64_t _seq, std::string _contact)
    {
        return [wr = std::move(_session), _seq, contact = std::move(_contact)](std::shared_ptr<Reactions> _found,
                                                                                std::shared_ptr<std::vector<int64_t>> _missing)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            session->post_reactions(_seq, contact, _found);
            session->get_reactions_from_server(contact, _missing);
        };
    }

    // Message headers the archive updated from a server block, handed to the call log with the
    // chat's del-up-to id.
    // Session: update_call_log(contact, headers, del_up_to). State: get_del_up_to() (optional).
    template <typename Session, typename Headers, typename State>
    auto make_call_log_update(std::weak_ptr<Session> _session, std::string _contact)
    {
        return [wr = std::move(_session), contact = std::move(_contact)](std::shared_ptr<Headers> _headers, const State& _state)
        {
            if (const auto session = wr.lock())
                session->update_call_log(contact, _headers, _state.get_del_up_to());
        };
    }

    // The chat's locale for a pending voice upload (content type 5), then the upload itself.
    // Session: upload_file_sharing_internal(message, locale).
    template <typename Session, typename Message> auto make_locale_for_upload(std::weak_ptr<Session> _session, Message _message)
    {
        return [wr = std::move(_session), message = std::move(_message)](const std::optional<std::string>& _locale)
        {
            if (const auto session = wr.lock())
                session->upload_file_sharing_internal(message, _locale);
        };
    }

    // One file of a list upload: its text is collected on success; after the last file the
    // caller's callback gets this upload's result and the texts, which leave the session.
    // Session: is_upload_queue_empty(), upload_results() -> vector<string>&,
    // upload_next_file(callback). FileInfo: to_string().
    template <typename Session, typename FileInfo>
    auto make_upload_list_step(std::weak_ptr<Session> _session, std::function<void(int32_t, std::vector<std::string>)> _on_all_done)
    {
        return [wr = std::move(_session), on_all_done = std::move(_on_all_done)](int32_t _result, const FileInfo& _info)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            if (_result == 0)
                session->upload_results().push_back(_info.to_string());
            if (session->is_upload_queue_empty())
            {
                if (on_all_done)
                    on_all_done(_result, std::exchange(session->upload_results(), {}));
                return;
            }
            session->upload_next_file(on_all_done);
        };
    }

    // A draft synchronisation: 50 drops the pending draft; a network failure keeps it for later
    // and stops; anything else goes on with the synchronisation.
    // Session: remove_pending_draft_contact(contact, time), continue_draft_sync().
    template <typename Session> auto make_draft_sync(std::weak_ptr<Session> _session, std::string _contact, int64_t _draft_time)
    {
        return [wr = std::move(_session), contact = std::move(_contact), _draft_time](int32_t _result)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            if (_result == draft_gone)
                session->remove_pending_draft_contact(contact, _draft_time);
            if (_result == 2 || _result == 44)
                return;
            session->continue_draft_sync();
        };
    }

    // A sticker-set update step of the store loading: the store's entity tag is kept, then the
    // loading goes on.
    // Session: store_stickers_etag(etag).
    template <typename Session> auto make_sticker_etag_step(std::weak_ptr<Session> _session, std::string _etag, std::function<void()> _next)
    {
        return [wr = std::move(_session), etag = std::move(_etag), next = std::move(_next)](bool)
        {
            const auto session = wr.lock();
            if (!session)
                return;
            session->store_stickers_etag(etag);
            if (next)
                next();
        };
    }
} // namespace core::wim::session_steps
