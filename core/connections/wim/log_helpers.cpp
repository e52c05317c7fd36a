#include "log_helpers.h"

#include <sstream>
#include <string>

#include <QtGlobal>

#include "packets/fetch.h"

namespace core::wim
{
    namespace
    {
        // the texts may hold "%": they go in as arguments, never as the format
        std::string text_of(std::string_view _view)
        {
            return std::string(_view);
        }
    } // namespace

    void write_fetch_time_warning_in_log(int64_t _difference)
    {
        qWarning("abnormal fetch time difference detected; skip offset correction this time; difference is %lld",
                 static_cast<long long>(_difference));
    }

    void write_offset_in_log(int64_t _offset)
    {
        qDebug("new offset is %lld", static_cast<long long>(_offset));
    }

    void write_time_offests_in_log(const std::shared_ptr<fetch>& _packet)
    {
        if (!_packet)
            return;
        std::stringstream line;
        line << "fetch packet: start execute: " << _packet->get_start_execute() << "; now: " << _packet->get_now()
             << "; request_time: " << _packet->get_request_time() << "; timezone_offset: " << _packet->get_timezone_offset()
             << "; time_offset: " << _packet->get_time_offset() << "; time_offset_local: " << _packet->get_time_offset_local();
        qInfo("%s", line.str().c_str());
    }

    void write_files_error_in_log(std::string_view _name, int32_t _error)
    {
        qCritical("%s error is %d", text_of(_name).c_str(), _error);
    }

    void write_files_error_in_log(std::string_view _name, const std::vector<std::pair<int64_t, int32_t>>& _errors)
    {
        qCritical("%s errors: ", text_of(_name).c_str());
        for (const auto& [id, error] : _errors)
            qCritical("id: %lld error: %d;", static_cast<long long>(id), error);
    }

    void write_ignore_download_holes(std::string_view _contact, std::string_view _reason, std::optional<int32_t> _error,
                                     std::optional<hole_request_summary> _request)
    {
        std::stringstream line;
        line << "ignore download holes for " << _contact << ": " << _reason << ';';
        if (_error)
            line << " error: " << *_error << ';';
        if (_request)
            line << " from: " << _request->from << "; depth: " << _request->depth << "; "
                 << "recursion: " << _request->recursion;
        qInfo("%s", line.str().c_str());
    }

    void write_add_opened_dialog(std::string_view _contact)
    {
        qInfo("%s has been added to opened dialogs", text_of(_contact).c_str());
    }

    void write_remove_opened_dialog(std::string_view _contact)
    {
        qInfo("%s has been removed from opened dialogs", text_of(_contact).c_str());
    }
} // namespace core::wim
