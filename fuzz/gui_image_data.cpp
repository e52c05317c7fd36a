// Arbitrary bytes as picture data: raw, with a data-URL header, or percent-encoded. Decoding
// either succeeds with a non-empty picture within the limit or fails without touching the outputs.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "gui/utils/image_utils.h"

namespace
{
    void checkImageLoad(bool _ok, const QImage& _image, const QSize& _full, const QSize& _limit)
    {
        if (!_ok)
        {
            if (!_image.isNull() || _full != QSize(-7, -7))
                std::abort();
            return;
        }
        if (_image.isNull())
            std::abort();
        if (_limit.isValid() && (_image.width() > _limit.width() || _image.height() > _limit.height()))
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const auto bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(_data), int(_size));
    const QSize limit(64, 64);
    for (const QByteArray& input : {bytes, QByteArray(QByteArrayLiteral("data:image/png;base64,") + bytes)})
    {
        for (const QSize l : {QSize(), limit})
        {
            QImage image;
            QSize full(-7, -7);
            checkImageLoad(Utils::loadImageFromData(input, l, image, full), image, full, l);
            QImage fromUrl;
            QSize fullFromUrl(-7, -7);
            checkImageLoad(Utils::loadImageFromDataUrl(input, l, fromUrl, fullFromUrl), fromUrl, fullFromUrl, l);
        }
    }

    // Base64 text decodes to three bytes a group, less its padding
    if (Utils::isBase64(bytes))
    {
        const int padding = bytes.endsWith("==") ? 2 : bytes.endsWith('=') ? 1 : 0;
        if (bytes.size() % 4 != 0 || QByteArray::fromBase64(bytes).size() != bytes.size() / 4 * 3 - padding)
            std::abort();
    }
    return 0;
}
