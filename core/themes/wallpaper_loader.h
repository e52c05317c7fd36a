#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/theme_settings.h"

namespace core
{
    class async_executer;
    namespace tools
    {
        class binary_stream;
    }
} // namespace core

namespace core::themes
{
    using wallpaper_info = core::wallpaper_info;

    // The file rules of the themes folder; the loader runs them on its thread.
    // A wallpaper's folder: always directly inside _themes, whatever the id holds.
    std::filesystem::path wallpaper_folder(const std::filesystem::path& _themes, std::string_view _id);
    // The folders named after a wallpaper (a leading digit) that _wallpapers no longer lists.
    std::vector<std::filesystem::path> stale_wallpaper_folders(const std::filesystem::path& _themes,
                                                               const std::vector<wallpaper_info>& _wallpapers);
    // Writes the unread bytes of the service's wallpaper index to "themes.json".
    bool save_themes_index_file(const std::filesystem::path& _themes, tools::binary_stream& _data);

    // A wallpaper image or preview the session is to download.
    struct download_task
    {
        std::string url;
        // "wallpapersImage" or "wallpapersThumb"
        std::string endpoint;
        std::filesystem::path file_path;
        // seconds since 1970 of the file already there, 0 when there is none: the modified-since time
        int64_t last_modified = 0;
        std::string wallpaper_id;
        bool notify = true;
        bool is_preview = false;
    };

    // One result of a loader operation, delivered on the core thread; set the callback right after the call.
    template <class T> class result_handler
    {
    public:
        std::function<void(T)> on_result;
    };

    // Keeps the chat wallpapers in the themes folder and queues what must be downloaded. All file
    // and queue work runs on the one "themes" thread.
    class wallpaper_loader : public std::enable_shared_from_this<wallpaper_loader>
    {
    public:
        // _wallpapers: the list the GUI announced; it is not refreshed later.
        explicit wallpaper_loader(std::vector<wallpaper_info> _wallpapers);
        ~wallpaper_loader();

        // Deletes the folders named after a wallpaper (a leading digit) that is no longer listed.
        void remove_stale_wallpapers();
        std::shared_ptr<result_handler<const std::optional<download_task>&>> get_next_download_task();
        // The image bytes, or an empty stream after queuing its download.
        std::shared_ptr<result_handler<tools::binary_stream&>> get_wallpaper(std::string _id);
        std::shared_ptr<result_handler<tools::binary_stream&>> get_wallpaper_preview(std::string _id);
        void remove_download_task(std::string _url);
        void remove_wallpaper(std::string _id);
        std::shared_ptr<result_handler<bool>> save_themes_index(std::shared_ptr<tools::binary_stream> _data);
        void save_wallpaper_image(std::string _id, std::shared_ptr<tools::binary_stream> _data);

        // "themes/wallpaper/get/result" or "themes/wallpaper/preview/get/result" as an event: "data",
        // or "error" 1 when the stream holds nothing.
        static void post_wallpaper_result(std::string_view _id, tools::binary_stream& _data, std::string_view _message);

        // The themes folder: the product data folder followed by "/themes".
        static std::filesystem::path get_themes_folder();

    private:
        struct state;
        std::shared_ptr<result_handler<tools::binary_stream&>> lookup(std::string _id, bool _preview);

        // The steps hold the state weakly: a loader gone before its step runs leaves the step nothing to do,
        // and the executer is never destroyed on its own thread.
        std::shared_ptr<state> state_;
        std::shared_ptr<async_executer> executer_;
    };

    // The session's one call that downloads a task's URL to its file; it reports the loader's result
    // and the HTTP status.
    using download_function =
        std::function<void(const download_task& _task, std::function<void(int32_t _error, int32_t _http_status)> _done)>;

    // Works the queue off one task at a time: downloads, drops the task, posts the result of a
    // successful download (also "not modified") and goes on with the next one.
    void download_next_wallpaper(const std::shared_ptr<wallpaper_loader>& _loader, download_function _download);
} // namespace core::themes
