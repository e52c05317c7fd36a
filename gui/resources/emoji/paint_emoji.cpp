// Paints the built-in emoji pictures from the colour emoji font: one transparent 104 x 104 PNG per
// row of the table, and the resource collection that packs them. Rows the font does not draw as
// one picture are reported and get none.
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextLayout>
#include <QTextStream>

namespace
{
    constexpr int kPictureSize = 104;
    constexpr int kCanvas = 160;

    // Forms that repeat another row's picture in the picker, and the repeated flags at the end.
    const QSet<QString>& withoutPicture()
    {
        static const QSet<QString> names = {
            QStringLiteral("1f590-fe0f"),
            QStringLiteral("1f575-fe0f"),
            QStringLiteral("1f3f3-fe0f"),
            QStringLiteral("1f3f3-fe0f-200d-1f308"),
            QStringLiteral("1f3f3-fe0f-200d-26a7-fe0f"),
            QStringLiteral("1f3f4-200d-2620-fe0f"),
        };
        return names;
    }

    QRect inkRect(const QImage& _image)
    {
        int left = _image.width(), top = _image.height(), right = -1, bottom = -1;
        for (int y = 0; y < _image.height(); ++y)
        {
            const auto* line = reinterpret_cast<const QRgb*>(_image.constScanLine(y));
            for (int x = 0; x < _image.width(); ++x)
            {
                if (qAlpha(line[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // The picture of one sequence, or a null image when the font has no single glyph for it.
    QImage paint(QString _text, const QFont& _font)
    {
        // Qt shapes presentation selectors apart, in a text face, which breaks the sequence in
        // two; the emoji face draws the same picture without them
        _text.remove(QChar(0xFE0F));
        QTextLayout layout(_text, _font);
        layout.beginLayout();
        auto line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return {};
        const auto runs = layout.glyphRuns();
        int glyphs = 0;
        for (const auto& run : runs)
            glyphs += run.glyphIndexes().size();
        // one glyph of the emoji face itself, not a fallback font's
        if (runs.size() != 1 || glyphs != 1 || runs.front().rawFont().familyName() != _font.family())
            return {};

        QImage canvas(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            layout.draw(&painter, QPointF(10, 10));
        }
        const QRect ink = inkRect(canvas);
        if (ink.isEmpty())
            return {};
        const QImage cropped = canvas.copy(ink).scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage picture(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.drawImage((kPictureSize - cropped.width()) / 2, (kPictureSize - cropped.height()) / 2, cropped);
        return picture;
    }
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: paint_emoji <names file> <output folder>\n");
        return 2;
    }
    QFile names(QString::fromLocal8Bit(argv[1]));
    if (!names.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(109);
    if (QFontInfo(font).family() != QLatin1String("Noto Color Emoji"))
    {
        std::fprintf(stderr, "the Noto Color Emoji font (fonts-noto-color-emoji) is missing\n");
        return 1;
    }

    const QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath(QStringLiteral("png"));
    QString qrc = QStringLiteral("<RCC>\n    <qresource prefix=\"/apple_emoji\">\n");
    int painted = 0;
    QTextStream in(&names);
    while (!in.atEnd())
    {
        const auto parts = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() < 2 || withoutPicture().contains(parts.front()))
            continue;
        QString text;
        for (int i = 1; i < parts.size(); ++i)
        {
            const char32_t point = parts[i].toUInt(nullptr, 16);
            text += QString::fromUcs4(&point, 1);
        }
        const QImage picture = paint(text, font);
        if (picture.isNull())
        {
            std::fprintf(stderr, "emoji %s: the font draws no single picture, none made\n", qPrintable(parts.front()));
            continue;
        }
        const QString file = QStringLiteral("png/") + parts.front() + QStringLiteral("_104.png");
        if (!picture.save(out.filePath(file), "PNG"))
        {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(file)));
            return 1;
        }
        qrc += QStringLiteral("        <file alias=\"%1_104.png\">%2</file>\n").arg(parts.front(), file);
        ++painted;
    }
    qrc += QStringLiteral("    </qresource>\n</RCC>\n");
    QFile collection(out.filePath(QStringLiteral("emoji_pictures.qrc")));
    if (!collection.open(QIODevice::WriteOnly | QIODevice::Truncate) || collection.write(qrc.toUtf8()) < 0)
        return 1;
    std::printf("%d emoji pictures\n", painted);
    return 0;
}
