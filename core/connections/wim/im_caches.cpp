#include "im.h"

#include "core/async_task.h"

namespace core::wim
{
    void im::connect_with_stored_auth()
    {
    }

    void im::create_call_log_cache()
    {
    }

    std::shared_ptr<async_task_handlers> im::load_favorites()
    {
        return std::make_shared<async_task_handlers>();
    }

    std::shared_ptr<async_task_handlers> im::load_smartreply_suggests_from_file()
    {
        return std::make_shared<async_task_handlers>();
    }

    void im::save_cached_objects(force_save)
    {
    }
} // namespace core::wim
