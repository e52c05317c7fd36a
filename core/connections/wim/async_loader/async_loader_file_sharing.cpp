// Shared files: one ranged transfer per URL, resumed from its ".tmp", joined by every requester.

#include <fstream>
#include <system_error>

#include <sys/xattr.h>

#include <openssl/evp.h>

#include <QtGlobal>

#include "async_loader.h"
#include "loader_files.h"
#include "core/configuration/host_config.h"
#include "core/features.h"
#include "core/core.h"
#include "core/http_request.h"
#include "core/connections/wim/downloadable_file_chunks.h"
#include "core/tools/file_output_stream.h"
#include "core/tools/file_sharing_uri.h"
#include "core/tools/filesharing_id.h"
#include "core/tools/zone_identifier.h"
#include "common.shared/config/config.h"
#include "core/utils.h"

namespace core::wim
{
    namespace file_sharing_detail
    {
        using loader_files::mark_downloaded;
        using loader_files::move_over;
        using loader_files::remove_file;

        constexpr int64_t range_size = 524288;
        // Which file a ".tmp" belongs to: a partial file of another file id is never resumed.
        constexpr const char* tmp_owner_attribute = "user.palvex.file_id";

        int64_t fs_file_size_of(const std::filesystem::path& _path)
        {
            std::error_code ec;
            const auto size = std::filesystem::file_size(_path, ec);
            return ec ? -1 : static_cast<int64_t>(size);
        }

        int64_t fs_mtime_of(const std::filesystem::path& _path)
        {
            std::error_code ec;
            const auto time = std::filesystem::last_write_time(_path, ec);
            if (ec)
                return -1;
            const auto system = std::chrono::time_point_cast<std::chrono::seconds>(time - std::filesystem::file_time_type::clock::now() +
                                                                                   std::chrono::system_clock::now());
            return system.time_since_epoch().count();
        }

        bool is_intact_local_copy(const file_sharing_meta& _meta)
        {
            if (!_meta.local || _meta.local->local_path.empty())
                return false;
            const auto path = std::filesystem::u8path(_meta.local->local_path);
            return fs_file_size_of(path) == _meta.info.file_size && fs_mtime_of(path) == static_cast<int64_t>(_meta.local->last_modified);
        }

        std::string tmp_owner(const std::filesystem::path& _tmp)
        {
            char value[256];
            const auto size = ::getxattr(_tmp.c_str(), tmp_owner_attribute, value, sizeof(value));
            return size > 0 ? std::string(value, static_cast<size_t>(size)) : std::string();
        }

        void set_tmp_owner(const std::filesystem::path& _tmp, const std::string& _file_id)
        {
            ::setxattr(_tmp.c_str(), tmp_owner_attribute, _file_id.data(), _file_id.size(), 0);
        }

        void fs_cut_to(const std::filesystem::path& _path, int64_t _size)
        {
            std::error_code ec;
            std::filesystem::resize_file(_path, static_cast<std::uintmax_t>(std::max<int64_t>(_size, 0)), ec);
        }

        // Leaves only what follows the first _count bytes, through a copy renamed over the file.
        bool fs_drop_head(const std::filesystem::path& _path, int64_t _count)
        {
            if (fs_file_size_of(_path) <= _count)
            {
                fs_cut_to(_path, 0);
                return true;
            }
            auto cut = _path;
            cut += ".cut";
            {
                std::ifstream in(_path, std::ios::binary);
                std::ofstream out(cut, std::ios::binary | std::ios::trunc);
                if (!in || !out)
                    return false;
                in.seekg(_count);
                out << in.rdbuf();
                if (!out.good())
                {
                    out.close();
                    remove_file(cut);
                    return false;
                }
            }
            std::error_code ec;
            std::filesystem::rename(cut, _path, ec);
            if (ec)
                remove_file(cut);
            return !ec;
        }

        // Lower-case hex MD5 of a file; empty when it cannot be read.
        std::string md5_of_file(const std::filesystem::path& _path)
        {
            std::ifstream in(_path, std::ios::binary);
            if (!in)
                return {};
            std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
            if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
                return {};
            std::vector<char> buffer(1 << 16);
            while (in)
            {
                in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                if (in.gcount() > 0)
                    EVP_DigestUpdate(ctx.get(), buffer.data(), static_cast<size_t>(in.gcount()));
            }
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
                return {};
            static constexpr char hex[] = "0123456789abcdef";
            std::string out;
            for (unsigned int i = 0; i < length; ++i)
            {
                out += hex[digest[i] >> 4];
                out += hex[digest[i] & 0xf];
            }
            return out;
        }

        // A checksum we can compare: 32 hex digits.
        std::string normalized_md5(std::string _md5)
        {
            if (_md5.size() != 32)
                return {};
            for (auto& c : _md5)
            {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (!std::isxdigit(static_cast<unsigned char>(c)))
                    return {};
            }
            return _md5;
        }

        // What the finished ".tmp" becomes: checked against the service's checksum, then renamed over
        // the destination.
        loader_errors place_finished_file(const downloadable_file_chunks& _chunks, const std::string& _md5)
        {
            if (const auto expected = normalized_md5(_md5); !expected.empty() && md5_of_file(_chunks.tmp_file) != expected)
            {
                qCritical("download_file_sharing: checksum mismatch");
                remove_file(_chunks.tmp_file);
                return loader_errors::network_error;
            }
            if (!move_over(_chunks.tmp_file, _chunks.file))
            {
                qCritical("download_file_sharing: file moving error");
                return loader_errors::move_file_error;
            }
            mark_downloaded(_chunks.file, _chunks.source);
            return loader_errors::success;
        }
    } // namespace file_sharing_detail

    using namespace file_sharing_detail;

    std::string safe_file_name(std::string_view _name)
    {
        const auto slash = _name.find_last_of("/\\");
        if (slash != std::string_view::npos)
            _name.remove_prefix(slash + 1);
        if (_name.empty() || _name.find('\0') != std::string_view::npos || _name.find_first_not_of('.') == std::string_view::npos)
            return {};
        return std::string(_name);
    }

    std::wstring get_free_file_name(const std::wstring& _path)
    {
        std::error_code ec;
        const auto path = std::filesystem::absolute(std::filesystem::path(_path), ec);
        if (!std::filesystem::exists(path, ec))
            return path.wstring();
        const auto folder = path.parent_path().wstring();
        const auto name = path.filename().wstring();
        const auto dot = name.find(L'.');
        const auto base = name.substr(0, dot);
        const auto suffix = dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
        for (int64_t n = 1;; ++n)
        {
            const auto candidate = folder + L"/" + base + L" (" + std::to_wstring(n) + L")." + suffix;
            if (!std::filesystem::exists(candidate, ec))
                return candidate;
        }
    }

    bool async_loader::join_file_sharing(const std::string& _url, int32_t _priority, int64_t _id, const file_info_handler& _handler)
    {
        std::lock_guard lock(in_progress_mutex_);
        const auto it = in_progress_.find(_url);
        if (it == in_progress_.end())
            return false;
        auto& chunks = *it->second;
        {
            std::lock_guard record_lock(chunks.lock);
            chunks.handlers.push_back(_handler);
            chunks.ids.push_back(_id);
        }
        if (_priority < chunks.priority)
        {
            chunks.priority = _priority;
            chunks.initial_priority = _priority;
        }
        return true;
    }

    void async_loader::download_file_sharing(int32_t _priority, const std::string& _contact, const std::string& _url,
                                             const std::string& _file_name, const wim_packet_params& _params, int64_t _id,
                                             file_info_handler _handler)
    {
        qInfo("download_file_sharing: priority=%d contact=%s name=%s url=%s", _priority, _contact.c_str(), _file_name.c_str(),
              mask_file_ids(QString::fromStdString(mask_aimsid(_url))).toStdString().c_str());
        if (join_file_sharing(_url, _priority, _id, _handler))
            return;

        const auto file_id = tools::file_id_from_uri(_url).value_or(std::string());
        const auto meta_path = get_meta_path(file_key::from_filesharing_id(file_id));
        post_file_save(
            [weak = weak_from_this(), meta_path, file_name = _file_name, _priority, _contact, _url, _params, _id, _handler,
             file_id]() mutable
            {
                // a stored copy is kept only while the file it describes is still intact
                bool trusted = false;
                if (const auto meta = file_sharing_meta::parse_json_file(meta_path); meta && is_intact_local_copy(*meta))
                {
                    trusted = !meta->info.dlink.empty();
                    if (file_name.empty())
                        file_name = meta->local->local_path;
                }
                if (!trusted)
                    remove_file(meta_path);

                post_to_core(
                    [weak, file_name, _priority, _contact, _url, _params, _id, _handler, file_id]
                    {
                        const auto self = weak.lock();
                        if (!self)
                            return;
                        async_handler<file_sharing_meta> meta_handler;
                        meta_handler.on_result = [weak, file_name, _priority, _contact, _url, _params, _id,
                                                  _handler](loader_errors _error, const transferred_data<file_sharing_meta>& _data)
                        {
                            if (const auto l = weak.lock())
                                l->file_sharing_metainfo_result(_priority, _contact, _url, file_name, _params, _id, _handler, _error,
                                                                _data);
                        };
                        self->download_file_sharing_metainfo(tools::filesharing_id(file_id, {}), _params, std::move(meta_handler), -1);
                    });
            });
    }

    void async_loader::file_sharing_metainfo_result(int32_t _priority, const std::string& _contact, const std::string& _url,
                                                    const std::string& _file_name, const wim_packet_params& _params, int64_t _id,
                                                    const file_info_handler& _handler, loader_errors _error,
                                                    const transferred_data<file_sharing_meta>& _data)
    {
        if (_error == loader_errors::suspended)
        {
            post_result(_handler, loader_errors::suspended, transferred_data<downloaded_file_info>());
            return;
        }
        if (_error == loader_errors::network_error)
        {
            suspend_task(
                [weak = weak_from_this(), _priority, _contact, _url, _file_name, _id, _handler](const wim_packet_params& _fresh)
                {
                    if (const auto l = weak.lock())
                        l->download_file_sharing(_priority, _contact, _url, _file_name, _fresh, _id, _handler);
                });
            return;
        }
        const auto meta = _data.additional_data;
        if (_error != loader_errors::success || !meta)
        {
            post_result(_handler, loader_errors::network_error, transferred_data<downloaded_file_info>());
            return;
        }

        utils::cleanup_cache(std::filesystem::path(content_dir_));

        if (!_file_name.empty() && is_intact_local_copy(*meta))
        {
            post_file_save(
                [local = meta->local->local_path, _file_name, _url, _handler]
                {
                    if (local != _file_name)
                    {
                        std::error_code ec;
                        std::filesystem::copy_file(std::filesystem::u8path(local), std::filesystem::u8path(_file_name),
                                                   std::filesystem::copy_options::overwrite_existing, ec);
                    }
                    post_result(
                        _handler, loader_errors::success,
                        transferred_data<downloaded_file_info>(
                            0, nullptr, std::make_shared<downloaded_file_info>(_url, std::filesystem::u8path(_file_name).wstring())));
                });
            return;
        }

        const auto file_id = tools::file_id_from_uri(_url).value_or(std::string());
        int32_t type = 1;
        int32_t subtype = 0;
        if (!tools::content_type_from_uri(_url, type, subtype))
            type = 1;

        std::filesystem::path target;
        bool unique_name = false;
        if (!_file_name.empty())
        {
            target = std::filesystem::u8path(_file_name);
        }
        else
        {
            auto name = safe_file_name(meta->info.file_name);
            if (name.empty())
                name = safe_file_name(file_id);
            if (name.empty())
                name = "file";
            if (type >= 2 && type <= 6)
            {
                const auto dot = name.find('.');
                target = std::filesystem::u8path(get_path_in_cache(_url) + "." +
                                                 (dot == std::string::npos ? std::string() : name.substr(dot + 1)));
            }
            else
            {
                target = std::filesystem::path(download_dir_) / std::filesystem::u8path(name);
                unique_name = true;
            }
        }

        const auto success =
            transferred_data<downloaded_file_info>(0, nullptr, std::make_shared<downloaded_file_info>(_url, target.wstring()));
        std::error_code ec;
        if (std::filesystem::exists(target, ec))
        {
            if (meta->local && fs_mtime_of(target) == static_cast<int64_t>(meta->local->last_modified) &&
                fs_file_size_of(target) == meta->info.file_size)
            {
                post_result(_handler, loader_errors::success, success);
                return;
            }
            // a requested name or a cache file is replaced by the final rename; a download never
            // overwrites another file in the download folder
            if (unique_name)
                target = std::filesystem::path(get_free_file_name(target.wstring()));
        }
        std::filesystem::create_directories(target.parent_path(), ec);

        auto chunks = std::make_shared<downloadable_file_chunks>(_priority, _contact, meta->info.dlink.empty() ? _url : meta->info.dlink,
                                                                 target, meta->info.file_size);
        auto md5 = meta->info.md5;
        post_file_save(
            [weak = weak_from_this(), chunks, _params, _id, _handler, _priority, _url, file_id, md5]
            {
                const auto self = weak.lock();
                if (!self)
                    return;
                // only a partial file of this very file is resumed
                auto downloaded = fs_file_size_of(chunks->tmp_file);
                if (downloaded > 0 && tmp_owner(chunks->tmp_file) != file_id)
                {
                    remove_file(chunks->tmp_file);
                    downloaded = -1;
                }
                chunks->downloaded = std::max<int64_t>(downloaded, 0);
                if (chunks->downloaded > chunks->total_size)
                {
                    remove_file(chunks->tmp_file);
                    chunks->downloaded = 0;
                }
                if (chunks->downloaded == chunks->total_size)
                {
                    if (chunks->total_size == 0)
                    {
                        // an empty file needs no transfer
                        std::ofstream(chunks->tmp_file, std::ios::binary | std::ios::trunc);
                    }
                    const auto result = place_finished_file(*chunks, md5);
                    post_result(_handler, result,
                                transferred_data<downloaded_file_info>(
                                    0, nullptr, std::make_shared<downloaded_file_info>(_url, chunks->file.wstring())));
                    return;
                }
                if (self->join_file_sharing(_url, _priority, _id, _handler))
                    return;
                {
                    std::lock_guard lock(self->in_progress_mutex_);
                    {
                        std::lock_guard record_lock(chunks->lock);
                        chunks->handlers.push_back(_handler);
                        chunks->ids.push_back(_id);
                    }
                    chunks->md5 = md5;
                    chunks->file_id = file_id;
                    chunks->request_url = _url;
                    self->in_progress_.emplace(_url, chunks);
                }
                self->download_file_sharing_impl(_url, _params, chunks, _id);
            });
    }

    void async_loader::download_file_sharing_impl(const std::string& _url, const wim_packet_params& _params,
                                                  std::shared_ptr<downloadable_file_chunks> _chunks, int64_t _id,
                                                  std::string _normalized_url)
    {
        qInfo("download_file_sharing: initiate downloading url=%s",
              mask_file_ids(QString::fromStdString(mask_aimsid(_url))).toStdString().c_str());
        bool has_requesters = false;
        {
            std::lock_guard lock(_chunks->lock);
            has_requesters = !_chunks->ids.empty();
        }
        if (!has_requesters)
        {
            qWarning("download_file_sharing: empty file chunks");
            remove_file(_chunks->tmp_file);
            notify_file_sharing_handlers(_url, loader_errors::cancelled);
            return;
        }

        const auto& session_stop = _params.stop_handler;
        auto stop = [session_stop, weak_chunks = std::weak_ptr<downloadable_file_chunks>(_chunks)]
        {
            if (session_stop && session_stop())
                return true;
            const auto c = weak_chunks.lock();
            if (!c)
                return true;
            std::lock_guard lock(c->lock);
            return c->ids.empty();
        };
        auto progress =
            [weak = weak_from_this(), weak_chunks = std::weak_ptr<downloadable_file_chunks>(_chunks)](int64_t, int64_t _now, int32_t)
        {
            const auto self = weak.lock();
            const auto c = weak_chunks.lock();
            if (!self || !c)
                return;
            std::vector<file_info_handler> handlers;
            {
                std::lock_guard lock(c->lock);
                handlers = c->handlers;
            }
            const auto total = c->total_size;
            const int64_t transferred = c->downloaded.load() + _now;
            const auto percent =
                total > 0 ? static_cast<int32_t>(static_cast<double>(transferred) / (static_cast<double>(total) / 100.0)) : 0;
            for (const auto& h : handlers)
                post_progress(h, total, transferred, percent);
        };

        const int32_t priority = _chunks->priority;
        auto request =
            std::make_shared<http_request_simple>(utils::get_user_agent(_params.aimid), priority, std::move(stop), std::move(progress));
        request->set_url(_chunks->source);
        request->set_need_log(_params.full_log);
        request->set_keep_alive();
        request->set_normalized_url(_normalized_url.empty() ? get_normalized_url(_chunks->source) : _normalized_url);
        if (features::webp_original_accepted() && _chunks->source.find("/get/") != std::string::npos)
            request->set_custom_header("Accept: */*, image/webp");

        const int64_t from = _chunks->downloaded;
        auto length = _chunks->total_size - from;
        if (priority > 50)
            length = std::min(length, range_size);
        request->set_range(from, from + length);

        std::ofstream file(_chunks->tmp_file, std::ios::binary | (from <= 0 ? std::ios::trunc : std::ios::app));
        if (!file.good())
        {
            qWarning("download_file_sharing: temporary file not good");
            notify_file_sharing_handlers(_url, loader_errors::write_to_file);
            return;
        }
        if (from <= 0)
            set_tmp_owner(_chunks->tmp_file, _chunks->file_id);
        auto output = std::make_shared<tools::file_output_stream>(std::move(file));
        request->set_output_stream(output);
        request->set_gzip(true);

        post_async(
            [weak = weak_from_this(), request, output, _chunks, _params, _id]
            {
                request->get_async(
                    [weak, request, output, _chunks, _params, _id](curl_easy::completion_code _code)
                    {
                        const auto self = weak.lock();
                        if (!self)
                            return;
                        output->flush();
                        const auto written = static_cast<int64_t>(output->all_size());
                        self->file_sharing_range_done(_chunks, _params, _id, request->get_response_code(), static_cast<int32_t>(_code),
                                                      written);
                    });
            });
    }

    void async_loader::file_sharing_range_done(const std::shared_ptr<downloadable_file_chunks>& _chunks, const wim_packet_params& _params,
                                               int64_t _id, int32_t _status, int32_t _transport, int64_t _written)
    {
        const auto& url = _chunks->request_url;
        const bool accepted = _status == 200 || _status == 201 || _status == 206;
        if (_transport == 0 && accepted)
        {
            if (_status != 206 && _chunks->downloaded > 0)
            {
                // the server ignored the range and sent the file from its start: that is what we keep
                if (!fs_drop_head(_chunks->tmp_file, _chunks->downloaded))
                {
                    notify_file_sharing_handlers(url, loader_errors::write_to_file);
                    return;
                }
                _chunks->downloaded = 0;
            }
            _chunks->downloaded += _written;
            if (_chunks->downloaded == _chunks->total_size)
            {
                post_file_save(
                    [weak = weak_from_this(), _chunks]
                    {
                        if (const auto self = weak.lock())
                            self->notify_file_sharing_handlers(_chunks->request_url, place_finished_file(*_chunks, _chunks->md5));
                    });
            }
            else if (_chunks->downloaded < _chunks->total_size)
            {
                download_file_sharing_impl(url, _params, _chunks, _id);
            }
            else
            {
                qCritical("download_file_sharing: incorrect total and download sizes");
                notify_file_sharing_handlers(url, loader_errors::end_file);
            }
            return;
        }

        qCritical("download_file_sharing: get response with error status code");
        if (_transport == 0 && _status >= 400 && _status <= 499)
        {
            remove_file(_chunks->tmp_file);
            notify_file_sharing_handlers(url, loader_errors::http_client_error);
            return;
        }
        bool has_requesters = false;
        {
            std::lock_guard lock(_chunks->lock);
            has_requesters = !_chunks->ids.empty();
        }
        if (!has_requesters)
        {
            remove_file(_chunks->tmp_file);
            notify_file_sharing_handlers(url, loader_errors::cancelled);
            return;
        }
        // keep what arrived of a broken range and go on from its end; an error page is no part of the file
        if (accepted && !(_status != 206 && _chunks->downloaded > 0))
            _chunks->downloaded = std::max<int64_t>(_chunks->downloaded.load(), fs_file_size_of(_chunks->tmp_file));
        else
            fs_cut_to(_chunks->tmp_file, _chunks->downloaded);
        suspend_task(
            [weak = weak_from_this(), _chunks, _id](const wim_packet_params& _fresh)
            {
                if (const auto l = weak.lock())
                    l->download_file_sharing_impl(_chunks->request_url, _fresh, _chunks, _id);
            });
        if (_transport == static_cast<int32_t>(curl_easy::completion_code::resolve_failed))
            config::hosts::switch_to_ip_mode(_chunks->source, _transport);
        else if (_transport == static_cast<int32_t>(curl_easy::completion_code::failed))
            config::hosts::switch_to_dns_mode(_chunks->source, _transport);
    }

    void async_loader::notify_file_sharing_handlers(const std::string& _url, loader_errors _error)
    {
        std::shared_ptr<downloadable_file_chunks> chunks;
        {
            std::lock_guard lock(in_progress_mutex_);
            const auto it = in_progress_.find(_url);
            if (it == in_progress_.end())
                return;
            chunks = it->second;
            in_progress_.erase(it);
        }
        std::vector<file_info_handler> handlers;
        {
            std::lock_guard lock(chunks->lock);
            handlers = chunks->handlers;
        }
        const auto info = std::make_shared<downloaded_file_info>(_url, chunks->file.wstring());
        for (const auto& h : handlers)
            post_result(h, _error, transferred_data<downloaded_file_info>(0, nullptr, info));
    }

    void async_loader::abort_file_sharing_download(const std::string& _url, std::optional<int64_t> _id)
    {
        if (!_id)
            return;
        std::lock_guard lock(in_progress_mutex_);
        const auto it = in_progress_.find(_url);
        if (it == in_progress_.end())
        {
            // stops a request of this file that has not reached the table yet
            cancelled_->add(file_key::from_url(_url).text(), *_id);
            return;
        }
        auto& chunks = *it->second;
        std::lock_guard record_lock(chunks.lock);
        chunks.ids.erase(std::remove(chunks.ids.begin(), chunks.ids.end(), *_id), chunks.ids.end());
    }

    void async_loader::contact_switched(const std::string& _contact)
    {
        const auto hash = fnv1a_32(_contact);
        std::lock_guard lock(in_progress_mutex_);
        for (auto& [url, chunks] : in_progress_)
        {
            if (std::find(chunks->key_hashes.begin(), chunks->key_hashes.end(), hash) != chunks->key_hashes.end())
                chunks->priority = chunks->initial_priority.load();
            else if (chunks->priority > 50)
                chunks->priority = 200;
        }
    }

    namespace file_sharing_detail
    {
        template <typename F> void update_meta_file(const std::wstring& _path, F _change)
        {
            auto meta = file_sharing_meta::parse_json_file(_path);
            if (!meta || !_change(*meta))
                return;
            const auto text = meta->to_json();
            loader_files::write_whole(std::filesystem::path(_path), text);
        }
    } // namespace file_sharing_detail

    void async_loader::update_meta_check_result(const std::wstring& _path, int32_t _result)
    {
        update_meta_file(_path,
                         [_result](file_sharing_meta& _meta)
                         {
                             const auto value = static_cast<enum antivirus::check::result>(_result);
                             if (_meta.info.antivirus.result == value)
                                 return false;
                             _meta.info.antivirus.result = value;
                             return true;
                         });
    }

    void async_loader::update_meta_cloud_status(const std::wstring& _path, int32_t _status)
    {
        update_meta_file(_path,
                         [_status](file_sharing_meta& _meta)
                         {
                             const auto value = static_cast<cloud_file_status>(_status);
                             if (_meta.info.cloud_status == value)
                                 return false;
                             _meta.info.cloud_status = value;
                             return true;
                         });
    }

    void async_loader::update_meta_local_path(const std::wstring& _path, const std::wstring& _local_path)
    {
        update_meta_file(_path,
                         [&_local_path](file_sharing_meta& _meta)
                         {
                             if (_local_path.empty())
                             {
                                 const bool had = _meta.local.has_value();
                                 _meta.local.reset();
                                 return had;
                             }
                             _meta.local.emplace();
                             _meta.local->local_path = std::filesystem::path(_local_path).u8string();
                             _meta.local->last_modified = static_cast<uint64_t>(std::max<int64_t>(0, fs_mtime_of(_local_path)));
                             return true;
                         });
    }

    std::wstring async_loader::get_meta_path_of(const std::string& _file_id_or_url) const
    {
        if (_file_id_or_url.empty())
            return {};
        if (_file_id_or_url.find('/') == std::string::npos)
            return get_meta_path(file_key::from_filesharing_id(_file_id_or_url));
        if (const auto id = tools::file_id_from_uri(_file_id_or_url); id && !id->empty())
            return get_meta_path(file_key::from_filesharing_id(*id));
        return {};
    }

    void async_loader::record_local_path(const std::string& _url, std::wstring _local_path, std::function<void()> _then)
    {
        post_file_save(
            [path = get_meta_path_of(_url), local = std::move(_local_path), then = std::move(_then)]() mutable
            {
                if (!path.empty())
                    update_meta_local_path(path, local);
                post_to_core(std::move(then));
            });
    }

    void async_loader::check_local_copy(const std::string& _file_id, std::function<void(bool)> _then)
    {
        post_file_save(
            [path = get_meta_path_of(_file_id), then = std::move(_then)]() mutable
            {
                bool intact = false;
                if (!path.empty())
                {
                    if (const auto meta = file_sharing_meta::parse_json_file(path))
                    {
                        intact = is_intact_local_copy(*meta);
                        if (!intact && meta->local)
                            update_meta_local_path(path, {});
                    }
                }
                post_to_core([then = std::move(then), intact] { then(intact); });
            });
    }
} // namespace core::wim
