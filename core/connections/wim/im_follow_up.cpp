// Replaying the work held back while the service could not be reached.

#include "im.h"

#include <system_error>

#include <QString>

#include "common.shared/utils/chat_id.h"
#include "core/archive/local_history.h"
#include "core/async_task.h"

namespace core::wim
{
    const std::shared_ptr<archive::face>& im::get_archive_face()
    {
        if (!archive_)
            archive_ = std::make_shared<archive::face>(get_im_data_path() / "archive");
        return archive_;
    }

    void im::set_tasks_aimsid_retry(std::string _miniapp_id)
    {
        tasks_aimsid_retry_ = true;
        tasks_miniapp_id_ = std::move(_miniapp_id);
    }

    void im::run_follow_up_sequence()
    {
        // the empty task puts the replay behind the file and cache work already queued
        async_tasks_->run_async_function([]() { return 0; }, "follow_up")->on_result = [weak = weak_self()](int32_t)
        {
            if (const auto self = weak.lock())
                self->run_follow_up_steps();
        };
    }

    void im::run_follow_up_steps()
    {
        send_pending_messages();
        send_pending_delete_messages(false);
        send_pending_drafts();
        resend_dialog_states();
        resume_pending_uploads();
        resume_upload_loader();
        update_avatar_loader_params();

        // each list is taken out first: a request failing again at once puts its entry back
        for (const auto& [contact, request] : std::exchange(failed_holes_requests_, {}))
            download_holes(contact, request.from, request.depth, request.recursion);

        for (const auto& contact : std::exchange(failed_messages_update_, {}))
            get_messages_for_update(contact);

        if (!failed_sticker_requests_.empty())
            get_fs_stickers_by_ids(0, std::exchange(failed_sticker_requests_, {}));

        resume_sticker_work();

        if (gdpr_report_pending_)
            report_gdpr_agreement(0);

        resend_attention_attributes();

        for (const auto& poll_id : std::exchange(failed_polls_, {}))
            get_poll(0, poll_id);

        for (const auto& entry : std::exchange(failed_group_subscriptions_, {}))
        {
            if (common::utils::isChat(QString::fromStdString(entry.id)))
                group_subscribe(entry.seq, {}, entry.id);
            else
                group_subscribe(entry.seq, entry.id, {});
        }

        for (const auto& [chat_id, ids] : std::exchange(failed_reactions_, {}))
            get_reactions(0, chat_id, std::make_shared<std::vector<int64_t>>(ids.begin(), ids.end()), false);

        resend_repeat_queue();

        if (tasks_aimsid_retry_)
        {
            tasks_aimsid_retry_ = false;
            get_tasks_miniapp_aimsid(tasks_miniapp_id_, false);
        }

        set_async_loader_params(build_packet_params());

        if (external_config_retry_)
            load_external_config();
    }

    std::shared_ptr<async_task_handlers> im::set_dlg_state(set_dlg_state_params _params)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        auto contact = _params.aimid;
        auto packet = std::make_shared<wim::set_dlg_state>(build_packet_params(), std::move(_params));
        post_packet(packet)->on_result = [weak = weak_self(), contact = std::move(contact), handlers](int32_t _result)
        {
            if (is_temporary_error(_result))
            {
                if (const auto self = weak.lock())
                    self->failed_last_read_.insert(contact);
            }
            if (handlers->on_result)
                handlers->on_result(_result);
        };
        return handlers;
    }

    void im::upload_dlg_state(const std::string& _contact, int64_t _last_read, uint64_t _exclude)
    {
        set_dlg_state_params params;
        params.aimid = _contact;
        params.last_read = _last_read;
        params.exclude = _exclude;
        set_dlg_state(std::move(params));
    }

    void im::resend_dialog_states()
    {
        if (failed_last_read_.empty())
            return;
        const auto& face = get_archive_face();
        for (const auto& contact : failed_last_read_)
        {
            face->get_dlg_state(contact)->on_result = [weak = weak_self(), contact](const archive::dlg_state& _state)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                const int64_t read = _state.get_yours_last_read();
                const int64_t mention = _state.get_last_read_mention();
                if (read > 0 && read == mention)
                {
                    // one mark covers the messages and the mentions
                    self->upload_dlg_state(contact, read, 0);
                    return;
                }
                // the mention mark first; the read position then leaves the mentions alone
                if (mention > 0)
                    self->upload_dlg_state(contact, mention, set_dlg_state_params::exclude_text);
                if (read > 0)
                    self->upload_dlg_state(contact, read, set_dlg_state_params::exclude_mention);
            };
        }
        failed_last_read_.clear();
    }

    void im::resume_pending_uploads()
    {
        get_archive_face()->get_pending_file_sharing()->on_result = [weak = weak_self()](const std::list<archive::not_sent_message_sptr>& _messages)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            for (const auto& message : _messages)
                self->resume_pending_upload(message);
            self->resume_upload_loader();
        };
    }

    void im::resume_pending_upload(const archive::not_sent_message_sptr& _message)
    {
        if (!_message || has_upload_task(_message->get_internal_id()))
            return;

        const auto& path = _message->get_file_sharing_local_path();
        std::error_code ec;
        if (!path.empty() && std::filesystem::is_regular_file(path, ec))
        {
            if (is_upload_shown_to_gui(_message->get_internal_id()))
                post_pending_message_to_gui(0, _message);
            start_file_sharing_upload(_message);
            return;
        }

        // the file went away while we were offline: the upload cannot be done any more
        get_archive_face()->remove_messages_from_not_sent(_message->get_contact(), true, _message->get_message());
    }

    void im::update_avatar_loader_params()
    {
        set_avatar_loader_params(build_packet_params());
    }

    void im::resume_sticker_work()
    {
        if (sticker_downloads_interrupted_)
        {
            sticker_downloads_interrupted_ = false;
            download_stickers();
        }
        if (sticker_index_requery_)
        {
            sticker_index_requery_ = false;
            // the stored index version comes with the stickers cache
            request_stickers_index(0, current_sticker_size(), std::string());
        }
    }

    void im::resend_attention_attributes()
    {
        if (failed_attention_.empty())
            return;
        const auto& face = get_archive_face();
        for (const auto& contact : failed_attention_)
        {
            face->get_dlg_state(contact)->on_result = [weak = weak_self(), contact](const archive::dlg_state& _state)
            {
                if (const auto self = weak.lock())
                    self->set_attention_attribute(0, contact, _state.get_attention(), true);
            };
        }
        failed_attention_.clear();
    }

    void im::update_stored_last_message(const std::string& _contact, const archive::history_message_sptr& _message)
    {
        if (!_message || _message->get_msgid() <= 0)
            return;
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact, _message](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self || _state.get_last_msgid() <= 0 || _state.get_last_msgid() != _message->get_msgid())
                return;
            auto updated = _state;
            updated.set_last_message(*_message);
            self->get_archive_face()->set_dlg_state(_contact, updated)->on_result =
                [weak, _contact](const archive::dlg_state&, const archive::dlg_state_changes&)
            {
                if (const auto self = weak.lock())
                    self->post_dlg_state_to_gui(_contact, false, true, false);
            };
        };
    }
} // namespace core::wim
