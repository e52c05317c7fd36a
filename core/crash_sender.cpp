#include "crash_sender.h"

namespace core::dump
{
    report_sender::report_sender(std::string _login, std::function<void()> _on_report_sent)
        : login_(std::move(_login)), on_report_sent_(std::move(_on_report_sent))
    {
    }

    void report_sender::send_report(std::string_view _url)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        urls_.emplace_back(_url);
    }

    std::vector<std::string> report_sender::requested_urls() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return urls_;
    }
} // namespace core::dump
