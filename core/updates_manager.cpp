#include "updates_manager.h"

namespace core
{
    updates_manager::updates_manager() = default;
    updates_manager::~updates_manager() = default;

    void updates_manager::stop() {}
} // namespace core
