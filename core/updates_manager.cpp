#include "updates_manager.h"

#include <QtGlobal>

#include "coll_helper.h"

namespace core
{
    updates_manager::updates_manager() = default;
    updates_manager::~updates_manager() = default;

    void updates_manager::stop() {}

    void updates_manager::init(const coll_helper& _params)
    {
        if (initialized_)
        {
            qWarning("already initialized");
            return;
        }
        initialized_ = true;
        qInfo("enabled=%d", _params.get_value_as_bool("enabled") ? 1 : 0);
    }

    void updates_manager::check(int64_t, const coll_helper&) {}

    bool updates_manager::run()
    {
        return false;
    }
} // namespace core
