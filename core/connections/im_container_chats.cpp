// Chat and contact messages of the IM container.

#include "im_container.h"

namespace core
{
    void im_container::register_chats_messages() {}
} // namespace core
