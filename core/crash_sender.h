#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace core::dump
{
    // Uploads the crash reports of earlier runs. The upload comes with the reports service; for now
    // it only keeps the endpoints it is asked to send to, so it never reports a sent crash.
    class report_sender
    {
    public:
        // _on_report_sent runs after each crash report that went out.
        report_sender(std::string _login, std::function<void()> _on_report_sent);

        void send_report(std::string_view _url);

        std::string login() const { return login_; }
        std::vector<std::string> requested_urls() const;

    private:
        const std::string login_;
        std::function<void()> on_report_sent_;
        mutable std::mutex mutex_;
        std::vector<std::string> urls_;
    };
} // namespace core::dump
