// The session's downloads: GUI requests to the async loader, its results back to the GUI.

#include <QStandardPaths>
#include <QtGlobal>

#include "async_loader/async_loader.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/tools/file_sharing_uri.h"
#include "core/tools/filesharing_id.h"
#include "im.h"

namespace core::wim
{
    namespace im_downloads_detail
    {
        void dl_post_to_gui(std::string_view _name, int64_t _seq, const std::function<void(coll_helper&)>& _fill)
        {
            if (!g_core)
                return;
            coll_helper coll(g_core->create_collection(), true);
            _fill(coll);
            g_core->post_message_to_gui(_name, _seq, coll.get());
        }

        std::string utf8(const std::wstring& _path)
        {
            return std::filesystem::path(_path).u8string();
        }

        void put_link_meta(coll_helper& _coll, const preview_proxy::link_meta& _meta)
        {
            _coll.set_value_as_string("title", _meta.get_title());
            _coll.set_value_as_string("annotation", _meta.get_annotation());
            _coll.set_value_as_string("content_type", _meta.get_content_type());
            _coll.set_value_as_string("preview_uri", _meta.get_preview_uri());
            _coll.set_value_as_string("favicon_uri", _meta.get_favicon_uri());
            _coll.set_value_as_int("preview_width", _meta.get_preview_size().second);
            _coll.set_value_as_int("preview_height", _meta.get_preview_size().first);
            _coll.set_value_as_string("download_uri", _meta.get_download_uri());
            _coll.set_value_as_int64("file_size", _meta.get_file_size());
            _coll.set_value_as_int("origin_width", _meta.get_origin_size().second);
            _coll.set_value_as_int("origin_height", _meta.get_origin_size().first);
            _coll.set_value_as_string("filename", _meta.get_file_name());
            _coll.set_value_as_string("fileformat", _meta.get_file_format());
        }
    } // namespace im_downloads_detail

    using namespace im_downloads_detail;

    std::shared_ptr<async_loader> im::get_async_loader()
    {
        if (!async_loader_)
            async_loader_ = std::make_shared<async_loader>(get_content_cache_path().wstring());
        return async_loader_;
    }

    void im::set_async_loader_params(const wim_packet_params& _params)
    {
        if (async_loader_)
            async_loader_->resume_suspended_tasks(_params);
    }

    void im::download_file_sharing(int64_t _seq, const std::string& _contact, const std::string& _url, bool _force_request_metainfo,
                                   const std::string& _filename, const std::string& _download_dir, bool _raise_priority)
    {
        const auto loader = get_async_loader();
        auto folder = _download_dir;
        if (folder.empty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
        loader->set_download_dir(std::filesystem::u8path(folder).wstring());

        if (_force_request_metainfo)
        {
            if (const auto id = tools::file_id_from_uri(_url))
            {
                std::error_code ec;
                std::filesystem::remove(loader->get_meta_path(file_key::from_filesharing_id(*id)), ec);
            }
        }

        file_info_handler handler;
        handler.on_progress = [_seq, _url](int64_t _total, int64_t _transferred, int32_t)
        {
            dl_post_to_gui("files/download/progress", _seq,
                           [&](coll_helper& _c)
                           {
                               _c.set_value_as_string("file_url", _url);
                               _c.set_value_as_int64("file_size", _total);
                               _c.set_value_as_int64("bytes_transfer", _transferred);
                           });
        };
        handler.on_result = [_seq, _url, saved_by_user = !_filename.empty(), weak_loader = std::weak_ptr<async_loader>(loader)](
                                loader_errors _error, const transferred_data<downloaded_file_info>& _data)
        {
            if (_error != loader_errors::success)
            {
                dl_post_to_gui("files/error", _seq,
                               [&](coll_helper& _c)
                               {
                                   _c.set_value_as_string("file_url", _url);
                                   _c.set_value_as_int("error", static_cast<int32_t>(_error));
                               });
                return;
            }
            const auto local_path = _data.additional_data ? _data.additional_data->local_path : std::wstring();
            auto post = [_seq, _url, local_path, saved_by_user]
            {
                dl_post_to_gui("files/download/result", _seq,
                               [&](coll_helper& _c)
                               {
                                   _c.set_value_as_string("file_url", _url);
                                   _c.set_value_as_string("file_name", utf8(local_path));
                                   _c.set_value_as_string("requested_url", _url);
                                   _c.set_value_as_bool("saved_by_user", saved_by_user);
                               });
            };
            // the metadata learns where the file went before the GUI hears of it
            if (const auto loader = weak_loader.lock())
                loader->record_local_path(_url, local_path, std::move(post));
            else
                post();
        };
        loader->download_file_sharing(_raise_priority ? 50 : 150, _contact, _url, _filename, build_packet_params(), _seq,
                                      std::move(handler));
    }

    void im::download_file_sharing_metainfo(int64_t _seq, const tools::filesharing_id& _fs_id)
    {
        async_handler<file_sharing_meta> handler;
        handler.on_result = [_seq, _fs_id, weak_loader = std::weak_ptr<async_loader>(get_async_loader())](
                                loader_errors _error, const transferred_data<file_sharing_meta>& _data)
        {
            const auto& meta = _data.additional_data;
            if (_error != loader_errors::success || !meta)
            {
                dl_post_to_gui("files/metainfo/error", _seq,
                               [&](coll_helper& _c)
                               {
                                   _c.set_value_as_string("file_id", _fs_id.file_id);
                                   _c.set_value_as_string("source_id", _fs_id.source_id);
                                   _c.set_value_as_int("error", static_cast<int32_t>(_error));
                               });
                return;
            }
            auto post = [_seq, _fs_id, meta](bool _local_intact)
            {
                dl_post_to_gui("files/metainfo/result", _seq,
                               [&](coll_helper& _c)
                               {
                                   _c.set_value_as_string("file_id", _fs_id.file_id);
                                   _c.set_value_as_string("source_id", _fs_id.source_id);
                                   _c.set_value_as_int64("file_size", meta->info.file_size);
                                   _c.set_value_as_bool("got_audio", meta->extra.video && meta->extra.video->has_audio);
                                   _c.set_value_as_int("duration", static_cast<int32_t>(meta->extra.get_duration()));
                                   _c.set_value_as_bool("recognize", meta->extra.ptt && meta->extra.ptt->is_recognized);
                                   _c.set_value_as_string("file_dlink", meta->info.dlink);
                                   _c.set_value_as_string("file_name_short", meta->info.file_name);
                                   _c.set_value_as_bool("trustRequired", meta->info.trust_required);
                                   _c.set_value_as_int("antivirus_check_mode", static_cast<int32_t>(meta->info.antivirus.mode));
                                   _c.set_value_as_int("antivirus_check_result", static_cast<int32_t>(meta->info.antivirus.result));
                                   _c.set_value_as_int("cloud_status", static_cast<int32_t>(meta->info.cloud_status));
                                   if (meta->local)
                                   {
                                       if (_local_intact)
                                           _c.set_value_as_string("local_path", meta->local->local_path);
                                       _c.set_value_as_int64("last_modified", static_cast<int64_t>(meta->local->last_modified));
                                   }
                               });
            };
            // a saved copy counts only while it is still the file that was downloaded
            const auto loader = weak_loader.lock();
            if (loader && meta->local && !meta->local->local_path.empty())
                loader->check_local_copy(_fs_id.file_id, std::move(post));
            else
                post(false);
        };
        get_async_loader()->download_file_sharing_metainfo(_fs_id, build_packet_params(), std::move(handler), _seq);
    }

    void im::download_image(int64_t _seq, const std::string& _uri, const std::string& _destination, bool _is_preview, int32_t, int32_t,
                            bool _ext_resource, bool _raise_priority)
    {
        const int32_t priority = _raise_priority ? 100 : 150;
        file_info_handler image;
        image.on_progress = [_seq](int64_t _total, int64_t _transferred, int32_t)
        {
            dl_post_to_gui("image/download/progress", _seq,
                           [&](coll_helper& _c)
                           {
                               _c.set_value_as_int64("bytes_total", _total);
                               _c.set_value_as_int64("bytes_transferred", _transferred);
                           });
        };
        image.on_result = [_seq, _uri, _is_preview](loader_errors _error, const transferred_data<downloaded_file_info>& _data)
        {
            dl_post_to_gui("image/download/result", _seq,
                           [&](coll_helper& _c)
                           {
                               _c.set_value_as_int("error", static_cast<int32_t>(_error));
                               _c.set_value_as_string("url", _uri);
                               if (_error == loader_errors::success && _data.additional_data)
                                   _c.set_value_as_string("local", utf8(_data.additional_data->local_path));
                               _c.set_value_as_bool("preview", _is_preview);
                           });
        };

        const auto loader = get_async_loader();
        if (!_is_preview)
        {
            loader->download_image(priority, _uri, _destination, build_packet_params(), _ext_resource, _ext_resource, std::move(image),
                                   _seq);
            return;
        }
        async_handler<preview_proxy::link_meta> meta;
        meta.on_result = [_seq](loader_errors _error, const transferred_data<preview_proxy::link_meta>& _data)
        {
            if (_error != loader_errors::success || !_data.additional_data)
                return;
            dl_post_to_gui("image/download/result/meta", _seq, [&](coll_helper& _c) { put_link_meta(_c, *_data.additional_data); });
        };
        loader->download_image_preview(priority, _uri, build_packet_params(), std::move(meta), std::move(image), _seq);
    }

    void im::download_link_metainfo(int64_t _seq, const std::string& _uri, int32_t, int32_t, bool _load_preview,
                                    const std::string& _log_str)
    {
        const auto loader = get_async_loader();
        async_handler<preview_proxy::link_meta> meta;
        meta.on_result = [weak = std::weak_ptr<async_loader>(loader), _seq, _load_preview,
                          params = build_packet_params()](loader_errors _error, const transferred_data<preview_proxy::link_meta>& _data)
        {
            const auto& m = _data.additional_data;
            const bool success = _error == loader_errors::success && m && m->get_status_code() == 0;
            dl_post_to_gui("link_metainfo/download/result/meta", _seq,
                           [&](coll_helper& _c)
                           {
                               _c.set_value_as_bool("success", success);
                               if (m)
                                   put_link_meta(_c, *m);
                           });
            const auto loader = weak.lock();
            if (!success || !_load_preview || !loader)
                return;
            const auto fetch = [&](const std::string& _url, std::string_view _message)
            {
                if (_url.empty())
                {
                    dl_post_to_gui(_message, _seq, [](coll_helper& _c) { _c.set_value_as_bool("success", false); });
                    return;
                }
                download_params<file_info_handler> p;
                p.priority = 150;
                p.url = _url;
                p.key = file_key::from_url(_url);
                p.file_name = cache_file_path(loader->get_content_dir(), file_key::from_url(_url), 1).wstring();
                p.params = params;
                p.id = _seq;
                p.move = true;
                p.handler.on_result =
                    [_seq, message = std::string(_message)](loader_errors _e, const transferred_data<downloaded_file_info>& _d)
                {
                    dl_post_to_gui(message, _seq,
                                   [&](coll_helper& _c)
                                   {
                                       _c.set_value_as_bool("success", _e == loader_errors::success);
                                       if (_e == loader_errors::success && _d.additional_data)
                                           _c.set_value_as_string("local", utf8(_d.additional_data->local_path));
                                   });
                };
                loader->download_file(std::move(p));
            };
            fetch(m->get_preview_uri(), "link_metainfo/download/result/image");
            fetch(m->get_favicon_uri(), "link_metainfo/download/result/favicon");
        };
        loader->download_link_metainfo(_uri, build_packet_params(), std::move(meta), _seq, _log_str);
    }

    void im::cancel_loader_task(const std::string& _url, std::optional<int64_t> _seq)
    {
        qInfo("Cancel file loader task url=%s", mask_aimsid(_url).c_str());
        get_async_loader()->cancel_task(file_key::from_url(_url), _seq);
    }

    void im::abort_file_sharing_download(const std::string& _url, std::optional<int64_t> _seq)
    {
        qInfo("Abort file sharing download url=%s", mask_aimsid(_url).c_str());
        get_async_loader()->abort_file_sharing_download(_url, _seq);
    }

    void im::on_contact_switched(const std::string& _contact)
    {
        if (async_loader_)
            async_loader_->contact_switched(_contact);
    }
} // namespace core::wim
