// A text block over arbitrary text laid out at arbitrary widths, line limits and wrap policies,
// elided and drawn into a small image: every height is 0 or more.
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextDrawingBlock.h"

namespace
{
    void requireNonNegative(int _height)
    {
        if (_height < 0)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    using namespace Ui::TextRendering;
    static QFont font = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "text_block";
        static char* argv[] = {arg0, nullptr};
        new QGuiApplication(argc, argv);
        Emoji::initEmojiTables();
        QFont f(QStringLiteral("Noto Sans"));
        f.setPixelSize(13);
        return f;
    }();
    if (_size < 5)
        return 0;
    const int flags = _data[0];
    const int width = _data[1] * 2;
    const int secondWidth = _data[2] * 2;
    const int maxLines = int(_data[3] % 5) - 1; // -1 (no limit) to 3
    const int elideWidth = _data[4] * 2;
    _data += 5;
    _size -= 5;
    const QString text(reinterpret_cast<const QChar*>(_data), int(_size / 2));
    const Data::FString source(text);

    const auto links = (flags & 1) ? LinkDetection::LINKS_ON : LinkDetection::LINKS_OFF;
    TextDrawingBlock block(Data::FStringView(source), (flags >> 1) & 1, links);
    block.init(font, font, Qt::black, Qt::blue, Qt::yellow, Qt::green, (flags >> 2) % 3, EmojiSizing((flags >> 4) & 3),
               LinkUnderlineMode::Underlined, (flags >> 6) & 1);
    if (maxLines != -1)
        block.setMaxLinesCount(maxLines, (flags & 0x80) ? WrapPolicy::WRAP_SPLIT_WORDS : WrapPolicy::WRAP_WHOLE_WORDS);
    if (flags & 0x40)
        block.setHighlighted(std::vector<QString>{text.left(3)});

    requireNonNegative(block.getHeight(width, 3, MeasureMode::Again, false));
    requireNonNegative(block.getHeight(secondWidth, 3, MeasureMode::Cached, flags & 2));
    if (flags & 8)
        block.elide(elideWidth, false);
    requireNonNegative(block.getHeight(secondWidth, 3, MeasureMode::Again, false));
    // -1 stands for a block never laid out (a width of 0)
    if (block.cachedHeight() < -1)
        std::abort();

    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPoint point(1, 1);
    block.draw(painter, point, flags % 4);
    QPoint centred(1, 1);
    block.drawCentered(painter, centred, 24);
    return 0;
}
