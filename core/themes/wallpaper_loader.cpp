#include "wallpaper_loader.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "common.shared/utils/paths.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/configuration/url_config.h"
#include "core/core.h"
#include "core/tools/binary_stream.h"
#include "core/tools/path_escape.h"

namespace core::themes
{
    namespace wallpaper_detail
    {
        // the loader's result for an answer with an unexpected HTTP status
        constexpr int32_t unexpected_status = 119;
        constexpr int32_t not_modified = 304;

        std::filesystem::path folder_of(const std::filesystem::path& _themes, std::string_view _id)
        {
            return wallpaper_folder(_themes, _id);
        }

        int64_t modified_seconds(const std::filesystem::path& _path)
        {
            const QFileInfo info(QFile::decodeName(_path.native().c_str()));
            return info.exists() ? info.lastModified().toSecsSinceEpoch() : 0;
        }
    } // namespace wallpaper_detail

    std::filesystem::path wallpaper_folder(const std::filesystem::path& _themes, std::string_view _id)
    {
        // the id comes from the GUI or the service: one folder of the themes folder, never a way out
        return _themes / std::filesystem::u8path(tools::escape_path_component(_id));
    }

    std::vector<std::filesystem::path> stale_wallpaper_folders(const std::filesystem::path& _themes,
                                                               const std::vector<wallpaper_info>& _wallpapers)
    {
        std::vector<std::filesystem::path> stale;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(_themes, ec), end; !ec && it != end; it.increment(ec))
        {
            const auto name = it->path().filename().u8string();
            if (name.empty() || name.front() < '0' || name.front() > '9' || !it->is_directory(ec))
                continue;
            const bool listed = std::any_of(_wallpapers.begin(), _wallpapers.end(),
                                            [&name](const wallpaper_info& _w) { return tools::escape_path_component(_w.id) == name; });
            if (!listed)
                stale.push_back(it->path());
        }
        return stale;
    }

    bool save_themes_index_file(const std::filesystem::path& _themes, tools::binary_stream& _data)
    {
        return _data.save_to_file(_themes / "themes.json");
    }

    struct wallpaper_loader::state
    {
        std::vector<wallpaper_info> wallpapers;
        std::filesystem::path folder;
        std::list<download_task> download_tasks;

        void lookup(const std::string& _id, bool _preview, tools::binary_stream& _out)
        {
            // an image request and a preview request of one wallpaper are separate tasks
            const auto queued =
                std::find_if(download_tasks.begin(), download_tasks.end(),
                             [&_id, _preview](const download_task& _t) { return _t.wallpaper_id == _id && _t.is_preview == _preview; });
            if (queued != download_tasks.end())
            {
                download_tasks.splice(download_tasks.begin(), download_tasks, queued);
                return;
            }

            const auto file = wallpaper_detail::folder_of(folder, _id) / (_preview ? "thumb.jpg" : "image.jpg");
            // an empty file is a broken download, not an image: fetch it again
            if (_out.load_from_file(file) && _out.available() > 0)
                return;
            _out = tools::binary_stream();

            const auto known =
                std::find_if(wallpapers.begin(), wallpapers.end(), [&_id](const wallpaper_info& _w) { return _w.id == _id; });
            if (known == wallpapers.end())
                return;

            download_task task;
            task.url = urls::get_url(urls::url_type::wallpapers, 1) + (_preview ? known->preview_url : known->image_url);
            task.endpoint = _preview ? "wallpapersThumb" : "wallpapersImage";
            task.file_path = file;
            task.last_modified = wallpaper_detail::modified_seconds(file);
            task.wallpaper_id = _id;
            task.notify = true;
            task.is_preview = _preview;
            download_tasks.push_back(std::move(task));
        }
    };

    wallpaper_loader::wallpaper_loader(std::vector<wallpaper_info> _wallpapers)
        : state_(std::make_shared<state>()), executer_(std::make_shared<async_executer>("themes", 1))
    {
        state_->wallpapers = std::move(_wallpapers);
        state_->folder = get_themes_folder();
    }

    wallpaper_loader::~wallpaper_loader() = default;

    std::filesystem::path wallpaper_loader::get_themes_folder()
    {
        return std::filesystem::path(QFile::encodeName(common::utils::getProductDataPath()).toStdString()) / "themes";
    }

    void wallpaper_loader::remove_stale_wallpapers()
    {
        executer_->run_async_function(
            [weak = std::weak_ptr<state>(state_)]()
            {
                const auto s = weak.lock();
                if (!s)
                    return 0;
                std::error_code ec;
                for (const auto& folder : stale_wallpaper_folders(s->folder, s->wallpapers))
                    std::filesystem::remove_all(folder, ec);
                return 0;
            },
            "themes remove stale");
    }

    std::shared_ptr<result_handler<const std::optional<download_task>&>> wallpaper_loader::get_next_download_task()
    {
        auto handler = std::make_shared<result_handler<const std::optional<download_task>&>>();
        auto next = std::make_shared<std::optional<download_task>>();
        executer_
            ->run_async_function(
                [weak = std::weak_ptr<state>(state_), next]()
                {
                    const auto s = weak.lock();
                    if (!s || s->download_tasks.empty())
                        return 0;
                    *next = std::move(s->download_tasks.front());
                    s->download_tasks.pop_front();
                    return 0;
                },
                "themes next task")
            ->on_result = [handler, next](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*next);
        };
        return handler;
    }

    std::shared_ptr<result_handler<tools::binary_stream&>> wallpaper_loader::lookup(std::string _id, bool _preview)
    {
        auto handler = std::make_shared<result_handler<tools::binary_stream&>>();
        auto data = std::make_shared<tools::binary_stream>();
        executer_
            ->run_async_function(
                [weak = std::weak_ptr<state>(state_), id = std::move(_id), _preview, data]()
                {
                    if (const auto s = weak.lock())
                        s->lookup(id, _preview, *data);
                    return 0;
                },
                _preview ? "themes get preview" : "themes get wallpaper")
            ->on_result = [handler, data](int32_t)
        {
            if (handler->on_result)
                handler->on_result(*data);
        };
        return handler;
    }

    std::shared_ptr<result_handler<tools::binary_stream&>> wallpaper_loader::get_wallpaper(std::string _id)
    {
        return lookup(std::move(_id), false);
    }

    std::shared_ptr<result_handler<tools::binary_stream&>> wallpaper_loader::get_wallpaper_preview(std::string _id)
    {
        return lookup(std::move(_id), true);
    }

    void wallpaper_loader::remove_download_task(std::string _url)
    {
        executer_->run_async_function(
            [weak = std::weak_ptr<state>(state_), url = std::move(_url)]()
            {
                if (const auto s = weak.lock())
                {
                    const auto it = std::find_if(s->download_tasks.begin(), s->download_tasks.end(),
                                                 [&url](const download_task& _t) { return _t.url == url; });
                    if (it != s->download_tasks.end())
                        s->download_tasks.erase(it);
                }
                return 0;
            },
            "themes remove task");
    }

    void wallpaper_loader::remove_wallpaper(std::string _id)
    {
        executer_->run_async_function(
            [weak = std::weak_ptr<state>(state_), id = std::move(_id)]()
            {
                if (const auto s = weak.lock())
                {
                    std::error_code ec;
                    std::filesystem::remove_all(wallpaper_detail::folder_of(s->folder, id), ec);
                }
                return 0;
            },
            "themes remove wallpaper");
    }

    std::shared_ptr<result_handler<bool>> wallpaper_loader::save_themes_index(std::shared_ptr<tools::binary_stream> _data)
    {
        auto handler = std::make_shared<result_handler<bool>>();
        executer_
            ->run_async_function(
                [weak = std::weak_ptr<state>(state_), _data]()
                {
                    const auto s = weak.lock();
                    return s && _data && save_themes_index_file(s->folder, *_data) ? 0 : -1;
                },
                "themes save index")
            ->on_result = [handler](int32_t _result)
        {
            if (handler->on_result)
                handler->on_result(_result == 0);
        };
        return handler;
    }

    void wallpaper_loader::save_wallpaper_image(std::string _id, std::shared_ptr<tools::binary_stream> _data)
    {
        executer_->run_async_function(
            [weak = std::weak_ptr<state>(state_), id = std::move(_id), _data]()
            {
                if (const auto s = weak.lock(); s && _data)
                    _data->save_to_file(wallpaper_detail::folder_of(s->folder, id) / "image.jpg");
                return 0;
            },
            "themes save image");
    }

    void wallpaper_loader::post_wallpaper_result(std::string_view _id, tools::binary_stream& _data, std::string_view _message)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        if (!_id.empty())
            coll.set_value_as_string("id", _id);
        if (_data.available() > 0)
        {
            const auto bytes = _data.read_available();
            istream* stream = coll.get()->create_stream();
            stream->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            coll.set_value_as_stream("data", stream);
            stream->release();
            _data.read_bytes(_data.available());
        }
        else
        {
            coll.set_value_as_int("error", 1);
        }
        g_core->post_message_to_gui(_message, 0, coll.get());
    }

    void download_next_wallpaper(const std::shared_ptr<wallpaper_loader>& _loader, download_function _download)
    {
        if (!_loader || !_download)
            return;
        _loader->get_next_download_task()->on_result =
            [weak = std::weak_ptr<wallpaper_loader>(_loader), download = std::move(_download)](const std::optional<download_task>& _task)
        {
            if (!_task)
                return;
            download(*_task,
                     [weak, download, task = *_task](int32_t _error, int32_t _http_status)
                     {
                         const auto loader = weak.lock();
                         if (!loader)
                             return;
                         loader->remove_download_task(task.url);
                         const bool success = _error == 0 || (_error == wallpaper_detail::unexpected_status &&
                                                              _http_status == wallpaper_detail::not_modified);
                         if (success && task.notify)
                         {
                             const auto message = task.is_preview ? "themes/wallpaper/preview/get/result" : "themes/wallpaper/get/result";
                             auto handler = task.is_preview ? loader->get_wallpaper_preview(task.wallpaper_id)
                                                            : loader->get_wallpaper(task.wallpaper_id);
                             handler->on_result = [id = task.wallpaper_id, message](tools::binary_stream& _data)
                             {
                                 if (_data.available() > 0)
                                     wallpaper_loader::post_wallpaper_result(id, _data, message);
                             };
                         }
                         download_next_wallpaper(loader, download);
                     });
        };
    }
} // namespace core::themes
