#pragma once

#include <memory>
#include <string>

#include "core/core.h"
#include "core/crash_sender.h"
#include "core/proxy_settings_manager.h"
#include "core/statistics.h"

// Lets tests of the core put their own parts into the dispatcher.
namespace core
{
    class core_dispatcher_test_access
    {
    public:
        static void set_proxy_manager(core_dispatcher& _d, std::shared_ptr<proxy_settings_manager> _m)
        {
            _d.proxy_settings_manager_ = std::move(_m);
        }
        static void set_report_sender(core_dispatcher& _d, std::shared_ptr<dump::report_sender> _s) { _d.report_sender_ = std::move(_s); }
        static void set_statistics(core_dispatcher& _d, std::shared_ptr<stats::statistics> _s) { _d.statistics_ = std::move(_s); }
        static void set_encryption_switch(core_dispatcher& _d, bool _enabled) { _d.encryption_enabled_.store(_enabled); }
        static int local_search_count(const core_dispatcher& _d) { return _d.local_search_count_.load(); }
        static std::string report_sender_login(const core_dispatcher& _d)
        {
            return _d.report_sender_ ? _d.report_sender_->login() : std::string("<no sender>");
        }
    };
} // namespace core
