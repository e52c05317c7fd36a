// Arbitrary text with arbitrary ranges (overlapping paragraph ranges among them) made into a text
// unit with each code-marker mode, laid out at arbitrary widths, limits and heights, drawn into a
// small image, selected and copied: no character is shown twice and nothing reads outside the text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextRendering.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool ready = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "text_unit";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        Emoji::initEmojiTables();
        return true;
    }();
    (void)ready;
    if (_size < 6)
        return 0;
    const int width = _data[0] * 2;
    const int maxLines = int(_data[1] % 5) - 1;
    const int maxHeight = (_data[2] & 0x80) ? -1 : _data[2];
    const int codeMarkers = _data[3] % 4;
    const int count = _data[4] % 8;
    const int flags = _data[5];
    _data += 6;
    _size -= 6;
    core::data::format format;
    for (int i = 0; i < count && _size >= 4; ++i)
    {
        const auto type = core::data::format_type(1u << (_data[0] % 11));
        format.push_back({type, {_data[1] % 48, _data[2] % 48, _data[3] % 8}, std::nullopt});
        _data += 4;
        _size -= 4;
    }
    const QString text(reinterpret_cast<const QChar*>(_data), int(_size / 2));
    const Data::FString source(text, format);

    using namespace Ui::TextRendering;
    auto unit = createTextUnitFromFormatted(source, {}, (flags & 1) ? LinkDetection::LINKS_ON : LinkDetection::LINKS_OFF,
                                            (flags & 2) ? LineFeedHandling::BREAKS_TO_SPACES : LineFeedHandling::KEEP_BREAKS,
                                            EmojiSizing::EMOJI_NORMAL, codeMarkers);
    TextUnitParams params(QFont(QStringLiteral("DejaVu Sans")), Styling::ColorParameter(QColor(Qt::black)));
    params.maxLinesCount_ = maxLines;
    params.blocksInterval_ = flags >> 4;
    unit->init(params);
    unit->setMaxHeight(maxHeight);
    unit->getHeight(width, MeasureMode::Again);
    if (flags & 4)
        unit->elide(width);

    // every word views its own stretch of the unit's source
    const int length = unit->getSourceText().size();
    std::vector<std::pair<int, int>> spans;
    for (const auto& b : unit->getBlocks())
    {
        for (const auto& w : b->getWords())
        {
            const auto r = w.view.getRange();
            if (r.offset < 0 || r.length < 0 || r.offset + r.length > length)
                std::abort();
            spans.emplace_back(r.offset, r.offset + r.length);
        }
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
    {
        if (spans[i].first < spans[i - 1].second)
            std::abort();
    }

    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    unit->draw(painter, VerticalAnchor(flags % 4));
    unit->select(QPoint(0, 0), QPoint(width, unit->cachedSize().height()));
    (void)unit->getSelectedText();
    (void)unit->getText();
    return 0;
}
