// Folder, archived-chat, status and subscription messages of the IM container.

#include "im_container.h"

namespace core
{
    void im_container::register_folders_messages() {}
} // namespace core
