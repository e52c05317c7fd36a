// File, avatar and content messages of the IM container.

#include "im_container.h"

namespace core
{
    void im_container::register_files_messages() {}
} // namespace core
