#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/tools/binary_stream.h"
#include "fs_loader_task.h"

namespace core::wim
{
    struct send_file_params;

    // What the caller asks to upload.
    struct upload_file_params
    {
        std::wstring file_path;
        std::optional<std::string> language;
        std::optional<int64_t> duration;
        // 5 marks a voice message
        std::optional<int32_t> content_type;
        // The file is ours (a pasted image, a stripped copy): it goes away with the upload.
        bool delete_when_done = false;
    };

    // Uploads one local file to the file gateway: open, upload session, then ranges of at most 1 MiB.
    // The step bodies run on the loader's thread, one at a time; the rest on the core thread.
    class upload_task : public fs_loader_task, public std::enable_shared_from_this<upload_task>
    {
    public:
        static constexpr int64_t range_size = 1024 * 1024;

        upload_task(std::string _id, wim_packet_params _wim_params, upload_file_params _params);
        ~upload_task() override;

        void on_result(int32_t _error) override;
        void on_progress() override;
        void resume(loader& _loader) override;

        int32_t open_file();
        int32_t request_gateway();
        int32_t read_data_and_send();

        std::shared_ptr<web_file_info> make_info() const;
        bool is_end() const { return bytes_sent_ == file_size_; }
        int64_t get_file_size() const { return file_size_; }
        int64_t get_bytes_sent() const { return bytes_sent_; }
        int64_t get_start_time() const { return start_ticks_; }
        int64_t get_session_id() const { return session_id_; }
        const std::string& get_file_id() const { return file_id_; }

        void set_progress_handler(std::shared_ptr<upload_progress_handler> _handler) { progress_handler_ = std::move(_handler); }
        const std::shared_ptr<upload_progress_handler>& get_progress_handler() const { return progress_handler_; }

    private:
        int32_t send_data();

        upload_file_params params_;
        std::wstring file_name_;
        std::ifstream file_;
        int64_t file_size_ = 0;
        int64_t bytes_sent_ = 0;
        std::string host_;
        std::string url_;
        tools::binary_stream buffer_;
        std::string file_url_;
        std::string file_id_;
        std::shared_ptr<upload_progress_handler> progress_handler_;
        int64_t start_ticks_ = 0;
        int64_t session_id_ = 0;
    };
} // namespace core::wim
