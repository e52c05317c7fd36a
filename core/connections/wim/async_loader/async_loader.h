#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "file_sharing_meta.h"
#include "loader_types.h"
#include "preview_proxy.h"

namespace core
{
    class async_executer;
}

namespace core::tools
{
    struct filesharing_id;
}

namespace core::wim
{
    struct downloadable_file_chunks;

    using file_info_handler = async_handler<downloaded_file_info>;

    // "aimsid" for URLs of the files host under "/files/preview" (https only); others as given.
    std::string sign_url(const std::string& _url, const wim_packet_params& _params);
    // The request name of a download URL, for logs and statistics.
    std::string get_normalized_url(std::string_view _url);
    // Logs a failed load at critical level, the URL masked.
    void log_error(std::string_view _context, std::string_view _url, load_error_type _type, bool _full_log);
    // The text a critical log_error line carries.
    std::string format_load_error(std::string_view _context, std::string_view _url, load_error_type _type, bool _full_log);
    // The first free name of "folder/base (N).suffix" with N from 1; the path itself when it is free.
    std::wstring get_free_file_name(const std::wstring& _path);
    // The last component of the service's file name; empty when nothing usable is left.
    std::string safe_file_name(std::string_view _name);

    // Downloads by URL for one session: files, images, link previews and their metadata, shared
    // files in ranges. Results come back on the core thread; every task holds the loader weakly.
    class async_loader : public std::enable_shared_from_this<async_loader>
    {
    public:
        explicit async_loader(std::wstring _content_dir);
        ~async_loader();

        async_loader(const async_loader&) = delete;
        async_loader& operator=(const async_loader&) = delete;

        void download(download_params<async_handler<void>> _params);
        void download_file(download_params<file_info_handler> _params);

        void download_file_sharing(int32_t _priority, const std::string& _contact, const std::string& _url, const std::string& _file_name,
                                   const wim_packet_params& _params, int64_t _id, file_info_handler _handler);
        void download_file_sharing_metainfo(const tools::filesharing_id& _id, const wim_packet_params& _params,
                                            async_handler<file_sharing_meta> _handler, int64_t _request_id = -1);
        void download_image(int32_t _priority, const std::string& _url, const std::string& _file_name, const wim_packet_params& _params,
                            bool _use_proxy, bool _external, file_info_handler _handler, int64_t _id = -1);
        void download_image(int32_t _priority, const std::string& _url, const wim_packet_params& _params, bool _use_proxy, bool _external,
                            file_info_handler _handler, int64_t _id = -1);
        void download_link_metainfo(const std::string& _url, const wim_packet_params& _params,
                                    async_handler<preview_proxy::link_meta> _handler, int64_t _id = -1, std::string _log_text = {});
        void download_image_preview(int32_t _priority, const std::string& _url, const wim_packet_params& _params,
                                    async_handler<preview_proxy::link_meta> _meta_handler, file_info_handler _preview_handler,
                                    int64_t _id = -1);

        template <typename T>
        void download_metainfo(const file_key& _key, const std::string& _url, std::unique_ptr<T> (*_parse)(char*),
                               const wim_packet_params& _params, async_handler<T> _handler, int64_t _id, std::string _normalized_url,
                               async_loader_log_params _log_params);

        void cancel_task(const file_key& _key, std::optional<int64_t> _id);
        void abort_file_sharing_download(const std::string& _url, std::optional<int64_t> _id);
        void contact_switched(const std::string& _contact);
        void set_download_dir(std::wstring _dir);

        void resume_suspended_tasks(const wim_packet_params& _params);
        size_t suspended_count() const;

        std::wstring get_meta_path(const file_key& _key) const;
        std::string get_path_in_cache(const std::string& _url) const;
        const std::wstring& get_content_dir() const { return content_dir_; }

        // The loader's task threads, shared: work given to them may outlive the loader. Whoever holds
        // the last share must let go of it on a thread of its own, never on one of these.
        std::shared_ptr<async_executer> get_executer() const { return async_tasks_; }

        static void update_meta_check_result(const std::wstring& _path, int32_t _result);
        static void update_meta_cloud_status(const std::wstring& _path, int32_t _status);
        static void update_meta_local_path(const std::wstring& _path, const std::wstring& _local_path);

        // The cached metadata of a shared file (by its id or its URL); empty when it names none.
        std::wstring get_meta_path_of(const std::string& _file_id_or_url) const;
        // Records on "al file save" where the shared file at _url was saved; _then runs on the core
        // thread once the cached metadata says so.
        void record_local_path(const std::string& _url, std::wstring _local_path, std::function<void()> _then);
        // Whether the saved copy the cached metadata of _file_id names is still that file (size and
        // modification time); a stale one is forgotten in the metadata. _then gets the answer on the core thread.
        void check_local_copy(const std::string& _file_id, std::function<void(bool)> _then);

    private:
        using suspended_task = std::function<void(const wim_packet_params&)>;

        void suspend_task(suspended_task _task);
        void post_async(std::function<void()> _work);
        void post_file_save(std::function<void()> _work);

        void file_sharing_metainfo_result(int32_t _priority, const std::string& _contact, const std::string& _url,
                                          const std::string& _file_name, const wim_packet_params& _params, int64_t _id,
                                          const file_info_handler& _handler, loader_errors _error,
                                          const transferred_data<file_sharing_meta>& _data);
        void start_file_sharing(std::shared_ptr<downloadable_file_chunks> _chunks, const wim_packet_params& _params, int64_t _id,
                                file_info_handler _handler, int32_t _priority);
        void download_file_sharing_impl(const std::string& _url, const wim_packet_params& _params,
                                        std::shared_ptr<downloadable_file_chunks> _chunks, int64_t _id, std::string _normalized_url = {});
        void file_sharing_range_done(const std::shared_ptr<downloadable_file_chunks>& _chunks, const wim_packet_params& _params,
                                     int64_t _id, int32_t _status, int32_t _transport, int64_t _written);
        void finish_file_sharing(const std::shared_ptr<downloadable_file_chunks>& _chunks);
        void notify_file_sharing_handlers(const std::string& _url, loader_errors _error);
        bool join_file_sharing(const std::string& _url, int32_t _priority, int64_t _id, const file_info_handler& _handler);

        template <typename T>
        static bool load_from_local(const async_handler<T>& _handler, std::unique_ptr<T> (*_parse)(char*), const std::wstring& _path,
                                    bool _stored, std::shared_ptr<T>* _parsed = nullptr);

        std::wstring content_dir_;
        std::wstring download_dir_;
        std::shared_ptr<cancelled_tasks> cancelled_;

        std::mutex in_progress_mutex_;
        std::unordered_map<std::string, std::shared_ptr<downloadable_file_chunks>> in_progress_;

        mutable std::mutex suspended_mutex_;
        std::deque<suspended_task> suspended_;

        std::shared_ptr<async_executer> async_tasks_;
        std::unique_ptr<async_executer> file_save_;
    };
} // namespace core::wim
