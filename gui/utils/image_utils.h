#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "common.shared/utils/image_extension.h"

namespace Utils
{
    // Resource pictures exist once per scale step and are named by their 100 % variant: "_100" in a
    // file name or a "/100/" folder. The name of the variant for the current scale, 200 at most.
    QString parse_image_name(const QString& _imageName);
    QPixmap loadPixmap(const QString& _resource);

    // Extensions without the dot, compared ignoring case. isImageExtension (still images and "gif")
    // comes with image_extension.h.
    bool isStaticImageExtension(QStringView _ext);
    bool isVideoExtension(QStringView _ext);
    const QStringList& getVideoExtensions();

    // The header of an inline image: "data:image/<format>;base64" for a format the image reader
    // knows; an empty format and length 0 when the data has none. The length leaves out the comma.
    struct DataImageHeader
    {
        QByteArray format;
        int length = 0;
    };
    DataImageHeader parseDataImageHeader(const QByteArray& _data);

    bool isDataImageUrl(const QString& _text);
    // Whole groups of four standard Base64 characters, the last one optionally padded with "=" or
    // "=="; empty data counts.
    bool isBase64(const QByteArray& _data);
    // Twice as wide as high or twice as high as wide; never for a height of 0.
    bool isPanoramic(const QSize& _size);

    // How a panoramic picture meets a size limit: fitted into it, or covering it.
    enum class PanoramicCheck
    {
        no = 0,
        yes = 1,
    };

    // The loaders: an invalid _limit means none; _fullSize gets the size before any scaling. They
    // report failure only through their result and then leave the out-parameters untouched.
    bool loadImageFromFile(const QString& _path, QSize _limit, QImage& _image, QSize& _fullSize, PanoramicCheck _mode = PanoramicCheck::no);
    // Also false without an application object: pixmaps need one.
    bool loadPixmapFromFile(const QString& _path, QSize _limit, QPixmap& _pixmap, QSize& _fullSize,
                            PanoramicCheck _mode = PanoramicCheck::no);
    bool loadImageFromBytes(const QByteArray& _data, QSize _limit, QImage& _image, QSize& _fullSize);
    bool loadImageWithFormat(const QByteArray& _data, const QByteArray& _format, QSize _limit, QImage& _image, QSize& _fullSize);
    // Bytes, or an inline image with its data-URL header.
    bool loadImageFromData(const QByteArray& _data, QSize _limit, QImage& _image, QSize& _fullSize);
    // A data URL that may be percent-encoded; bytes without a header are decoded as they are.
    bool loadImageFromDataUrl(const QByteArray& _data, QSize _limit, QImage& _image, QSize& _fullSize);
    bool loadPixmapFromData(const QByteArray& _data, QSize _limit, QPixmap& _pixmap, QSize& _fullSize);
    // SVG (on white) or a raster format, with the EXIF orientation (1 to 8) applied to rasters.
    bool loadPixmapFromImageData(const QByteArray& _data, QPixmap& _pixmap, int _exifOrientation);
    bool loadPixmapFromFileData(const QString& _path, QPixmap& _pixmap);

    // The EXIF orientation (1 to 8) of a picture file; 1 when it cannot be read.
    int exifOrientation(const QString& _path);
    // Turns and mirrors the pixmap as the orientation says; 1 and unknown values leave it.
    void applyExifOrientation(int _orientation, QPixmap& _pixmap);

    // Bit 2: left-right, bit 1: top-bottom.
    struct MirrorDirection
    {
        enum : int
        {
            vertical = 0x1,
            horizontal = 0x2,
            both = vertical | horizontal,
        };
    };
    QPixmap mirrorPixmap(const QPixmap& _pixmap, int _direction);
    // A square of the shorter side, transparent outside the inscribed circle.
    QPixmap cropToCircle(const QPixmap& _pixmap);
    QPixmap withCircleBorder(const QPixmap& _pixmap, const QColor& _color, int _borderWidth);
} // namespace Utils
