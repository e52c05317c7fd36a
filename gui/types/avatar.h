#pragma once

#include <QPixmap>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // The core's answer to "avatars/get": false (the pixmap untouched) unless "result" is true;
    // then the picture decoded from the "avatar" bytes, null when there are none or they do not
    // decode.
    bool unserializeAvatar(const core::coll_helper& _c, QPixmap& _avatar);
} // namespace Data
