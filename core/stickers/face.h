#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/stickers/sticker_set.h"

namespace core
{
    class async_executer;
    class coll_helper;
    namespace tools
    {
        class binary_stream;
    }
} // namespace core

namespace core::stickers
{
    class cache;

    // One result of a face operation, delivered on the core thread; set the callback right after the call.
    template <class T> class result_handler
    {
    public:
        std::function<void(T)> on_result;
    };

    struct load_result
    {
        bool result = false;
        std::string etag;
    };

    // The session's way to the sticker cache: every operation runs on the one "stickers" thread, in
    // call order, and its result comes back on the core thread.
    class face
    {
    public:
        explicit face(std::filesystem::path _folder);
        ~face();

        const std::filesystem::path& get_folder() const { return folder_; }

        std::shared_ptr<result_handler<const load_result&>> load_meta_from_local();
        std::shared_ptr<result_handler<bool>> parse(std::shared_ptr<tools::binary_stream> _data, bool _insitu);
        std::shared_ptr<result_handler<bool>> save(std::shared_ptr<tools::binary_stream> _data);
        std::shared_ptr<result_handler<bool>> set_etag(std::string _etag);
        std::shared_ptr<result_handler<const std::string&>> get_etag();
        std::shared_ptr<result_handler<coll_helper>> get_stickers(coll_helper _coll, std::string _icon_size);
        std::shared_ptr<result_handler<coll_helper>> get_store(coll_helper _coll);
        std::shared_ptr<result_handler<bool>> get_suggests(coll_helper _coll);
        std::shared_ptr<result_handler<bool>> parse_store(std::shared_ptr<tools::binary_stream> _data);
        std::shared_ptr<result_handler<const std::filesystem::path&>> get_sticker(int32_t _set_id, int32_t _sticker_id,
                                                                                  const tools::filesharing_id& _fs_id, sticker_size _size);
        std::shared_ptr<result_handler<const std::filesystem::path&>> get_set_big_icon(int32_t _set_id);
        void clean_set_big_icon(int32_t _set_id);
        std::shared_ptr<result_handler<int32_t>> make_set_icons_download_tasks(std::string _size_name);
        std::shared_ptr<result_handler<const std::vector<download_task>&>> take_download_tasks();
        std::shared_ptr<result_handler<int32_t>> remove_task(download_task _task);
        std::shared_ptr<result_handler<int32_t>> cancel_download_stickers(std::vector<tools::filesharing_id> _fs_ids, sticker_size _size);

        // Kept for the session, which alone reads and writes them on the core thread.
        bool is_meta_requesting() const { return meta_requesting_; }
        void set_meta_requesting(bool _value) { meta_requesting_ = _value; }
        bool is_meta_retry_on_connect() const { return meta_retry_on_connect_; }
        void set_meta_retry_on_connect(bool _value) { meta_retry_on_connect_ = _value; }
        bool is_resume_downloads_on_connect() const { return resume_downloads_on_connect_; }
        void set_resume_downloads_on_connect(bool _value) { resume_downloads_on_connect_ = _value; }
        bool is_meta_check_pending() const { return meta_check_pending_; }
        void set_meta_check_pending(bool _value) { meta_check_pending_ = _value; }

    private:
        // Runs _work on the "stickers" thread; _deliver turns its int into the handler's value on the core thread.
        template <class T, class Work, class Deliver>
        std::shared_ptr<result_handler<T>> run(const char* _name, Work _work, Deliver _deliver);

        std::filesystem::path folder_;
        std::shared_ptr<cache> cache_;
        std::shared_ptr<async_executer> executer_;
        bool meta_requesting_ = false;
        bool meta_retry_on_connect_ = false;
        bool resume_downloads_on_connect_ = false;
        bool meta_check_pending_ = false;
    };

    // "stickers/sticker/get/result": the local path under the key of the size; seq 0 for an event.
    void post_sticker_2_gui(int64_t _seq, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size,
                            const std::filesystem::path& _path);
    void post_sticker_error_2_gui(int64_t _seq, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, int32_t _error);
    // "stickers/set_icon" or "stickers/set_icon_big", always as an event.
    void post_set_icon_2_gui(std::string_view _message, int32_t _set_id, int32_t _error, const std::filesystem::path& _path);

    // The session's one call that downloads a task's URL to its file; it reports the loader's result.
    using download_function = std::function<void(const download_task& _task, std::function<void(int32_t _error)> _done)>;

    // Starts every task the queue hands out; each finished download leaves the queue, its result
    // goes to the GUI as an event, and the queue is asked again.
    void download_stickers(const std::shared_ptr<face>& _face, download_function _download);
} // namespace core::stickers
