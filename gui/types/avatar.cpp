#include "gui/types/avatar.h"

#include <limits>

#include "core/coll_helper.h"
#include "gui/utils/image_utils.h"

namespace Data
{
    bool unserializeAvatar(const core::coll_helper& _c, QPixmap& _avatar)
    {
        if (!_c.get_value_as_bool("result"))
            return false;
        _avatar = QPixmap();
        auto* stream = _c.get_value_as_stream("avatar");
        if (!stream || stream->empty() || stream->size() > uint64_t(std::numeric_limits<int>::max()))
            return true;
        const auto size = stream->size();
        const QByteArray bytes(reinterpret_cast<const char*>(stream->read(size)), int(size));
        // the stream keeps its bytes for any other reader of the message
        stream->write(reinterpret_cast<const uint8_t*>(bytes.constData()), size);
        // through the reader that refuses pictures too large to allocate: the bytes come from outside
        QImage image;
        QSize fullSize;
        if (Utils::loadImageFromBytes(bytes, QSize(), image, fullSize))
            _avatar = QPixmap::fromImage(std::move(image));
        return true;
    }
} // namespace Data
