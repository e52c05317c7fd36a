#include "curl_task.h"

#include "curl_context.h"

namespace core
{
    curl_task::curl_task(std::weak_ptr<curl_context> _context, std::promise<curl_easy::completion_code> _promise)
        : context_(std::move(_context)), promise_(std::move(_promise)), has_handler_(false)
    {
    }

    curl_task::curl_task(std::weak_ptr<curl_context> _context, curl_completion_function _handler)
        : context_(std::move(_context)), handler_(std::move(_handler)), has_handler_(true)
    {
    }

    curl_task::~curl_task()
    {
        // A task dropped by a stopping engine still answers its caller.
        deliver(curl_easy::completion_code::cancelled);
    }

    void curl_task::deliver(curl_easy::completion_code _code)
    {
        if (delivered_.exchange(true))
            return;
        if (has_handler_)
        {
            if (handler_)
                handler_(_code);
        }
        else
        {
            promise_.set_value(_code);
        }
    }

    void curl_task::execute(CURL* _handle)
    {
        const auto context = context_.lock();
        if (!context)
        {
            deliver(curl_easy::completion_code::failed);
            return;
        }

        if (context->is_stopped())
        {
            deliver(to_completion_code(CURLE_ABORTED_BY_CALLBACK, false));
            return;
        }

        if (!context->init_handler(_handle))
        {
            deliver(to_completion_code(CURLE_FAILED_INIT, false));
        }
        else
        {
            const auto result = context->execute_easy(_handle);
            deliver(to_completion_code(result, context->is_resolve_failed()));
        }

        if (_handle)
        {
            // The thread keeps this handle for its next transfer. A reset alone forgets the list of
            // cookie files without freeing it and keeps the cookies; clearing the list frees it and
            // drops the cookies, so no transfer inherits another's.
            curl_easy_setopt(_handle, CURLOPT_COOKIEFILE, nullptr);
            curl_easy_reset(_handle);
        }
    }

    std::pair<CURL*, CURLcode> curl_task::init_handler()
    {
        const auto context = context_.lock();
        if (!context)
        {
            deliver(curl_easy::completion_code::failed);
            return {nullptr, CURLE_FAILED_INIT};
        }
        if (context->is_stopped())
        {
            deliver(curl_easy::completion_code::cancelled);
            return {nullptr, CURLE_ABORTED_BY_CALLBACK};
        }
        auto handle = curl_easy_init();
        if (!context->init_handler(handle))
        {
            deliver(curl_easy::completion_code::failed);
            if (handle)
                curl_easy_cleanup(handle);
            return {nullptr, CURLE_FAILED_INIT};
        }
        return {handle, CURLE_OK};
    }

    CURLcode curl_task::add_to_multi(CURLM* _multi, CURL* _handle)
    {
        const auto context = context_.lock();
        if (!context)
        {
            deliver(curl_easy::completion_code::failed);
            return CURLE_FAILED_INIT;
        }
        if (context->is_stopped())
        {
            deliver(curl_easy::completion_code::cancelled);
            return CURLE_ABORTED_BY_CALLBACK;
        }
        if (context->add_to_multi(_multi, _handle) != CURLM_OK)
        {
            curl_easy_cleanup(_handle);
            deliver(curl_easy::completion_code::failed);
            return CURLE_FAILED_INIT;
        }
        return CURLE_OK;
    }

    void curl_task::finish(CURLM* _multi, CURL* _handle, CURLcode _result)
    {
        const auto context = context_.lock();
        if (!context)
        {
            deliver(curl_easy::completion_code::failed);
            return;
        }
        if (context->is_stopped())
            _result = CURLE_ABORTED_BY_CALLBACK;
        _result = context->check_output(_result);

        context->load_info(_handle);
        context->write_log(_result);
        curl_multi_remove_handle(_multi, _handle);
        curl_easy_cleanup(_handle);

        deliver(to_completion_code(_result, context->is_resolve_failed()));
    }

    bool curl_task::is_stopped() const
    {
        const auto context = context_.lock();
        return context && context->is_stopped();
    }

    void curl_task::cancel()
    {
        deliver(curl_easy::completion_code::cancelled);
    }

    int64_t curl_task::get_id() const
    {
        const auto context = context_.lock();
        return context ? context->get_id() : -1;
    }

    int32_t curl_task::get_priority() const
    {
        const auto context = context_.lock();
        return context ? context->get_priority() : 150;
    }

    std::string curl_task::get_log_name() const
    {
        const auto context = context_.lock();
        return context ? context->get_normalized_url() : std::string();
    }

    curl_easy::completion_code curl_task::to_completion_code(CURLcode _result, bool _resolve_failed)
    {
        switch (_result)
        {
        case CURLE_OK:
            return curl_easy::completion_code::success;
        case CURLE_COULDNT_RESOLVE_HOST:
            return curl_easy::completion_code::resolve_failed;
        case CURLE_OPERATION_TIMEDOUT:
            return _resolve_failed ? curl_easy::completion_code::resolve_failed : curl_easy::completion_code::failed;
        case CURLE_ABORTED_BY_CALLBACK:
            return curl_easy::completion_code::cancelled;
        default:
            return curl_easy::completion_code::failed;
        }
    }
} // namespace core
