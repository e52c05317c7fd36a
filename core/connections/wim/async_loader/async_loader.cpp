#include "async_loader.h"
#include "loader_files.h"

#include <chrono>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <QtGlobal>

#include "common.shared/config/config.h"
#include "core/async_task.h"
#include "core/configuration/host_config.h"
#include "core/configuration/url_config.h"
#include "core/connections/wim/downloadable_file_chunks.h"
#include "core/core.h"
#include "core/features.h"
#include "core/http_request.h"
#include "core/tools/binary_stream.h"
#include "core/tools/file_utils.h"
#include "core/tools/file_output_stream.h"
#include "core/tools/filesharing_id.h"
#include "core/tools/zone_identifier.h"
#include "core/utils.h"

namespace core::wim
{
    namespace async_loader_detail
    {
        using loader_files::file_exists;
        using loader_files::mark_downloaded;
        using loader_files::move_over;
        using loader_files::remove_file;

        // Set on the loader's own workers: the last owner letting go there must not join the pool.
        thread_local bool in_loader_worker = false;

        std::string to_utf8(const std::wstring& _path)
        {
            return std::filesystem::path(_path).u8string();
        }

        // A fresh empty file "file<random>", made exclusively in the core's private temporary folder; empty on failure.
        std::wstring make_temp_file()
        {
            return tools::make_temp_file_name({}).toStdWString();
        }

        // The destination gets a copy, written beside it and renamed over it; the source stays.
        bool al_copy_over(const std::filesystem::path& _from, const std::filesystem::path& _to)
        {
            std::error_code ec;
            auto beside = _to;
            beside += ".part";
            if (!std::filesystem::copy_file(_from, beside, std::filesystem::copy_options::overwrite_existing, ec))
            {
                remove_file(beside);
                return false;
            }
            std::filesystem::rename(beside, _to, ec);
            if (ec)
                remove_file(beside);
            return !ec;
        }

        void al_create_parent(const std::filesystem::path& _path)
        {
            std::error_code ec;
            if (_path.has_parent_path())
                std::filesystem::create_directories(_path.parent_path(), ec);
        }

        const char* error_text(load_error_type _type)
        {
            switch (_type)
            {
            case load_error_type::network_error:
                return "network error";
            case load_error_type::load_failure:
                return "failed to load";
            case load_error_type::parse_failure:
                return "failed to parse meta";
            case load_error_type::no_preview:
                return "no preview in meta";
            case load_error_type::cancelled:
                return "cancelled";
            }
            return "unhandled error";
        }

        log_replace_functor aimsid_only_rules()
        {
            log_replace_functor rules;
            rules.add_url_marker("aimsid", aimsid_range_evaluator());
            return rules;
        }

        void add_webp_accept_header(http_request_simple& _request, std::string_view _url)
        {
            if ((_url.find("/preview/max/") != std::string_view::npos && features::webp_preview_accepted()) ||
                (_url.find("/preview/max/") == std::string_view::npos && _url.find("/get/") != std::string_view::npos &&
                 features::webp_original_accepted()))
            {
                _request.set_custom_header("Accept: */*, image/webp");
            }
        }

        template <typename T> void drop_local(T&) {}
        template <> void drop_local(file_sharing_meta& _meta)
        {
            _meta.local.reset();
        }

        bool usable_status(const file_sharing_meta& _meta, bool _stored)
        {
            const auto s = _meta.status;
            return s == 200 || s == 20000 || s == 20002 || (!_stored && s == 0);
        }

        bool usable_status(const preview_proxy::link_meta& _meta, bool)
        {
            return _meta.get_status_code() == 0;
        }

        // A fresh answer becomes the local copy as we parsed it, so nothing the service sent in a
        // "local" record ever points at a file of ours.
        template <typename T> void save_fresh_copy(const T&, const std::wstring&) {}
        template <> void save_fresh_copy(const file_sharing_meta& _meta, const std::wstring& _path)
        {
            if (!usable_status(_meta, true))
            {
                remove_file(_path);
                return;
            }
            const auto text = _meta.to_json();
            loader_files::write_whole(std::filesystem::path(_path), text);
        }
    } // namespace async_loader_detail

    using namespace async_loader_detail;

    std::string sign_url(const std::string& _url, const wim_packet_params& _params)
    {
        // only the exact files host, over https, gets the session id
        const auto preview = urls::get_url(urls::url_type::files_preview, 0);
        if (preview.empty())
            return _url;
        const auto prefix = "https://" + preview;
        if (_url.compare(0, prefix.size(), prefix) != 0)
            return _url;
        if (_url.size() > prefix.size() && _url[prefix.size()] != '/' && _url[prefix.size()] != '?')
            return _url;
        return _url + (_url.find('?') == std::string::npos ? "/?" : "&") + "aimsid=" + _params.aimsid;
    }

    std::string get_normalized_url(std::string_view _url)
    {
        if (_url.find("/preview/max/") != std::string_view::npos)
            return "filesDirectDownloadPreview";
        if (_url.find("/get/") != std::string_view::npos)
            return "filesDownload";
        if (_url.find("/getinfo") != std::string_view::npos)
            return "filesDownloadMetadata";
        return "filesDownloadSnippetMetadata";
    }

    std::string format_load_error(std::string_view _context, std::string_view _url, load_error_type _type, bool _full_log)
    {
        std::string text;
        if (_full_log)
        {
            text = aimsid_only_rules()(_url);
        }
        else
        {
            auto rules = make_default_log_rules();
            rules.add_message_markers();
            text = rules(_url);
        }
        text += '\n';
        text += _context;
        text += ' ';
        text += error_text(_type);
        text += '\n';
        if (_full_log)
            text += "url: " + (_url.empty() ? std::string("INVALID OR EMPTY URL") : std::string(_url)) + '\n';
        else if (_url.empty())
            text += "url: INVALID OR EMPTY URL\n";
        return text;
    }

    void log_error(std::string_view _context, std::string_view _url, load_error_type _type, bool _full_log)
    {
        qCritical("%s", format_load_error(_context, _url, _type, _full_log).c_str());
    }

    async_loader::async_loader(std::wstring _content_dir)
        : content_dir_(std::move(_content_dir)), cancelled_(std::make_shared<cancelled_tasks>()),
          async_tasks_(std::make_shared<async_executer>("al async tasks", 3)),
          file_save_(std::make_unique<async_executer>("al file save", 1))
    {
    }

    async_loader::~async_loader()
    {
        if (!in_loader_worker)
            return;
        // Let go on one of our own workers: the pools are joined elsewhere.
        std::thread(
            [a = std::move(async_tasks_), f = std::move(file_save_)]() mutable
            {
                a.reset();
                f.reset();
            })
            .detach();
    }

    void async_loader::post_async(std::function<void()> _work)
    {
        tools::task t;
        t.work = [w = std::move(_work)]
        {
            in_loader_worker = true;
            w();
        };
        t.name = "al async task";
        async_tasks_->push_back(std::move(t));
    }

    void async_loader::post_file_save(std::function<void()> _work)
    {
        tools::task t;
        t.work = [w = std::move(_work)]
        {
            in_loader_worker = true;
            w();
        };
        t.name = "al file save";
        file_save_->push_back(std::move(t));
    }

    void async_loader::suspend_task(suspended_task _task)
    {
        std::lock_guard lock(suspended_mutex_);
        suspended_.push_back(std::move(_task));
    }

    size_t async_loader::suspended_count() const
    {
        std::lock_guard lock(suspended_mutex_);
        return suspended_.size();
    }

    void async_loader::resume_suspended_tasks(const wim_packet_params& _params)
    {
        std::deque<suspended_task> tasks;
        {
            std::lock_guard lock(suspended_mutex_);
            tasks.swap(suspended_);
        }
        // a task may queue itself again; it then waits for the next resume
        for (auto& task : tasks)
            task(_params);
    }

    std::wstring async_loader::get_meta_path(const file_key& _key) const
    {
        return cache_file_path(content_dir_, _key, 2).wstring();
    }

    std::string async_loader::get_path_in_cache(const std::string& _url) const
    {
        return cache_file_path(content_dir_, file_key::from_url(_url), 3).u8string();
    }

    void async_loader::cancel_task(const file_key& _key, std::optional<int64_t> _id)
    {
        if (_id)
            cancelled_->add(_key.text(), *_id);
    }

    void async_loader::set_download_dir(std::wstring _dir)
    {
        download_dir_ = std::move(_dir);
    }

    void async_loader::download(download_params<async_handler<void>> _p)
    {
        _p.url = sign_url(_p.url, _p.params);
        const auto masked = mask_aimsid(_p.url);
        qDebug("download: url = <%s>, handler = <%s>", masked.c_str(), _p.handler.to_string().c_str());
        qInfo("download: url=%s", masked.c_str());

        if (_p.log_params.masking.empty())
            _p.log_params.masking = make_default_log_rules();

        const auto& session_stop = _p.params.stop_handler;
        auto stop = [session_stop, cancelled = cancelled_, key = _p.key.text(), id = _p.id]
        { return (session_stop && session_stop()) || cancelled->contains(key, id); };
        http_request_simple::progress_function progress;
        if (_p.handler.on_progress)
            progress = [h = _p.handler](int64_t _total, int64_t _now, int32_t _percent) { post_progress(h, _total, _now, _percent); };

        auto request = std::make_shared<http_request_simple>(utils::get_user_agent(_p.params.aimid), _p.priority, std::move(stop),
                                                             std::move(progress));
        request->set_url(_p.url);
        add_webp_accept_header(*request, _p.url);
        request->set_need_log(_p.params.full_log || _p.log_params.need_log);
        request->set_write_data_log(_p.params.full_log);
        request->set_keep_alive();
        request->set_id(_p.id);
        if (_p.params.full_log)
            request->set_replace_log_function([rules = aimsid_only_rules()](tools::binary_stream& _s) { rules(_s); });
        else if (_p.log_params.need_log)
            request->set_replace_log_function([rules = _p.log_params.masking](tools::binary_stream& _s) { rules(_s); });
        request->set_normalized_url(_p.normalized_url.empty() ? get_normalized_url(_p.url) : _p.normalized_url);
        if (_p.last_modified != 0)
            request->set_if_modified_since(_p.last_modified - _p.params.timeoffset);

        const auto tmp = make_temp_file();
        std::ofstream file;
        if (!tmp.empty())
            file.open(std::filesystem::path(tmp), std::ios::binary | std::ios::trunc);
        if (tmp.empty() || !file.good())
        {
            qWarning("download: output file not good");
            if (!tmp.empty())
                remove_file(tmp);
            post_result(_p.handler, loader_errors::write_to_file);
            return;
        }
        request->set_output_stream(std::make_shared<tools::file_output_stream>(std::move(file)));
        request->set_gzip(true);

        post_async(
            [weak = weak_from_this(), request, p = std::move(_p), tmp]() mutable
            {
                const auto start = std::chrono::steady_clock::now();
                request->get_async(
                    [weak, request, p = std::move(p), tmp, start](curl_easy::completion_code _code)
                    {
                        const auto self = weak.lock();
                        if (!self)
                        {
                            remove_file(tmp);
                            return;
                        }
                        self->cancelled_->remove(p.key.text(), p.id);

                        const auto status = request->get_response_code();
                        const auto masked_url = p.log_params.masking(p.url);
                        const auto ms =
                            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count() /
                            1000000;
                        std::string line = "async request result:" + std::to_string(status) +
                                           (_code == curl_easy::completion_code::success ? " (success)" : " (error)") + "; " +
                                           (masked_url.empty() ? std::string("INVALID OR EMPTY URL") : masked_url) + "; ";
                        if (!p.log_params.log_text.empty())
                            line += p.log_params.log_text + "; ";
                        line += "completed in " + std::to_string(ms) + " ms";
                        qInfo("%s", line.c_str());
                        qDebug("download; url      = <%s>; handler  = <%s>; success  = <%s>; response = <%d>", mask_aimsid(p.url).c_str(),
                               p.handler.to_string().c_str(), _code == curl_easy::completion_code::success ? "yes" : "no", status);
                        if (const auto& out = request->get_output_stream())
                            out->flush();

                        self->post_file_save(
                            [weak, request, p, tmp, _code, status]
                            {
                                const auto loader = weak.lock();
                                if (!loader)
                                {
                                    remove_file(tmp);
                                    return;
                                }
                                const std::filesystem::path destination(p.file_name);
                                if (_code != curl_easy::completion_code::success)
                                {
                                    remove_file(tmp);
                                    if (_code == curl_easy::completion_code::cancelled)
                                    {
                                        log_error("async_loader download", p.url, load_error_type::cancelled, p.params.full_log);
                                        post_result(p.handler, loader_errors::cancelled);
                                        return;
                                    }
                                    log_error("async_loader download", p.url, load_error_type::network_error, p.params.full_log);
                                    post_result(p.handler, loader_errors::network_error);
                                    if (_code == curl_easy::completion_code::resolve_failed)
                                        config::hosts::switch_to_ip_mode(p.url, static_cast<int32_t>(_code));
                                    else
                                        config::hosts::switch_to_dns_mode(p.url, static_cast<int32_t>(_code));
                                    return;
                                }

                                if (status != 200)
                                {
                                    // only a whole answer replaces what is there
                                    remove_file(tmp);
                                    if (status == 425)
                                    {
                                        qWarning("async_loader download: it's been delayed by the server and going to be repeated");
                                        post_result(p.handler, loader_errors::suspended, transferred_data<void>(status, nullptr, nullptr));
                                    }
                                    else
                                    {
                                        qCritical("async_loader download: incorrect response");
                                        post_result(p.handler, loader_errors::http_error, transferred_data<void>(status, nullptr, nullptr));
                                    }
                                    return;
                                }

                                al_create_parent(destination);
                                const bool placed = p.move ? move_over(tmp, destination) : al_copy_over(tmp, destination);
                                if (!placed)
                                {
                                    qWarning("async_loader download: error during managing temporary file");
                                    remove_file(tmp);
                                    post_result(p.handler, loader_errors::move_file_error);
                                    return;
                                }
                                mark_downloaded(destination, p.url);
                                auto info = std::make_shared<downloaded_file_info>(p.url, p.move ? p.file_name : tmp);
                                post_result(p.handler, loader_errors::success,
                                            transferred_data<void>(status, request->get_header(), std::static_pointer_cast<void>(info)));
                            });
                    });
            });
    }

    void async_loader::download_file(download_params<file_info_handler> _params)
    {
        qDebug("download_file\nurl      = <%s>\nfile     = <%s>\nhandler  = <%s>\n", mask_aimsid(_params.url).c_str(),
               to_utf8(_params.file_name).c_str(), _params.handler.to_string().c_str());
        cancelled_->remove(_params.key.text());

        post_async(
            [weak = weak_from_this(), p = std::move(_params)]() mutable
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                if (self->cancelled_->remove(p.key.text(), p.id))
                {
                    post_result(
                        p.handler, loader_errors::cancelled,
                        transferred_data<downloaded_file_info>(0, nullptr, std::make_shared<downloaded_file_info>(p.url, std::wstring())));
                    return;
                }
                if (p.last_modified == 0 && file_exists(p.file_name))
                {
                    post_result(
                        p.handler, loader_errors::success,
                        transferred_data<downloaded_file_info>(0, nullptr, std::make_shared<downloaded_file_info>(p.url, p.file_name)));
                    return;
                }

                download_params<async_handler<void>> d;
                d.priority = p.priority;
                d.url = p.url;
                d.key = p.key;
                d.normalized_url = p.normalized_url;
                d.file_name = p.file_name;
                d.params = p.params;
                d.last_modified = p.last_modified;
                d.id = p.id;
                d.log_params = p.log_params;
                d.move = p.move;
                d.handler.on_progress = p.handler.on_progress;
                d.handler.on_result =
                    [weak, caller = p.handler, url = p.url, file = p.file_name](loader_errors _error, const transferred_data<void>& _data)
                {
                    qDebug("download_file\nurl      = <%s>\nfile     = <%s>\nhandler  = <%s>\nresult   = <%d>\nresponse = <%d>\n",
                           mask_aimsid(url).c_str(), to_utf8(file).c_str(), caller.to_string().c_str(), static_cast<int>(_error),
                           _data.response_code);
                    transferred_data<downloaded_file_info> result(_data.response_code, _data.header,
                                                                  std::make_shared<downloaded_file_info>(url, file));
                    if (_error == loader_errors::success && weak.expired())
                        _error = loader_errors::write_to_file;
                    if (caller.on_result)
                        caller.on_result(_error, result);
                };
                self->download(std::move(d));
            });
    }

    template <typename T>
    bool async_loader::load_from_local(const async_handler<T>& _handler, std::unique_ptr<T> (*_parse)(char*), const std::wstring& _path,
                                       bool _stored, std::shared_ptr<T>* _parsed)
    {
        tools::binary_stream stream;
        if (!stream.load_from_file(std::filesystem::path(_path)))
            return false;
        const auto bytes = stream.read_available();
        if (bytes.empty())
            return false;
        std::vector<char> buffer(bytes.begin(), bytes.end());
        buffer.push_back('\0');
        std::shared_ptr<T> record = _parse(buffer.data());
        if (!record)
        {
            if (_stored)
                remove_file(_path);
            return false;
        }
        const auto status = record->get_status_code();
        if (status == 1000 || status == 20001)
        {
            qWarning("Download metainfo's been delayed by the server. It's going to be repeated");
            remove_file(_path);
            post_result(_handler, loader_errors::suspended);
            return true;
        }
        if (!usable_status(*record, _stored))
        {
            if (_stored)
            {
                // a stored refusal or an unreadable copy is asked for again
                remove_file(_path);
                return false;
            }
            qWarning("Incorrect status code in downloaded metainfo %lld", static_cast<long long>(status));
            post_result(_handler, loader_errors::http_client_error);
            return true;
        }
        if (!_stored)
            drop_local(*record);
        if (_parsed)
            *_parsed = record;
        post_result(_handler, loader_errors::success, transferred_data<T>(0, nullptr, record));
        return true;
    }

    template <typename T>
    void async_loader::download_metainfo(const file_key& _key, const std::string& _url, std::unique_ptr<T> (*_parse)(char*),
                                         const wim_packet_params& _params, async_handler<T> _handler, int64_t _id,
                                         std::string _normalized_url, async_loader_log_params _log_params)
    {
        const auto masked = mask_aimsid(_url);
        qDebug("download_metainfo: url = <%s> signed = <%s> handler = <%s>", _key.text().c_str(), masked.c_str(),
               _handler.to_string().c_str());
        qInfo("download_metainfo: fsid=%s url=%s", _key.text().c_str(), masked.c_str());
        const auto path = get_meta_path(_key);

        post_file_save(
            [weak = weak_from_this(), key = _key, url = _url, _parse, params = _params, handler = std::move(_handler), _id,
             normalized = std::move(_normalized_url), log_params = std::move(_log_params), path]() mutable
            {
                if (load_from_local(handler, _parse, path, true))
                    return;
                post_to_core(
                    [weak, key = std::move(key), url = std::move(url), _parse, params = std::move(params), handler = std::move(handler),
                     _id, normalized = std::move(normalized), log_params = std::move(log_params), path]() mutable
                    {
                        const auto self = weak.lock();
                        if (!self)
                            return;
                        download_params<async_handler<void>> d;
                        d.priority = 50;
                        d.url = url;
                        d.key = key;
                        d.normalized_url = normalized;
                        d.file_name = path;
                        d.params = params;
                        d.id = _id;
                        d.log_params = log_params;
                        d.move = false;
                        d.handler.on_progress = handler.on_progress;
                        d.handler.on_result = [weak, key, url, _parse, handler, _id, log_params, path,
                                               full_log = params.full_log](loader_errors _error, const transferred_data<void>& _data)
                        {
                            const auto loader = weak.lock();
                            if (!loader)
                                return;
                            qDebug("download_metainfo url = <%s> handler = <%s> result = <%d> response = <%d>", key.text().c_str(),
                                   handler.to_string().c_str(), static_cast<int>(_error), _data.response_code);
                            if (_error == loader_errors::network_error)
                            {
                                log_error("download_metainfo", key.text(), load_error_type::network_error, full_log);
                                loader->suspend_task(
                                    [weak, key, url, _parse, handler, _id, log_params](const wim_packet_params& _fresh)
                                    {
                                        if (const auto l = weak.lock())
                                            l->download_metainfo(key, url, _parse, _fresh, handler, _id, std::string(), log_params);
                                    });
                                return;
                            }
                            if (_error != loader_errors::success)
                            {
                                log_error("download_metainfo", key.text(), load_error_type::load_failure, full_log);
                                post_result(handler, _error);
                                return;
                            }
                            std::wstring reported;
                            if (const auto info = std::static_pointer_cast<downloaded_file_info>(_data.additional_data); info)
                                reported = info->local_path;
                            loader->post_file_save(
                                [handler, _parse, path, reported, key, full_log]
                                {
                                    const auto& file = reported.empty() ? path : reported;
                                    std::shared_ptr<T> record;
                                    if (!load_from_local(handler, _parse, file, false, &record))
                                    {
                                        log_error("download_metainfo", key.text(), load_error_type::parse_failure, full_log);
                                        post_result(handler, loader_errors::parse_meta_error);
                                        return;
                                    }
                                    if (!reported.empty() && file_exists(reported))
                                    {
                                        // the answer as we read it becomes the cached copy; parsed once, so logged once
                                        if (record)
                                            save_fresh_copy(*record, path);
                                        else
                                            remove_file(path);
                                        remove_file(reported);
                                    }
                                    else
                                    {
                                        remove_file(path);
                                    }
                                });
                        };
                        self->download(std::move(d));
                    });
            });
    }

    template void async_loader::download_metainfo<file_sharing_meta>(const file_key&, const std::string&,
                                                                     std::unique_ptr<file_sharing_meta> (*)(char*),
                                                                     const wim_packet_params&, async_handler<file_sharing_meta>, int64_t,
                                                                     std::string, async_loader_log_params);
    template void async_loader::download_metainfo<preview_proxy::link_meta>(const file_key&, const std::string&,
                                                                            std::unique_ptr<preview_proxy::link_meta> (*)(char*),
                                                                            const wim_packet_params&,
                                                                            async_handler<preview_proxy::link_meta>, int64_t, std::string,
                                                                            async_loader_log_params);

    void async_loader::download_file_sharing_metainfo(const tools::filesharing_id& _id, const wim_packet_params& _params,
                                                      async_handler<file_sharing_meta> _handler, int64_t _request_id)
    {
        auto url = urls::get_url(urls::url_type::files_info, 1) + _id.file_id + "/?f=json&ptt_text=1&aimsid=" + _params.aimsid;
        if (!_id.source_id.empty())
            url += "&source=" + _id.source_id;
        if (features::webp_original_accepted())
            url += "&support_webp=1";
        download_metainfo<file_sharing_meta>(file_key::from_filesharing_id(_id.to_string()), url, &file_sharing_meta::parse_json, _params,
                                             std::move(_handler), _request_id, "filesDownloadMetadata", make_log_params(_id));
    }

    void async_loader::download_image(int32_t _priority, const std::string& _url, const wim_packet_params& _params, bool _use_proxy,
                                      bool _external, file_info_handler _handler, int64_t _id)
    {
        download_image(_priority, _url, std::string(), _params, _use_proxy, _external, std::move(_handler), _id);
    }

    void async_loader::download_image(int32_t _priority, const std::string& _url, const std::string& _file_name,
                                      const wim_packet_params& _params, bool _use_proxy, bool _external, file_info_handler _handler,
                                      int64_t _id)
    {
        const std::wstring destination =
            _file_name.empty() ? std::filesystem::u8path(get_path_in_cache(_url)).wstring() : std::filesystem::u8path(_file_name).wstring();
        qDebug("download_image\nurl      = <%s>\nfile     = <%s>\nuse_proxy= <%s>\nhandler  = <%s>\n", mask_aimsid(_url).c_str(),
               to_utf8(destination).c_str(), _use_proxy ? "yes" : "no", _handler.to_string().c_str());

        download_params<file_info_handler> p;
        p.priority = _priority;
        if (_use_proxy)
        {
            p.url = preview_proxy::make_proxy_url(preview_proxy::get_url_content_base_url(),
                                                  preview_proxy::format_get_url_content_params(_url), _params);
            p.normalized_url = "filesDownloadSnippet";
        }
        else
        {
            p.url = _url;
        }
        p.key = file_key::from_url(_url);
        p.file_name = destination;
        p.params = _params;
        p.id = _id;
        p.move = true;
        p.handler.on_progress = _handler.on_progress;
        p.handler.on_result = [weak = weak_from_this(), _priority, _url, _file_name, _use_proxy, _external, _handler, _id,
                               destination](loader_errors _error, const transferred_data<downloaded_file_info>& _data)
        {
            qDebug("download_image\nurl      = <%s>\nfile     = <%s>\nuse_proxy= <%s>\nhandler  = <%s>\nresult   = <%d>\nresponse = <%d>\n",
                   mask_aimsid(_url).c_str(), to_utf8(destination).c_str(), _use_proxy ? "yes" : "no", _handler.to_string().c_str(),
                   static_cast<int>(_error), _data.response_code);
            if (_error == loader_errors::network_error)
            {
                if (const auto self = weak.lock())
                {
                    self->suspend_task(
                        [weak, _priority, _url, _file_name, _use_proxy, _external, _handler, _id](const wim_packet_params& _fresh)
                        {
                            if (const auto l = weak.lock())
                                l->download_image(_priority, _url, _file_name, _fresh, _use_proxy, _external, _handler, _id);
                        });
                }
                return;
            }
            if (_handler.on_result)
                _handler.on_result(_error, _data);
        };
        download_file(std::move(p));
    }

    void async_loader::download_link_metainfo(const std::string& _url, const wim_packet_params& _params,
                                              async_handler<preview_proxy::link_meta> _handler, int64_t _id, std::string _log_text)
    {
        using namespace preview_proxy;
        const auto url = make_proxy_url(get_preview_base_url(),
                                        format_get_preview_params(_url, std::nullopt, std::nullopt, false, favicon_size::small), _params);
        async_loader_log_params log;
        log.log_text = std::move(_log_text);
        log.need_log = true;
        log.masking.add_url_marker("a");
        log.masking.add_url_marker("url");
        log.masking.add_url_marker("aimsid", aimsid_range_evaluator());
        for (const auto name : {"url", "amp_url", "preview_url", "redirect_url", "title", "snippet", "value", "format"})
            log.masking.add_json_marker(name);
        download_metainfo<link_meta>(file_key::from_url(_url), url, &parse_json, _params, std::move(_handler), _id,
                                     "filesDownloadSnippetMetadata", std::move(log));
    }

    void async_loader::download_image_preview(int32_t _priority, const std::string& _url, const wim_packet_params& _params,
                                              async_handler<preview_proxy::link_meta> _meta_handler, file_info_handler _preview_handler,
                                              int64_t _id)
    {
        qDebug("download_image_preview\nurl      = <%s>\nmhandler = <%s>\nphandler = <%s>\n", mask_aimsid(_url).c_str(),
               _meta_handler.to_string().c_str(), _preview_handler.to_string().c_str());

        async_handler<preview_proxy::link_meta> handler;
        handler.on_result = [weak = weak_from_this(), _priority, _url, _params, _meta_handler, _preview_handler,
                             _id](loader_errors _error, const transferred_data<preview_proxy::link_meta>& _data)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            qDebug("download_metainfo\nurl      = <%s>\nmhandler = <%s>\nphandler = <%s>\nresult   = <%d>\nresponse = <%d>\n",
                   mask_aimsid(_url).c_str(), _meta_handler.to_string().c_str(), _preview_handler.to_string().c_str(),
                   static_cast<int>(_error), _data.response_code);
            transferred_data<downloaded_file_info> preview_error(_data.response_code, _data.header,
                                                                 std::make_shared<downloaded_file_info>(_url, std::wstring()));
            if (_error == loader_errors::network_error)
            {
                log_error("download_image_preview", _url, load_error_type::network_error, _params.full_log);
                self->suspend_task(
                    [weak, _priority, _url, _meta_handler, _preview_handler, _id](const wim_packet_params& _fresh)
                    {
                        if (const auto l = weak.lock())
                            l->download_image_preview(_priority, _url, _fresh, _meta_handler, _preview_handler, _id);
                    });
                return;
            }
            if (_error != loader_errors::success)
            {
                log_error("download_image_preview", _url, load_error_type::load_failure, _params.full_log);
                if (_meta_handler.on_result)
                    _meta_handler.on_result(_error, _data);
                if (_preview_handler.on_result)
                    _preview_handler.on_result(_error, preview_error);
                return;
            }
            if (_meta_handler.on_result)
                _meta_handler.on_result(loader_errors::success, _data);
            const auto& meta = _data.additional_data;
            if (!meta || !meta->has_preview_uri())
            {
                log_error("download_image_preview", _url, load_error_type::no_preview, _params.full_log);
                if (_preview_handler.on_result)
                    _preview_handler.on_result(loader_errors::no_preview, preview_error);
                return;
            }
            download_params<file_info_handler> p;
            p.priority = _priority;
            p.url = meta->get_preview_uri();
            p.key = file_key::from_url(_url);
            p.file_name = cache_file_path(self->content_dir_, file_key::from_url(p.url), 1).wstring();
            p.params = _params;
            p.id = _id;
            p.move = true;
            p.handler = _preview_handler;
            self->download_file(std::move(p));
        };
        download_link_metainfo(_url, _params, std::move(handler), _id);
    }
} // namespace core::wim
