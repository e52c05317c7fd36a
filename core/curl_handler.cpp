#include "curl_handler.h"

#include <cstdlib>

#include <curl/curl.h>

#include "curl_context.h"
#include "curl_easy_handler.h"
#include "curl_multi_handler.h"

namespace core
{
    curl_handler& curl_handler::instance()
    {
        static curl_handler handler;
        return handler;
    }

    curl_handler::curl_handler()
        : easy_handler_(std::make_unique<curl_easy_handler>()), multi_handler_(std::make_unique<curl_multi_handler>())
    {
    }

    curl_handler::~curl_handler() = default;

    std::future<curl_easy::completion_code> curl_handler::perform(const std::shared_ptr<curl_context>& _context)
    {
        if (_context->is_use_multi())
            return multi_handler_->perform(_context);
        return easy_handler_->perform(_context);
    }

    void curl_handler::perform_async(const std::shared_ptr<curl_context>& _context, curl_completion_function _handler)
    {
        if (_context->is_use_multi())
            multi_handler_->perform_async(_context, std::move(_handler));
        else
            easy_handler_->perform_async(_context, std::move(_handler));
    }

    void curl_handler::raise_task(int64_t _id)
    {
        easy_handler_->raise_task(_id);
        multi_handler_->raise_task(_id);
    }

    void curl_handler::init()
    {
        curl_global_init(CURL_GLOBAL_ALL);
        // The stop of the core stops and joins the transport's threads. A program that ends with
        // them still running (no stop) has them stopped at exit by this, registered after curl's
        // first set-up registered OpenSSL's clean-up, so it runs before it. Left to the
        // destruction of this object, they would outlive OpenSSL and the statics made after it.
        static const bool stops_at_exit = std::atexit([] { instance().cleanup(); }) == 0;
        (void)stops_at_exit;
        easy_handler_->init();
        multi_handler_->init();
    }

    void curl_handler::cleanup()
    {
        easy_handler_->cleanup();
        multi_handler_->cleanup();
        curl_global_cleanup();
    }

    // These concern only the non-blocking engine; the blocking one has nothing to do for them.
    void curl_handler::reset_connections()
    {
        multi_handler_->reset_connections();
    }

    void curl_handler::process_stopped_tasks()
    {
        multi_handler_->process_stopped_tasks();
    }

    bool curl_handler::is_stopped() const
    {
        return easy_handler_->is_stopped();
    }

    void curl_handler::set_max_parallel_tasks(int32_t _count)
    {
        multi_handler_->set_max_parallel_tasks(_count);
    }

    void curl_handler::close_connections(bool _as_failure)
    {
        multi_handler_->close_connections(_as_failure);
    }

    void curl_handler::resolve_host(const std::string& _host, std::function<void(const std::string&, int32_t)> _callback)
    {
        multi_handler_->resolve_host(_host, std::move(_callback));
    }
} // namespace core
