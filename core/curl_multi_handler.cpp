#include "curl_multi_handler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include <QtGlobal>

#include "async_task.h"
#include "core.h"
#include "curl_context.h"
#include "curl_task.h"
#include "utils.h"

namespace core
{
    namespace
    {
        constexpr auto idle_wait = std::chrono::seconds(10);

        void log_text(const std::string& _text)
        {
            qInfo("%s", _text.c_str());
        }

        // A transfer that has exchanged bytes cannot start over without repeating them.
        bool has_started(CURL* _handle)
        {
            curl_off_t received = 0;
            curl_off_t sent = 0;
            curl_off_t pretransfer = 0;
            long headers = 0;
            curl_easy_getinfo(_handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
            curl_easy_getinfo(_handle, CURLINFO_SIZE_UPLOAD_T, &sent);
            curl_easy_getinfo(_handle, CURLINFO_HEADER_SIZE, &headers);
            curl_easy_getinfo(_handle, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
            return received > 0 || sent > 0 || headers > 0 || pretransfer > 0;
        }

        // The handler whose worker thread is calling curl: the socket callbacks run there.
        thread_local curl_multi_handler* current_handler = nullptr;

        int32_t port_of(const sockaddr_storage& _address)
        {
            if (_address.ss_family == AF_INET)
                return ntohs(reinterpret_cast<const sockaddr_in&>(_address).sin_port);
            if (_address.ss_family == AF_INET6)
                return ntohs(reinterpret_cast<const sockaddr_in6&>(_address).sin6_port);
            return 0;
        }

        // The (local, remote) ports of a connected socket; zeros when it is not connected.
        std::pair<int32_t, int32_t> ports_of(curl_socket_t _socket)
        {
            sockaddr_storage local{};
            sockaddr_storage remote{};
            socklen_t local_size = sizeof(local);
            socklen_t remote_size = sizeof(remote);
            if (getsockname(_socket, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 ||
                getpeername(_socket, reinterpret_cast<sockaddr*>(&remote), &remote_size) != 0)
                return {0, 0};
            return {port_of(local), port_of(remote)};
        }
    } // namespace

    curl_multi_handler::curl_multi_handler() = default;

    curl_multi_handler::~curl_multi_handler()
    {
        if (thread_.joinable())
            cleanup();
    }

    int32_t curl_multi_handler::wait_time_ms(long _curl_timeout_ms)
    {
        if (_curl_timeout_ms < 0)
            return 1000;
        // capped at a second so that the flags are looked at regularly
        return _curl_timeout_ms >= 1000 ? 1000 : static_cast<int32_t>(_curl_timeout_ms);
    }

    std::future<curl_easy::completion_code> curl_multi_handler::perform(const std::shared_ptr<curl_context>& _context)
    {
        std::promise<curl_easy::completion_code> promise;
        auto future = promise.get_future();
        if (is_stopped())
        {
            promise.set_value(curl_easy::completion_code::cancelled);
            return future;
        }
        add_task(std::make_shared<curl_task>(_context, std::move(promise)));
        return future;
    }

    void curl_multi_handler::perform_async(const std::shared_ptr<curl_context>& _context, curl_completion_function _handler)
    {
        if (is_stopped())
        {
            if (_handler)
                _handler(curl_easy::completion_code::cancelled);
            return;
        }
        add_task(std::make_shared<curl_task>(_context, std::move(_handler)));
    }

    void curl_multi_handler::insert_pending(pending_task _task)
    {
        // after every task of the same or a smaller priority
        auto it = pending_.begin();
        while (it != pending_.end() && it->priority <= _task.priority)
            ++it;
        pending_.insert(it, std::move(_task));
    }

    void curl_multi_handler::add_task(std::shared_ptr<curl_task> _task)
    {
        {
            std::lock_guard lock(queue_mutex_);
            const int32_t priority = _task->get_priority();
            insert_pending({std::move(_task), priority});
        }
        wake_up();
    }

    void curl_multi_handler::raise_task(int64_t _id)
    {
        std::lock_guard lock(queue_mutex_);
        const auto it = std::find_if(pending_.begin(), pending_.end(), [_id](const pending_task& _t) { return _t.task->get_id() == _id; });
        if (it == pending_.end())
            return;
        auto task = std::move(it->task);
        pending_.erase(it);
        log_text("raising_task: " + task->get_log_name());
        const int32_t priority = task->get_priority();
        insert_pending({std::move(task), priority});
    }

    std::deque<int32_t> curl_multi_handler::pending_priorities() const
    {
        std::lock_guard lock(queue_mutex_);
        std::deque<int32_t> result;
        for (const auto& task : pending_)
            result.push_back(task.priority);
        return result;
    }

    void curl_multi_handler::init()
    {
        if (thread_.joinable())
            return;
        stop_ = false;
        thread_ = std::thread([this]() { run(); });
        std::lock_guard lock(resolver_mutex_);
        resolver_ = std::make_unique<async_executer>("resolve hosts", 1);
    }

    void curl_multi_handler::cleanup()
    {
        stop_ = true;
        cancel_all_ = true;
        wake_up();
        if (thread_.joinable())
            thread_.join();
        std::unique_ptr<async_executer> resolver;
        {
            std::lock_guard lock(resolver_mutex_);
            resolver = std::move(resolver_);
        }
        resolver.reset();
    }

    void curl_multi_handler::reset_connections()
    {
        cancel_all_ = true;
        reset_multi_ = true;
        wake_up();
    }

    void curl_multi_handler::process_stopped_tasks()
    {
        check_stopped_ = true;
        wake_up();
    }

    void curl_multi_handler::close_connections(bool _as_failure)
    {
        close_as_failure_ = _as_failure;
        close_sockets_ = true;
        wake_up();
    }

    void curl_multi_handler::set_max_parallel_tasks(int32_t _count)
    {
        max_parallel_ = _count;
        wake_up();
    }

    bool curl_multi_handler::is_stopped() const
    {
        return stop_;
    }

    void curl_multi_handler::wake_up()
    {
        {
            std::lock_guard lock(multi_mutex_);
            if (multi_)
                curl_multi_wakeup(multi_);
        }
        std::lock_guard lock(queue_mutex_);
        queue_signal_.notify_one();
    }

    void curl_multi_handler::resolve_host(const std::string& _host, std::function<void(const std::string&, int32_t)> _callback)
    {
        std::lock_guard lock(resolver_mutex_);
        if (!resolver_)
        {
            _callback({}, 6);
            return;
        }
        auto result = std::make_shared<std::pair<std::string, int32_t>>();
        auto handlers = resolver_->run_async_function(
            [_host, result]()
            {
                addrinfo hints{};
                hints.ai_family = AF_INET;
                hints.ai_socktype = SOCK_STREAM;
                addrinfo* info = nullptr;
                result->second = getaddrinfo(_host.c_str(), nullptr, &hints, &info);
                if (result->second == 0 && info)
                {
                    char text[INET_ADDRSTRLEN] = {};
                    const auto* address = reinterpret_cast<const sockaddr_in*>(info->ai_addr);
                    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)))
                        result->first = text;
                }
                if (info)
                    freeaddrinfo(info);
                return result->second;
            });
        handlers->on_result = [result, callback = std::move(_callback)](int32_t) { callback(result->first, result->second); };
    }

    CURLM* curl_multi_handler::make_multi()
    {
        CURLM* multi = curl_multi_init();
        if (multi)
            curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
        return multi;
    }

    void curl_multi_handler::run()
    {
        utils::set_thread_name("curl multi thread");
        current_handler = this;
        {
            std::lock_guard lock(multi_mutex_);
            multi_ = make_multi();
        }

        while (true)
        {
            if (!running_.empty())
            {
                long timeout = -1;
                curl_multi_timeout(multi_, &timeout);
                if (timeout != 0)
                {
                    int descriptors = 0;
                    // curl_multi_wakeup from another thread ends the wait at once
                    curl_multi_poll(multi_, nullptr, 0, wait_time_ms(timeout), &descriptors);
                }
                int still_running = 0;
                curl_multi_perform(multi_, &still_running);
                process_finished();
                act_on_flags();
                start_pending_tasks();
                if (!stop_)
                    continue;
            }

            // idle
            act_on_flags();
            start_pending_tasks();
            if (stop_)
                break;
            if (running_.empty())
            {
                std::unique_lock lock(queue_mutex_);
                const bool woken = queue_signal_.wait_for(
                    lock, idle_wait,
                    [this]() { return !pending_.empty() || stop_ || check_stopped_ || cancel_all_ || reset_multi_ || close_sockets_; });
                if (!woken)
                    qWarning("condition wait timeout!");
            }
        }

        CURLM* multi = nullptr;
        {
            std::lock_guard lock(multi_mutex_);
            multi = std::exchange(multi_, nullptr);
        }
        curl_multi_cleanup(multi);
        for (const auto& [socket, count] : sockets_)
            ::close(socket);
        sockets_.clear();
    }

    curl_socket_t curl_multi_handler::transfer_socket(CURL* _handle) const
    {
        // curl names the socket of a transfer (CURLINFO_ACTIVESOCKET) only once the transfer is done and its
        // connection idle; a stream of a multiplexed connection never gets one. The ports of the transfer's
        // connection are known from the start, running or done, reused connection or not.
        long local_port = 0;
        long remote_port = 0;
        curl_easy_getinfo(_handle, CURLINFO_LOCAL_PORT, &local_port);
        curl_easy_getinfo(_handle, CURLINFO_PRIMARY_PORT, &remote_port);
        if (local_port > 0)
        {
            for (const auto& [socket, count] : sockets_)
            {
                if (ports_of(socket) == std::pair<int32_t, int32_t>(local_port, remote_port))
                    return socket;
            }
        }

        curl_socket_t socket = CURL_SOCKET_BAD;
        curl_easy_getinfo(_handle, CURLINFO_ACTIVESOCKET, &socket);
        if (socket != CURL_SOCKET_BAD && sockets_.count(socket))
            return socket;
        const auto it = handle_sockets_.find(_handle);
        if (it != handle_sockets_.end() && sockets_.count(it->second))
            return it->second;
        return CURL_SOCKET_BAD;
    }

    void curl_multi_handler::act_on_flags()
    {
        if (check_stopped_.exchange(false))
        {
            for (auto it = running_.begin(); it != running_.end();)
            {
                if (!it->second)
                {
                    it = running_.erase(it);
                    continue;
                }
                if (it->second->is_stopped())
                {
                    auto task = std::move(it->second);
                    CURL* handle = it->first;
                    it = running_.erase(it);
                    task->finish(multi_, handle, CURLE_ABORTED_BY_CALLBACK);
                    continue;
                }
                ++it;
            }
        }

        if (cancel_all_.exchange(false))
            cancel_tasks();

        if (reset_multi_.exchange(false))
            recreate_multi();

        if (close_sockets_.exchange(false))
        {
            const CURLcode result = close_as_failure_ ? CURLE_COULDNT_CONNECT : CURLE_ABORTED_BY_CALLBACK;
            for (auto it = running_.begin(); it != running_.end();)
            {
                if (transfer_socket(it->first) != CURL_SOCKET_BAD)
                {
                    auto task = std::move(it->second);
                    CURL* handle = it->first;
                    it = running_.erase(it);
                    if (task)
                        task->finish(multi_, handle, result);
                    continue;
                }
                ++it;
            }
            // the connections curl keeps go with the old multi handle, closed by curl itself
            recreate_multi();
        }
    }

    void curl_multi_handler::recreate_multi()
    {
        for (auto it = running_.begin(); it != running_.end();)
        {
            if (has_started(it->first))
            {
                auto task = std::move(it->second);
                CURL* handle = it->first;
                it = running_.erase(it);
                if (task)
                    task->finish(multi_, handle, CURLE_ABORTED_BY_CALLBACK);
                else
                    curl_multi_remove_handle(multi_, handle);
                continue;
            }
            curl_multi_remove_handle(multi_, it->first);
            ++it;
        }

        CURLM* fresh = make_multi();
        CURLM* old = nullptr;
        {
            std::lock_guard lock(multi_mutex_);
            old = std::exchange(multi_, fresh);
        }
        curl_multi_cleanup(old);

        // sockets curl did not close with its handle are ours alone now
        for (const auto& [socket, count] : sockets_)
            ::close(socket);
        sockets_.clear();

        // transfers that exchanged nothing yet start over on the new handle
        for (auto it = running_.begin(); it != running_.end();)
        {
            if (curl_multi_add_handle(multi_, it->first) != CURLM_OK)
            {
                auto task = std::move(it->second);
                CURL* handle = it->first;
                it = running_.erase(it);
                if (task)
                    task->finish(multi_, handle, CURLE_FAILED_INIT);
                continue;
            }
            ++it;
        }
    }

    void curl_multi_handler::start_pending_tasks()
    {
        // forget handles that are gone before new ones can take their addresses
        for (auto it = handle_sockets_.begin(); it != handle_sockets_.end();)
            it = running_.count(it->first) ? std::next(it) : handle_sockets_.erase(it);
        {
            std::lock_guard lock(queue_mutex_);
            while (!pending_.empty())
            {
                if (static_cast<int32_t>(running_.size()) >= max_parallel_ && pending_.front().priority > bypass_limit_priority)
                    break;

                auto task = std::move(pending_.front().task);
                pending_.pop_front();

                const auto [handle, code] = task->init_handler();
                if (!handle)
                {
                    log_text(std::string("add_task: init_handler fail: ") + curl_easy_strerror(code));
                    continue;
                }

                curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &open_socket);
                curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, handle);
                curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &close_socket);
                curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this);
                curl_easy_setopt(handle, CURLOPT_SOCKOPTFUNCTION, &set_socket_options);
                curl_easy_setopt(handle, CURLOPT_SOCKOPTDATA, this);

                const auto added = task->add_to_multi(multi_, handle);
                if (added == CURLE_OK)
                    running_[handle] = std::move(task);
                else
                    log_text(std::string("add_task: execute_multi fail: ") + curl_easy_strerror(added));
            }
        }
        process_finished();
    }

    void curl_multi_handler::process_finished()
    {
        // Every finished transfer is completed before any socket is killed: killing recreates the multi
        // handle, which would report transfers that are done but not yet read as cancelled.
        std::vector<std::pair<curl_socket_t, CURLcode>> outcomes;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left))
        {
            if (message->msg != CURLMSG_DONE || !message->easy_handle)
                continue;
            CURL* handle = message->easy_handle;
            const CURLcode result = message->data.result;
            const auto it = running_.find(handle);
            if (it == running_.end())
                continue;
            auto task = std::move(it->second);
            running_.erase(it);
            if (!task)
                continue;

            const curl_socket_t socket = transfer_socket(handle);
            task->finish(multi_, handle, result);
            if (socket != CURL_SOCKET_BAD)
                outcomes.emplace_back(socket, result);
        }

        for (const auto& [socket, result] : outcomes)
        {
            if (result == CURLE_OPERATION_TIMEDOUT)
            {
                on_socket_timeout(socket);
            }
            else if (result == CURLE_OK)
            {
                if (const auto entry = sockets_.find(socket); entry != sockets_.end())
                    entry->second = 0;
            }
        }
    }

    void curl_multi_handler::on_socket_timeout(curl_socket_t _socket)
    {
        const auto entry = sockets_.find(_socket);
        if (_socket == CURL_SOCKET_BAD || entry == sockets_.end())
            return;
        if (++entry->second < socket_timeouts_to_kill)
            return;

        log_text("socket " + std::to_string(_socket) + " timed out >= " + std::to_string(socket_timeouts_to_kill) +
                 " times, killing socket and tasks");
        for (auto it = running_.begin(); it != running_.end();)
        {
            if (transfer_socket(it->first) == _socket)
            {
                auto task = std::move(it->second);
                CURL* handle = it->first;
                it = running_.erase(it);
                if (task)
                    task->finish(multi_, handle, CURLE_ABORTED_BY_CALLBACK);
                continue;
            }
            ++it;
        }
        // curl may still keep the connection for reuse: it is dropped with the multi handle, not
        // closed behind curl's back
        if (sockets_.count(_socket))
            recreate_multi();
    }

    void curl_multi_handler::cancel_tasks()
    {
        std::deque<pending_task> pending;
        {
            std::lock_guard lock(queue_mutex_);
            pending.swap(pending_);
        }
        for (auto& task : pending)
            task.task->cancel();

        auto running = std::move(running_);
        running_.clear();
        for (auto& [handle, task] : running)
        {
            if (task)
                task->finish(multi_, handle, CURLE_ABORTED_BY_CALLBACK);
            else
                curl_multi_remove_handle(multi_, handle);
        }
        log_text("multi_handle: cancel_tasks");
    }

    curl_socket_t curl_multi_handler::open_socket(void* _data, curlsocktype _purpose, curl_sockaddr* _address)
    {
        auto* self = current_handler;
        if (!self || _purpose != CURLSOCKTYPE_IPCXN || !_address || (_address->family != AF_INET && _address->family != AF_INET6))
            return CURL_SOCKET_BAD;
        const curl_socket_t socket = ::socket(_address->family, _address->socktype | SOCK_CLOEXEC, _address->protocol);
        if (socket == CURL_SOCKET_BAD)
            return CURL_SOCKET_BAD;
        self->sockets_.emplace(socket, 0);
        self->handle_sockets_[static_cast<CURL*>(_data)] = socket;
        return socket;
    }

    int curl_multi_handler::close_socket(void* _data, curl_socket_t _socket)
    {
        auto* self = current_handler ? current_handler : static_cast<curl_multi_handler*>(_data);
        const auto it = self->sockets_.find(_socket);
        if (it != self->sockets_.end())
        {
            ::close(_socket);
            self->sockets_.erase(it);
        }
        return 0;
    }

    int curl_multi_handler::set_socket_options(void*, curl_socket_t _socket, curlsocktype)
    {
        const int flags = fcntl(_socket, F_GETFL, 0);
        if (flags < 0 || fcntl(_socket, F_SETFL, flags | O_NONBLOCK) < 0)
        {
            log_text("failed to make socket non-blocking");
            return CURL_SOCKOPT_ERROR;
        }
        return CURL_SOCKOPT_OK;
    }
} // namespace core
