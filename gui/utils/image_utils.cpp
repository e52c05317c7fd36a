#include "gui/utils/image_utils.h"

#include <algorithm>
#include <vector>

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTransform>
#include <QUrl>

#include "gui/app_config.h"
#include "gui/utils/utils.h"

namespace Utils
{
    namespace image_utils_detail
    {
        bool containsIgnoringCase(const std::vector<QLatin1String>& _list, QStringView _ext)
        {
            for (const auto& item : _list)
            {
                if (_ext.compare(item, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        }

        const std::vector<QLatin1String>& staticImageExtensions()
        {
            static const std::vector<QLatin1String> list = {QLatin1String("jpg"), QLatin1String("jpeg"), QLatin1String("png"),
                                                            QLatin1String("bmp"), QLatin1String("tif"),  QLatin1String("tiff"),
                                                            QLatin1String("webp")};
            return list;
        }

        bool hasApplication()
        {
            return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        }

        bool exceedsLimit(const QSize& _limit, const QSize& _size)
        {
            return _limit.isValid() && (_limit.width() < _size.width() || _limit.height() < _size.height());
        }

        bool isBase64Char(char _c)
        {
            return (_c >= 'A' && _c <= 'Z') || (_c >= 'a' && _c <= 'z') || (_c >= '0' && _c <= '9') || _c == '+' || _c == '/';
        }

        // Pictures come from other people: a few bytes of header can claim a size whose pixels
        // would not fit in memory. Larger ones are refused before they are decoded.
        constexpr qint64 maxPicturePixels = qint64(128) * 1024 * 1024;

        bool isAcceptableSize(const QSize& _size)
        {
            // an unknown size is learnt only by decoding
            return !_size.isValid() || qint64(_size.width()) * qint64(_size.height()) <= maxPicturePixels;
        }

        // What the reader will hold in memory: readers that cannot scale while decoding decode
        // the whole picture first.
        bool isAcceptableRead(const QImageReader& _reader)
        {
            const auto scaled = _reader.scaledSize();
            const bool scalesWhileDecoding = scaled.isValid() && _reader.supportsOption(QImageIOHandler::ScaledSize);
            return isAcceptableSize(scalesWhileDecoding ? scaled : _reader.size());
        }

        QImage readWithinLimits(QImageReader& _reader)
        {
            if (!isAcceptableRead(_reader))
                return QImage();
            return _reader.read();
        }

        QImage decodeWithFormat(const QByteArray& _data, const char* _format)
        {
            QBuffer buffer;
            buffer.setData(_data);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, _format);
            if (!_format)
                reader.setDecideFormatFromContent(true);
            return readWithinLimits(reader);
        }

        // The Base64 text that follows a header: the separating comma is not part of it.
        QByteArray payloadAfterHeader(const QByteArray& _data, int _headerLength)
        {
            auto payload = _data.mid(_headerLength);
            if (payload.startsWith(','))
                payload.remove(0, 1);
            return QByteArray::fromBase64(payload);
        }
    } // namespace image_utils_detail

    QString parse_image_name(const QString& _imageName)
    {
        int percent = int(getScaleCoefficient() * 100);
        if (percent > 200)
        {
            const auto config = Ui::getAppConfig();
            if (config && config->isFullLogEnabled())
                qDebug().noquote() << QStringLiteral("INVALID ICON SIZE = %1, %2").arg(_imageName).arg(percent);
            percent = 200;
        }
        auto result = _imageName;
        const auto number = QString::number(percent);
        result.replace(QLatin1String("_100"), QLatin1Char('_') + number);
        result.replace(QLatin1String("/100/"), QLatin1Char('/') + number + QLatin1Char('/'));
        return result;
    }

    QPixmap loadPixmap(const QString& _resource)
    {
        return QPixmap(parse_image_name(_resource));
    }

    bool isStaticImageExtension(QStringView _ext)
    {
        return image_utils_detail::containsIgnoringCase(image_utils_detail::staticImageExtensions(), _ext);
    }

    const QStringList& getVideoExtensions()
    {
        static const QStringList list = {QStringLiteral("avi"), QStringLiteral("mkv"),   QStringLiteral("wmv"), QStringLiteral("flv"),
                                         QStringLiteral("3gp"), QStringLiteral("mpeg4"), QStringLiteral("mp4"), QStringLiteral("webm"),
                                         QStringLiteral("mov"), QStringLiteral("m4v")};
        return list;
    }

    bool isVideoExtension(QStringView _ext)
    {
        for (const auto& item : getVideoExtensions())
        {
            if (_ext.compare(item, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    DataImageHeader parseDataImageHeader(const QByteArray& _data)
    {
        static const QByteArray marker = QByteArrayLiteral("data:image/");
        if (!_data.startsWith(marker))
            return {};

        static const auto prefixes = []()
        {
            std::vector<std::pair<QByteArray, QByteArray>> table;
            const auto formats = QImageReader::supportedImageFormats();
            table.reserve(size_t(formats.size()));
            for (const auto& format : formats)
                table.emplace_back(marker + format + QByteArrayLiteral(";base64"), format);
            return table;
        }();
        for (const auto& [prefix, format] : prefixes)
        {
            if (_data.startsWith(prefix))
                return {format, int(prefix.size())};
        }
        return {};
    }

    bool isDataImageUrl(const QString& _text)
    {
        return _text.startsWith(QLatin1String("data:image/"));
    }

    bool isBase64(const QByteArray& _data)
    {
        const int size = _data.size();
        if (size % 4 != 0)
            return false;
        int padding = 0;
        if (size > 0 && _data[size - 1] == '=')
            padding = (size > 1 && _data[size - 2] == '=') ? 2 : 1;
        for (int i = 0; i < size - padding; ++i)
        {
            if (!image_utils_detail::isBase64Char(_data[i]))
                return false;
        }
        // "=" only pads a group that carries data: at least two characters of it are real
        return padding == 0 || (size - padding) % 4 >= 2;
    }

    bool isPanoramic(const QSize& _size)
    {
        if (_size.height() == 0)
            return false;
        const double ratio = double(_size.width()) / double(_size.height());
        return ratio >= 2.0 || ratio <= 0.5;
    }

    bool loadImageFromFile(const QString& _path, QSize _limit, QImage& _image, QSize& _fullSize, PanoramicCheck _mode)
    {
        QImageReader reader(_path);
        reader.setAutoTransform(true);
        if (!reader.canRead())
        {
            reader.setDecideFormatFromContent(true);
            reader.setFileName(_path);
            if (!reader.canRead())
                return false;
        }

        const QSize size = reader.size();
        QSize fullSize = size;
        const auto transformation = reader.transformation();
        if (transformation == QImageIOHandler::TransformationRotate90 || transformation == QImageIOHandler::TransformationRotate270)
            fullSize.transpose();

        const bool isSvg = reader.format() == "svg";
        if (image_utils_detail::exceedsLimit(_limit, size) || (isSvg && _limit.isValid()))
        {
            const bool cover = _mode == PanoramicCheck::yes && fullSize.height() != 0 && isPanoramic(fullSize);
            reader.setScaledSize(size.scaled(_limit, cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio));
        }

        auto image = image_utils_detail::readWithinLimits(reader);
        // a reader that gave nothing decoded nothing, whatever its header promised
        if (image.isNull())
            return false;
        _image = std::move(image);
        _fullSize = fullSize;
        return true;
    }

    bool loadPixmapFromFile(const QString& _path, QSize _limit, QPixmap& _pixmap, QSize& _fullSize, PanoramicCheck _mode)
    {
        if (!image_utils_detail::hasApplication())
            return false;
        QImage image;
        QSize fullSize;
        if (!loadImageFromFile(_path, _limit, image, fullSize, _mode))
            return false;
        _pixmap = QPixmap::fromImage(std::move(image));
        _fullSize = fullSize;
        return true;
    }

    bool loadImageFromBytes(const QByteArray& _data, QSize _limit, QImage& _image, QSize& _fullSize)
    {
        QBuffer buffer;
        buffer.setData(_data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        if (!reader.canRead())
            return false;
        const QSize size = reader.size();
        if (image_utils_detail::exceedsLimit(_limit, size))
            reader.setScaledSize(size.scaled(_limit, Qt::KeepAspectRatio));
        auto image = image_utils_detail::readWithinLimits(reader);
        if (image.isNull())
            return false;
        _image = std::move(image);
        _fullSize = size;
        return true;
    }

    bool loadImageWithFormat(const QByteArray& _data, const QByteArray& _format, QSize _limit, QImage& _image, QSize& _fullSize)
    {
        auto image = image_utils_detail::decodeWithFormat(_data, _format.constData());
        if (image.isNull())
            return false;
        _fullSize = image.size();
        if (image_utils_detail::exceedsLimit(_limit, image.size()))
            image = image.scaled(_limit, Qt::KeepAspectRatio, Qt::FastTransformation);
        _image = std::move(image);
        return true;
    }

    bool loadImageFromData(const QByteArray& _data, QSize _limit, QImage& _image, QSize& _fullSize)
    {
        const auto header = parseDataImageHeader(_data);
        if (header.format.isEmpty())
            return loadImageFromBytes(_data, _limit, _image, _fullSize);
        return loadImageWithFormat(image_utils_detail::payloadAfterHeader(_data, header.length), header.format, _limit, _image, _fullSize);
    }

    bool loadImageFromDataUrl(const QByteArray& _data, QSize _limit, QImage& _image, QSize& _fullSize)
    {
        const auto decoded = QUrl::fromPercentEncoding(_data).toLatin1();
        const auto header = parseDataImageHeader(decoded);
        if (header.format.isEmpty())
            return loadImageFromBytes(_data, _limit, _image, _fullSize);
        return loadImageWithFormat(image_utils_detail::payloadAfterHeader(decoded, header.length), header.format, _limit, _image,
                                   _fullSize);
    }

    bool loadPixmapFromData(const QByteArray& _data, QSize _limit, QPixmap& _pixmap, QSize& _fullSize)
    {
        if (!image_utils_detail::hasApplication())
            return false;
        QImage image;
        QSize fullSize;
        if (!loadImageFromData(_data, _limit, image, fullSize))
            return false;
        _pixmap = QPixmap::fromImage(std::move(image));
        _fullSize = fullSize;
        return true;
    }

    bool loadPixmapFromImageData(const QByteArray& _data, QPixmap& _pixmap, int _exifOrientation)
    {
        static const QMimeDatabase mimeDatabase;
        if (mimeDatabase.mimeTypeForData(_data).preferredSuffix() == QLatin1String("svg"))
        {
            QSvgRenderer renderer;
            if (!renderer.load(_data) || renderer.defaultSize().isEmpty() || !image_utils_detail::isAcceptableSize(renderer.defaultSize()))
                return false;
            QPixmap pixmap(renderer.defaultSize());
            pixmap.fill(Qt::white);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            if (pixmap.isNull())
                return false;
            _pixmap = std::move(pixmap);
            return true;
        }

        for (const char* format : {static_cast<const char*>(nullptr), "png", "jpg", "webp"})
        {
            const auto image = image_utils_detail::decodeWithFormat(_data, format);
            if (!image.isNull())
            {
                auto pixmap = QPixmap::fromImage(image);
                applyExifOrientation(_exifOrientation, pixmap);
                _pixmap = std::move(pixmap);
                return true;
            }
        }
        return false;
    }

    bool loadPixmapFromFileData(const QString& _path, QPixmap& _pixmap)
    {
        QFile file(_path);
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return false;
        const auto data = file.readAll();
        return loadPixmapFromImageData(data, _pixmap, exifOrientation(_path));
    }

    int exifOrientation(const QString& _path)
    {
        QImageReader reader(_path);
        if (!reader.canRead())
            return 1;
        switch (reader.transformation())
        {
        case QImageIOHandler::TransformationMirror:
            return 2;
        case QImageIOHandler::TransformationRotate180:
            return 3;
        case QImageIOHandler::TransformationFlip:
            return 4;
        case QImageIOHandler::TransformationFlipAndRotate90:
            return 5;
        case QImageIOHandler::TransformationRotate90:
            return 6;
        case QImageIOHandler::TransformationMirrorAndRotate90:
            return 7;
        case QImageIOHandler::TransformationRotate270:
            return 8;
        default:
            return 1;
        }
    }

    void applyExifOrientation(int _orientation, QPixmap& _pixmap)
    {
        QTransform transform;
        switch (_orientation)
        {
        case 2:
            transform.scale(-1, 1);
            break;
        case 3:
            transform.rotate(180);
            break;
        case 4:
            transform.scale(1, -1);
            break;
        case 5:
            transform.scale(-1, 1);
            transform.rotate(90);
            break;
        case 6:
            transform.rotate(90);
            break;
        case 7:
            transform.scale(-1, 1);
            transform.rotate(-90);
            break;
        case 8:
            transform.rotate(-90);
            break;
        default:
            return;
        }
        _pixmap = _pixmap.transformed(transform, Qt::FastTransformation);
    }

    QPixmap mirrorPixmap(const QPixmap& _pixmap, int _direction)
    {
        const bool leftRight = (_direction & MirrorDirection::horizontal) != 0;
        const bool topBottom = (_direction & MirrorDirection::vertical) != 0;
        if (!leftRight && !topBottom)
            return _pixmap.copy();
        return _pixmap.transformed(QTransform::fromScale(leftRight ? -1 : 1, topBottom ? -1 : 1), Qt::FastTransformation);
    }

    QPixmap cropToCircle(const QPixmap& _pixmap)
    {
        const int side = std::min(_pixmap.width(), _pixmap.height());
        QPixmap result(side, side);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath circle;
        circle.addEllipse(0, 0, side, side);
        painter.setClipPath(circle);
        painter.drawPixmap(0, 0, _pixmap);
        return result;
    }

    QPixmap withCircleBorder(const QPixmap& _pixmap, const QColor& _color, int _borderWidth)
    {
        if (_borderWidth == 0)
            return _pixmap.copy();
        QPixmap result(_pixmap.size());
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPixmap(0, 0, _pixmap);
        painter.setPen(QPen(_color, _borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(_borderWidth, _borderWidth, _pixmap.width() - 2 * _borderWidth, _pixmap.height() - 2 * _borderWidth);
        return result;
    }
} // namespace Utils
