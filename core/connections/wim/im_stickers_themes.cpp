// The GUI's sticker and wallpaper requests, answered from the stickers facade and the wallpaper
// loader, and their downloads through the session's async loader.

#include "im.h"

#include <filesystem>
#include <system_error>

#include "async_loader/async_loader.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/stickers/face.h"
#include "core/themes/wallpaper_loader.h"
#include "core/tools/binary_stream.h"
#include "file_key.h"

namespace core::wim
{
    namespace stickers_themes_detail
    {
        // The loader's unexpected-status result: with HTTP 304 the file on disk is current.
        constexpr int32_t loader_unexpected_status = static_cast<int32_t>(loader_errors::http_error);
        constexpr int32_t http_not_modified = 304;

        // The size the GUI asked the metadata for last; shared by the sessions of the process.
        std::string& sticker_size_in_use()
        {
            static std::string size = "small";
            return size;
        }

        stickers::sticker_size sticker_size_of(int32_t _size)
        {
            if (_size < static_cast<int32_t>(stickers::sticker_size::none) || _size > static_cast<int32_t>(stickers::sticker_size::xxlarge))
                return stickers::sticker_size::none;
            return static_cast<stickers::sticker_size>(_size);
        }

        bool is_file(const std::filesystem::path& _path)
        {
            std::error_code ec;
            return !_path.empty() && std::filesystem::is_regular_file(_path, ec);
        }
    } // namespace stickers_themes_detail

    std::string im::current_sticker_size()
    {
        return stickers_themes_detail::sticker_size_in_use();
    }

    void im::download_cache_file(const std::string& _url, const std::filesystem::path& _file_path, const std::string& _endpoint,
                                 int64_t _last_modified, std::function<void(int32_t _error, int32_t _http_status)> _done)
    {
        download_params<file_info_handler> params;
        params.url = _url;
        params.key = file_key::from_url(_url);
        params.file_name = _file_path.wstring();
        params.params = build_packet_params();
        params.last_modified = _last_modified;
        params.log_params.log_text = _endpoint;
        params.handler.on_result = [done = std::move(_done)](loader_errors _error, const transferred_data<downloaded_file_info>& _data)
        {
            if (done)
                done(static_cast<int32_t>(_error), _data.response_code);
        };
        get_async_loader()->download_file(std::move(params));
    }

    bool im::is_cache_download_success(int32_t _error, int32_t _http_status)
    {
        using namespace stickers_themes_detail;
        return _error == 0 || (_error == loader_unexpected_status && _http_status == http_not_modified);
    }

    void im::download_stickers()
    {
        stickers::download_stickers(get_stickers(),
                                    [weak = weak_self()](const stickers::download_task& _task, std::function<void(int32_t)> _done)
                                    {
                                        const auto self = weak.lock();
                                        if (!self)
                                            return;
                                        self->download_cache_file(_task.source_url, _task.destination, _task.endpoint, 0,
                                                                  [done = std::move(_done)](int32_t _error, int32_t _http_status)
                                                                  { done(is_cache_download_success(_error, _http_status) ? 0 : _error); });
                                    });
    }

    void im::download_wallpapers()
    {
        themes::download_next_wallpaper(
            get_wallpaper_loader(),
            [weak = weak_self()](const themes::download_task& _task, std::function<void(int32_t, int32_t)> _done)
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                // the loader itself counts 304 as success
                self->download_cache_file(_task.url, _task.file_path, _task.endpoint, _task.last_modified, std::move(_done));
            });
    }

    void im::get_stickers_meta(int64_t _seq, std::string_view _size)
    {
        stickers_themes_detail::sticker_size_in_use() = std::string(_size);
        get_stickers()->load_meta_from_local()->on_result =
            [weak = weak_self(), _seq, size = std::string(_size)](const stickers::load_result& _loaded)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_loaded.result)
                self->post_stickers_meta_to_gui(_seq, size);
            self->request_stickers_index(_seq, size, _loaded.etag);
        };
    }

    void im::post_stickers_meta_to_gui(int64_t _seq, const std::string& _size)
    {
        if (!g_core)
            return;
        get_stickers()->get_stickers(coll_helper(g_core->create_collection(), true), _size)->on_result =
            [weak = weak_self(), _seq](coll_helper _coll)
        {
            if (const auto self = weak.lock())
                self->post_to_gui("stickers/meta/get/result", _seq, _coll);
        };
        post_stickers_suggests_to_gui();
    }

    void im::post_stickers_suggests_to_gui()
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        get_stickers()->get_suggests(coll)->on_result = [weak = weak_self(), coll](bool) mutable
        {
            if (const auto self = weak.lock())
                self->post_to_gui("stickers/suggests", 0, coll);
        };
    }

    void im::get_stickers_store(int64_t _seq)
    {
        if (!g_core)
            return;
        get_stickers()->get_store(coll_helper(g_core->create_collection(), true))->on_result = [weak = weak_self(), _seq](coll_helper _coll)
        {
            if (const auto self = weak.lock())
                self->post_to_gui("stickers/store/get/result", _seq, _coll);
        };
    }

    void im::reload_stickers_meta(int64_t _seq, const std::string& _size)
    {
        const auto face = get_stickers();
        if (face->is_meta_requesting())
        {
            // one more download when the running one ends, never two at once
            face->set_meta_check_pending(true);
            return;
        }
        face->get_etag()->on_result = [weak = weak_self(), _seq, _size](const std::string& _etag)
        {
            if (const auto self = weak.lock())
                self->request_stickers_index(_seq, _size, _etag);
        };
    }

    void im::get_sticker(int64_t _seq, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, int32_t _size)
    {
        const auto size = stickers_themes_detail::sticker_size_of(_size);
        get_stickers()->get_sticker(_set_id, _sticker_id, _fs_id, size)->on_result =
            [weak = weak_self(), _seq, _set_id, _sticker_id, _fs_id, size](const std::filesystem::path& _path)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (stickers_themes_detail::is_file(_path))
            {
                stickers::post_sticker_2_gui(_seq, _set_id, _sticker_id, _fs_id, size, _path);
                return;
            }
            // the cache queued the file; its result comes as an event after the download
            self->download_stickers();
        };
    }

    void im::get_sticker_cancel(std::vector<tools::filesharing_id> _fs_ids, int32_t _size)
    {
        get_stickers()->cancel_download_stickers(std::move(_fs_ids), stickers_themes_detail::sticker_size_of(_size));
    }

    void im::get_set_icon_big(int64_t /*_seq*/, int32_t _set_id)
    {
        get_stickers()->get_set_big_icon(_set_id)->on_result = [weak = weak_self(), _set_id](const std::filesystem::path& _path)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (stickers_themes_detail::is_file(_path))
            {
                stickers::post_set_icon_2_gui("stickers/set_icon_big", _set_id, 0, _path);
                return;
            }
            self->download_stickers();
        };
    }

    void im::clean_set_icon_big(int64_t /*_seq*/, int32_t _set_id)
    {
        get_stickers()->clean_set_big_icon(_set_id);
    }

    void im::get_theme_wallpaper(std::string_view _id)
    {
        get_wallpaper_loader()->get_wallpaper(std::string(_id))->on_result =
            [weak = weak_self(), id = std::string(_id)](tools::binary_stream& _data)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_data.available() > 0)
                themes::wallpaper_loader::post_wallpaper_result(id, _data, "themes/wallpaper/get/result");
            else
                self->download_wallpapers();
        };
    }

    void im::get_theme_wallpaper_preview(std::string_view _id)
    {
        get_wallpaper_loader()->get_wallpaper_preview(std::string(_id))->on_result =
            [weak = weak_self(), id = std::string(_id)](tools::binary_stream& _data)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_data.available() > 0)
                themes::wallpaper_loader::post_wallpaper_result(id, _data, "themes/wallpaper/preview/get/result");
            else
                self->download_wallpapers();
        };
    }

    void im::set_user_wallpaper(std::string_view _id, tools::binary_stream _image)
    {
        // "themes/wallpaper/user/remove" shares this route and comes without image bytes: an empty
        // image would only leave a broken file, so it removes the chat's wallpaper
        if (_image.available() == 0)
        {
            remove_user_wallpaper(_id);
            return;
        }
        get_wallpaper_loader()->save_wallpaper_image(std::string(_id), std::make_shared<tools::binary_stream>(std::move(_image)));
    }

    void im::remove_user_wallpaper(std::string_view _id)
    {
        get_wallpaper_loader()->remove_wallpaper(std::string(_id));
    }
} // namespace core::wim
