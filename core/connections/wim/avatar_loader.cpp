#include "avatar_loader.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QString>

#include "core/archive/storage.h"
#include "core/async_task.h"
#include "core/configuration/host_config.h"
#include "core/connections/wim/packets/request_avatar.h"
#include "core/tools/file_utils.h"
#include "core/tools/path_escape.h"
#include "core/utils.h"

namespace core::wim
{
    namespace avatar_loader_detail
    {
        namespace fs = std::filesystem;

        bool is_network_failure(int32_t _result)
        {
            return _result == wpie_network_error || _result == wpie_resolve_error;
        }

        // The step that saved an answer found no bytes in it.
        constexpr int32_t empty_body = 4000;

        int32_t load_from_cache(avatar_context& _context)
        {
            const auto path = tools::path_from_wide(_context.avatar_file_path);
            std::error_code ec;
            if (!fs::is_regular_file(path, ec))
                return -1;
            if (!_context.force)
                _context.write_time = tools::file_modified_time(QString::fromStdWString(_context.avatar_file_path));
            if (!archive::storage::load_from_file(path, _context.avatar_data, archive::encryption_mode::master_key_if_enabled, {}))
                return -1;
            _context.avatar_exist = true;
            return 0;
        }

        int32_t save_to_cache(avatar_context& _context, const std::shared_ptr<tools::binary_stream>& _body)
        {
            if (!_body || _body->available() == 0)
                return empty_body;
            const auto bytes = _body->read_available();
            _context.avatar_data.write(bytes.data(), bytes.size());
            // a cache that cannot be written costs a download next time, nothing more
            archive::storage::save_to_file(tools::path_from_wide(_context.avatar_file_path), *_body,
                                           archive::encryption_mode::master_key_if_enabled, {});
            return 0;
        }

        void clear_contact_folder(const std::wstring& _avatars_path, const std::string& _contact)
        {
            if (_avatars_path.empty())
                return;
            // the escaped id is one component: the folder always lies directly inside the avatar folder
            const auto folder = tools::path_from_wide(avatar_loader::get_avatar_path(_avatars_path, _contact, {}));
            std::error_code ec;
            // a link is never followed out of the avatar folder
            if (fs::is_symlink(folder, ec) || !fs::is_directory(folder, ec))
                return;
            for (const auto& entry : fs::directory_iterator(folder, ec))
            {
                std::error_code remove_error;
                fs::remove_all(entry.path(), remove_error);
            }
        }
    } // namespace avatar_loader_detail

    using namespace avatar_loader_detail;

    avatar_loader::avatar_loader()
        : local_thread_(std::make_shared<async_executer>("avl_local", 1, false)),
          server_thread_(std::make_shared<async_executer>("avl_server", 1, false))
    {
    }

    avatar_loader::~avatar_loader()
    {
        requests_queue_.clear();
        local_thread_.reset();
        server_thread_.reset();
    }

    std::string_view avatar_loader::size_name(int32_t _size)
    {
        if (_size > 256)
            return "1024";
        if (_size > 128)
            return "256";
        if (_size > 0)
            return "128";
        return "1024";
    }

    std::wstring avatar_loader::get_avatar_path(const std::wstring& _avatars_path, const std::string& _contact, std::string_view _size_name)
    {
        std::string name = _contact;
        std::replace(name.begin(), name.end(), '|', '_');
        auto path = _avatars_path + QString::fromStdString(tools::escape_path_component(name)).toStdWString();
        if (!_size_name.empty())
            path += L'/' + QString::fromLatin1(_size_name.data(), int(_size_name.size())).toStdWString() + L".jpg";
        return path;
    }

    void avatar_loader::store_params(const wim_packet_params& _params)
    {
        if (wim_params_)
            *wim_params_ = _params;
        else
            wim_params_ = std::make_shared<wim_packet_params>(_params);
    }

    std::shared_ptr<avatar_load_handlers> avatar_loader::get_contact_avatar(int64_t _seq, const wim_packet_params& _params,
                                                                            std::shared_ptr<avatar_context> _context)
    {
        store_params(_params);
        _context->size_str = size_name(_context->size);
        _context->avatar_file_path = get_avatar_path(_context->avatars_data_path, _context->contact, _context->size_str);

        auto handlers = std::make_shared<avatar_load_handlers>();
        std::weak_ptr<avatar_loader> weak_self = weak_from_this();
        auto local = local_thread_->run_async_function(
            [weak_self, _context]() -> int32_t
            {
                if (weak_self.expired())
                    return -1;
                return load_from_cache(*_context);
            });
        local->on_result = [weak_self, _context, handlers, _seq](int32_t _result)
        {
            const auto self = weak_self.lock();
            if (!self)
                return;
            if (_result == 0 && handlers->completed)
                handlers->completed(_context);
            self->avatars_data_path_ = _context->avatars_data_path;
            if (_seq != -1)
                self->add_task(_context, handlers);
        };
        return handlers;
    }

    void avatar_loader::add_task(const std::shared_ptr<avatar_context>& _context, const std::shared_ptr<avatar_load_handlers>& _handlers)
    {
        requests_queue_.push_front(std::make_shared<avatar_task>(++task_id_, _context, _handlers));
        if (!working_ && !network_error_)
            run_next_task();
    }

    void avatar_loader::run_next_task()
    {
        working_ = true;
        if (requests_queue_.empty())
        {
            if (!avatars_data_path_.empty())
                utils::cleanup_cache(tools::path_from_wide(avatars_data_path_));
            working_ = false;
            return;
        }

        const auto task = requests_queue_.front();
        load_avatar_from_server(task,
                                [weak_self = weak_from_this(), weak_task = std::weak_ptr<avatar_task>(task)](int32_t _result)
                                {
                                    const auto self = weak_self.lock();
                                    const auto task = weak_task.lock();
                                    if (self && task)
                                        self->on_done(task, _result);
                                });
    }

    void avatar_loader::load_avatar_from_server(const std::shared_ptr<avatar_task>& _task, std::function<void(int32_t)> _on_done)
    {
        const auto& context = _task->get_context();
        const int64_t modified_since = context->avatar_exist ? context->write_time : 0;
        if (!wim_params_)
        {
            _on_done(wpie_network_error);
            return;
        }

        auto request = std::make_shared<request_avatar>(*wim_params_, context->contact, std::string(context->size_str), modified_since);
        auto server = server_thread_->run_async_task(request);
        server->on_result = [weak_self = weak_from_this(), request, _task, on_done = std::move(_on_done)](int32_t _result)
        {
            const auto self = weak_self.lock();
            if (!self)
                return;
            const auto& context = _task->get_context();
            const auto& handlers = _task->get_handlers();
            if (_result != 0)
            {
                // a refresh of a reported image stays silent, "not modified" included
                if (!context->avatar_exist && handlers->failed)
                    handlers->failed(context, _result);
                on_done(_result);
                if (_result == wpie_resolve_error)
                    config::hosts::switch_to_ip_mode(request->get_url(), _result);
                else if (_result == wpie_network_error)
                    config::hosts::switch_to_dns_mode(request->get_url(), _result);
                return;
            }

            auto save = self->local_thread_->run_async_function(
                [weak_self, context, body = request->get_data()]() -> int32_t
                {
                    if (weak_self.expired())
                        return -1;
                    return save_to_cache(*context, body);
                });
            save->on_result = [weak_self, _task, on_done](int32_t _saved)
            {
                const auto self = weak_self.lock();
                if (!self)
                    return;
                const auto& context = _task->get_context();
                const auto& handlers = _task->get_handlers();
                if (_saved != 0)
                {
                    if (handlers->failed)
                        handlers->failed(context, _saved);
                }
                else if (context->avatar_exist)
                {
                    if (handlers->updated)
                        handlers->updated(context);
                }
                else if (handlers->completed)
                {
                    handlers->completed(context);
                }
                on_done(_saved);
            };
        };
    }

    void avatar_loader::on_done(const std::shared_ptr<avatar_task>& _task, int32_t _result)
    {
        if (is_network_failure(_result))
        {
            // the task stays in front and is retried first on resume
            working_ = false;
            network_error_ = true;
            return;
        }
        const auto id = _task->get_id();
        requests_queue_.remove_if([id](const auto& _queued) { return _queued->get_id() == id; });
        run_next_task();
    }

    void avatar_loader::show_contact_avatar(const std::string& _contact, int32_t _size)
    {
        const auto it = std::find_if(requests_queue_.begin(), requests_queue_.end(),
                                     [&](const auto& _task)
                                     { return _task->get_context()->size == _size && _task->get_context()->contact == _contact; });
        if (it != requests_queue_.end())
            requests_queue_.splice(requests_queue_.end(), requests_queue_, it);
    }

    std::shared_ptr<async_task_handlers> avatar_loader::remove_contact_avatars(const std::string& _contact,
                                                                               const std::wstring& _avatars_path)
    {
        return local_thread_->run_async_function(
            [weak_self = weak_from_this(), _contact, _avatars_path]() -> int32_t
            {
                if (!weak_self.expired())
                    clear_contact_folder(_avatars_path, _contact);
                return 0;
            });
    }

    void avatar_loader::resume(const wim_packet_params& _params)
    {
        if (!network_error_)
            return;
        store_params(_params);
        network_error_ = false;
        if (!working_)
            run_next_task();
    }
} // namespace core::wim
