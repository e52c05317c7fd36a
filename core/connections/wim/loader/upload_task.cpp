#include "upload_task.h"

#include <QFile>
#include <QString>

#include "core/connections/wim/packets/file_gateway.h"
#include "core/connections/wim/web_file_info.h"
#include "core/tools/file_utils.h"
#include "core/tools/ticks.h"
#include "loader.h"

namespace core::wim
{
    namespace upload_task_detail
    {
        int32_t to_loader_error(int32_t _request_error, loader_errors _otherwise)
        {
            if (is_network_error(_request_error))
                return int32_t(loader_errors::network_error);
            return int32_t(_otherwise);
        }
    } // namespace upload_task_detail

    upload_task::upload_task(std::string _id, wim_packet_params _wim_params, upload_file_params _params)
        : fs_loader_task(std::move(_id), std::move(_wim_params)), params_(std::move(_params))
    {
        start_ticks_ = tools::ticks_since_epoch().count();
        session_id_ = start_ticks_ / 10'000'000;
    }

    upload_task::~upload_task()
    {
        file_.close();
        if (params_.delete_when_done && !params_.file_path.empty())
            QFile::remove(QString::fromStdWString(params_.file_path));
    }

    void upload_task::on_result(int32_t _error)
    {
        if (progress_handler_ && progress_handler_->on_result)
            progress_handler_->on_result(_error, *make_info());
    }

    void upload_task::on_progress()
    {
        if (progress_handler_ && progress_handler_->on_progress)
            progress_handler_->on_progress(*make_info());
    }

    void upload_task::resume(loader& _loader)
    {
        _loader.send_next_chunk(shared_from_this());
    }

    std::shared_ptr<web_file_info> upload_task::make_info() const
    {
        auto info = std::make_shared<web_file_info>();
        info->set_file_name(params_.file_path);
        info->set_file_name_short(QString::fromStdWString(file_name_).toStdString());
        info->set_file_size(file_size_);
        info->set_bytes_transfer(bytes_sent_);
        info->set_file_url(file_url_);
        info->set_file_id(file_id_);
        return info;
    }

    int32_t upload_task::open_file()
    {
        const auto path = tools::path_from_wide(params_.file_path);
        std::error_code ec;
        if (params_.file_path.empty() || !std::filesystem::exists(path, ec))
            return int32_t(loader_errors::open_file_error);

        file_name_ = tools::wide_from_path(path.filename());
        file_.open(path, std::ios_base::binary | std::ios_base::in | std::ios_base::ate);
        if (!file_.is_open())
            return int32_t(loader_errors::open_file_error);

        const auto end = file_.tellg();
        if (end < 0)
            return int32_t(loader_errors::open_file_error);
        file_size_ = int64_t(end);
        if (file_size_ == 0)
            return int32_t(loader_errors::empty_file);

        file_.seekg(0);
        if (int64_t(buffer_.all_size()) < range_size)
            buffer_.resize(range_size);
        return int32_t(loader_errors::success);
    }

    int32_t upload_task::request_gateway()
    {
        auto request = std::make_shared<get_gateway>(get_wim_params(), QString::fromStdWString(file_name_).toStdString(), file_size_,
                                                     params_.duration, params_.content_type, params_.language);
        if (const auto error = request->execute(); error != wpie_success)
        {
            if (error == file_gateway::wpie_file_too_large)
                return int32_t(loader_errors::invalid_request);
            return upload_task_detail::to_loader_error(error, loader_errors::get_gateway_error);
        }

        switch (request->get_status_code())
        {
        case 200:
            host_ = request->get_host();
            url_ = request->get_url();
            return int32_t(loader_errors::success);
        case 413:
            return int32_t(loader_errors::too_large_file);
        default:
            return int32_t(loader_errors::get_gateway_error);
        }
    }

    int32_t upload_task::read_data_and_send()
    {
        buffer_.reset();
        const auto remaining = file_size_ - bytes_sent_;
        if (remaining <= 0)
            return int32_t(loader_errors::end_file);
        const auto size = std::min(remaining, range_size);

        file_.clear();
        file_.seekg(bytes_sent_);
        char* data = buffer_.set_written_size(uint64_t(size));
        file_.read(data, size);
        if (!file_ || file_.gcount() != size)
            return int32_t(loader_errors::read_from_file);

        return send_data();
    }

    int32_t upload_task::send_data()
    {
        send_file_params range;
        range.offset = bytes_sent_;
        range.size = int64_t(buffer_.available());
        range.file_size = file_size_;
        range.session_id = session_id_;
        range.file_name = QString::fromStdWString(file_name_).toStdString();
        range.data = buffer_.read_bytes(buffer_.available());

        auto request = std::make_shared<send_file>(get_wim_params(), range, host_, url_);
        if (const auto error = request->execute(); error != wpie_success)
            return upload_task_detail::to_loader_error(error, loader_errors::upload_error);

        // the gateway takes a range only with 200 (done) or 206 (more wanted)
        const auto status = request->get_status_code();
        if (status != 200 && status != 206)
            return int32_t(loader_errors::upload_error);

        bytes_sent_ += range.size;
        if (status == 200)
        {
            file_url_ = request->get_static_url();
            file_id_ = request->get_file_id();
        }
        return int32_t(loader_errors::success);
    }
} // namespace core::wim
