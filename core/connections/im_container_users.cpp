// User, profile, group, report, conference and bot messages of the IM container.

#include "im_container.h"

namespace core
{
    void im_container::register_users_messages() {}
} // namespace core
