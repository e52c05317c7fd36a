// Filling the gaps of a chat's stored history from the service, page by page, within limits;
// and the GUI's developer requests on holes and stored history.

#include "im.h"

#include <algorithm>
#include <limits>

#include <QtGlobal>

#include "core/archive/local_history.h"
#include "core/async_task.h"
#include "core/configuration/app_config.h"
#include "core/features.h"
#include "gui_result_completions.h"
#include "history_scope_guard.h"
#include "log_helpers.h"
#include "packets/get_history.h"

namespace core::wim
{
    namespace holes_detail
    {
        constexpr int32_t default_page_size = 100;
        // steps of one download; a runaway chain of holes stops here
        constexpr int32_t safety_limit = 30000;

        std::string patch_version_or_none(const archive::dlg_state& _state)
        {
            const auto& text = _state.get_history_patch_text();
            return text.empty() ? std::string("none") : text;
        }
    } // namespace holes_detail

    int32_t im::history_page_size()
    {
        const auto value = features::remote_int_value("history_request_page_size").value_or(holes_detail::default_page_size);
        return static_cast<int32_t>(std::clamp<int64_t>(value, 1, std::numeric_limits<int32_t>::max()));
    }

    void im::download_holes(const std::string& _contact)
    {
        gui_results::log_holes_start(_contact);
        download_holes(_contact, -1);
    }

    void im::download_holes(const std::string& _contact, int64_t _depth)
    {
        const auto config = configuration::get_app_config();
        if (config && config->is_server_history_disabled())
        {
            write_ignore_download_holes(_contact, "is_server_history_enabled");
            return;
        }
        // one download per chat at a time
        if (!holes_downloading_.insert(_contact).second)
            return;

        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact, _depth](const archive::dlg_state& _state)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            const int64_t from = _state.get_last_msgid() > 0 ? _state.get_last_msgid() : -1;
            self->download_holes_step(_contact, from, _depth, 0)->on_result = [weak, _contact](int32_t)
            {
                if (const auto self = weak.lock())
                    self->holes_downloading_.erase(_contact);
            };
        };
    }

    void im::download_holes(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion)
    {
        download_holes_step(_contact, _from, _depth, _recursion);
    }

    std::shared_ptr<async_task_handlers> im::download_holes_step(const std::string& _contact, int64_t _from, int64_t _depth,
                                                                 int32_t _recursion)
    {
        auto handlers = std::make_shared<async_task_handlers>();
        // every later step holds it: the handlers hear the end of the whole download, on any path
        auto guard = history_detail::make_scope_guard(
            [handlers]
            {
                if (handlers->on_result)
                    handlers->on_result(0);
            });
        holes_step(_contact, _from, _depth, _recursion, std::move(guard));
        return handlers;
    }

    void im::holes_step(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion, std::shared_ptr<void> _guard)
    {
        qDebug("attempt to download next hole, contact=%s, depth=%lld", _contact.c_str(), static_cast<long long>(_depth));
        get_archive_face()->get_next_hole(_contact, _from, _depth)->on_result =
            [weak = weak_self(), _contact, _from, _depth, _recursion,
             guard = std::move(_guard)](std::shared_ptr<archive::archive_hole> _hole, archive::archive_hole_error _error)
        {
            if (const auto self = weak.lock())
                self->on_next_hole(_contact, _from, _depth, _recursion, _hole, _error, guard);
        };
    }

    void im::on_next_hole(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion,
                          const std::shared_ptr<archive::archive_hole>& _hole, archive::archive_hole_error _error,
                          std::shared_ptr<void> _guard)
    {
        const hole_request_summary request{_from, _depth, _recursion};
        if (!_hole)
        {
            write_ignore_download_holes(_contact, "!_hole", static_cast<int32_t>(_error), request);
            return;
        }
        if (_recursion > 0 && _hole->from == -1)
        {
            write_ignore_download_holes(_contact, "recursion > 0", std::nullopt, request);
            return;
        }
        if (_recursion > holes_detail::safety_limit)
        {
            write_files_error_in_log("download_holes", _recursion);
            write_ignore_download_holes(_contact, "safety_limit_reached", std::nullopt, request);
            return;
        }
        get_archive_face()->get_dlg_state(_contact)->on_result = [weak = weak_self(), _contact, _from, _depth, _recursion, hole = *_hole,
                                                                  guard = std::move(_guard)](const archive::dlg_state& _state)
        {
            if (const auto self = weak.lock())
                self->load_hole(_contact, _from, _depth, _recursion, hole, _state, guard);
        };
    }

    void im::load_hole(const std::string& _contact, int64_t _from, int64_t _depth, int32_t _recursion, const archive::archive_hole& _hole,
                       const archive::dlg_state& _state, std::shared_ptr<void> _guard)
    {
        const hole_request_summary request{_from, _depth, _recursion};
        const auto del_up_to = _state.get_del_up_to();
        const bool from_obsolete = _hole.from > 0 && _hole.from <= del_up_to;
        const bool to_obsolete = _hole.to > 0 && _hole.to <= del_up_to;
        if (from_obsolete || to_obsolete)
        {
            qDebug("obsolete holes request cancelled from=<%lld> from_obsolete=<%s> to=<%lld> to_obsolete=<%s> del_up_to=<%lld>",
                   static_cast<long long>(_hole.from), from_obsolete ? "yes" : "no", static_cast<long long>(_hole.to),
                   to_obsolete ? "yes" : "no", static_cast<long long>(del_up_to));
            write_ignore_download_holes(_contact, "is_request_obsolete", std::nullopt, request);
            return;
        }

        const int32_t page = history_page_size();
        const int32_t count = -page;
        const int64_t till = _hole.to > 0 ? _hole.to : -1;
        int64_t next_depth = -1;
        if (_depth != -1)
        {
            const int64_t left = _depth - _hole.depth;
            if (left <= 0)
            {
                write_ignore_download_holes(_contact, "depth_tail", std::nullopt, request);
                return;
            }
            next_depth = left + page + 1;
        }

        qInfo("downloading history holes for contact %s, from %lld, till %lld, count %lld", _contact.c_str(),
              static_cast<long long>(_hole.from), static_cast<long long>(till), static_cast<long long>(count));
        get_history_params params(_contact, _hole.from, till, count, holes_detail::patch_version_or_none(_state), 0);
        get_history_from_server(params)->on_result = [weak = weak_self(), _contact, _from, _depth, _recursion, hole = _hole, count,
                                                      next_depth,
                                                      guard = std::move(_guard)](int32_t _result, const std::shared_ptr<get_history>&)
        {
            const auto self = weak.lock();
            if (!self)
                return;
            if (_result == 0)
            {
                self->get_archive_face()->validate_hole_request(_contact, hole, count)->on_result =
                    [weak, _contact, next_depth, _recursion, guard](int64_t _next_from)
                {
                    if (const auto self = weak.lock())
                        self->holes_step(_contact, _next_from, next_depth, _recursion + 1, guard);
                };
                return;
            }
            if (is_temporary_error(_result))
            {
                // one stored request per chat; a second one widens it to the whole chat
                auto [it, inserted] = self->failed_holes_requests_.try_emplace(_contact, holes_request{_from, _depth, _recursion});
                if (!inserted)
                    it->second = holes_request{-1, -1, -1};
            }
        };
    }

    void im::retry_failed_holes_requests()
    {
        while (!failed_holes_requests_.empty())
        {
            auto first = failed_holes_requests_.begin();
            const auto contact = first->first;
            const auto request = first->second;
            failed_holes_requests_.erase(first);
            download_holes(contact, request.from, request.depth, request.recursion);
        }
    }

    void im::on_history_patch_version_changed(const std::string& _contact, const std::string& _patch_version)
    {
        get_history_params params(_contact, -1, -1, -1, _patch_version, 0);
        params.patched = true;
        qDebug("history patch version changed, download history anew contact=<%s> request-from=<%lld> patch=<%s>", _contact.c_str(), -1LL,
               _patch_version.c_str());
        get_history_from_server(params);
    }

    void im::make_archive_holes(int64_t, const std::string& _archive)
    {
        get_archive_face()->make_holes(_archive);
    }

    void im::invalidate_archive_history(int64_t, const std::string& _archive)
    {
        get_archive_face()->invalidate_history(_archive);
    }

    void im::invalidate_message_data(int64_t, const std::string& _aimid, std::vector<int64_t> _ids)
    {
        get_archive_face()->invalidate_message_data(_aimid, std::move(_ids));
    }

    void im::invalidate_message_data(int64_t, const std::string& _aimid, int64_t _from, int64_t _before, int64_t _after)
    {
        get_archive_face()->invalidate_message_data(_aimid, _from, _before, _after);
    }
} // namespace core::wim
