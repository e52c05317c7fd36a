// The session's upload loader: its hooks for the replay of pending uploads.

#include "im.h"
#include "loader/loader.h"

namespace core::wim
{
    std::shared_ptr<loader> im::get_upload_loader()
    {
        if (!upload_loader_)
            upload_loader_ = std::make_shared<loader>();
        return upload_loader_;
    }

    std::shared_ptr<upload_progress_handler> im::start_upload(const std::string& _id, upload_file_params _params)
    {
        auto handler = get_upload_loader()->upload_file_sharing(_id, std::move(_params), build_packet_params());
        // the caller's callbacks are set after we return; ours wraps them when the first report comes
        auto inner = std::make_shared<upload_progress_handler>();
        handler->on_progress = [weak = weak_self(), _id, inner](const web_file_info& _info)
        {
            if (const auto self = weak.lock())
                self->uploads_shown_to_gui_.insert(_id);
            if (inner->on_progress)
                inner->on_progress(_info);
        };
        handler->on_result = [weak = weak_self(), _id, inner](int32_t _error, const web_file_info& _info)
        {
            if (const auto self = weak.lock())
                self->uploads_shown_to_gui_.erase(_id);
            if (inner->on_result)
                inner->on_result(_error, _info);
        };
        return inner;
    }

    bool im::has_upload_task(const std::string& _internal_id) const
    {
        return upload_loader_ && upload_loader_->has_task(_internal_id);
    }

    bool im::is_upload_shown_to_gui(const std::string& _internal_id) const
    {
        return uploads_shown_to_gui_.count(_internal_id) != 0;
    }

    void im::resume_upload_loader()
    {
        if (upload_loader_)
            upload_loader_->resume_suspended_tasks();
    }

    void im::abort_file_sharing_upload(int64_t, const std::string&, const std::string& _process_seq)
    {
        if (upload_loader_)
            upload_loader_->remove_task(_process_seq);
        uploads_shown_to_gui_.erase(_process_seq);
    }
} // namespace core::wim
