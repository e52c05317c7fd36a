// Thread, task, reaction and poll messages of the IM container.

#include "im_container.h"

namespace core
{
    void im_container::register_threads_messages() {}
} // namespace core
