#include "transport_hooks.h"

#include <memory>
#include <mutex>

#include "core/tools/compression.h"

namespace core::transport_hooks
{
    namespace
    {
        std::mutex mutex;
        std::shared_ptr<const hooks> installed;

        std::shared_ptr<const hooks> current()
        {
            std::lock_guard lock(mutex);
            return installed;
        }
    } // namespace

    void install(hooks _hooks)
    {
        auto next = std::make_shared<const hooks>(std::move(_hooks));
        std::lock_guard lock(mutex);
        installed = std::move(next);
    }

    void reset()
    {
        std::shared_ptr<const hooks> previous;
        std::lock_guard lock(mutex);
        previous = std::exchange(installed, nullptr);
    }

    proxy_settings get_proxy_settings()
    {
        if (const auto h = current(); h && h->get_proxy_settings)
            return h->get_proxy_settings();
        return proxy_settings();
    }

    uint32_t add_timer(std::function<void()> _function, int64_t _period_ms)
    {
        if (const auto h = current(); h && h->add_timer)
            return h->add_timer(std::move(_function), _period_ms);
        return 0;
    }

    void insert_event(int32_t _event, std::string_view _property, int32_t _value)
    {
        if (const auto h = current(); h && h->insert_event)
            h->insert_event(_event, _property, _value);
    }

    std::shared_ptr<tools::zstd_dictionary_store> get_dictionary_store()
    {
        if (const auto h = current(); h && h->get_dictionary_store)
            return h->get_dictionary_store();
        return nullptr;
    }

    std::string get_request_dictionary()
    {
        if (const auto h = current(); h && h->get_request_dictionary)
            return h->get_request_dictionary();
        return {};
    }

    std::string get_response_dictionary()
    {
        if (const auto h = current(); h && h->get_response_dictionary)
            return h->get_response_dictionary();
        return {};
    }
} // namespace core::transport_hooks
