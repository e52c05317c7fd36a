// Sticker, smart-reply and theme messages of the IM container.

#include "im_container.h"

namespace core
{
    void im_container::register_stickers_messages() {}
} // namespace core
