#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace core::wim
{
    // The completion of the wallpaper loader's hand-out of its next download: one download per
    // task, none for an empty hand-out or once the session has gone.
    //
    // Session: download_wallpaper(task), which builds the loader's download from the task and the
    // session's request parameters and reports its end back to the wallpaper loader.
    template <typename Session, typename Task> auto make_wallpaper_task_completion(std::weak_ptr<Session> _session)
    {
        return [wr_session = std::move(_session)](const std::optional<Task>& _task)
        {
            if (!_task)
                return;
            if (const auto session = wr_session.lock())
                session->download_wallpaper(*_task);
        };
    }
} // namespace core::wim
