// Arbitrary text with arbitrary format ranges cut into words, links on and off, as plain text and
// as a mention's text: the words' views cover the view once and in order, and nothing reads
// outside the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/textrendering/TextDrawingBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool ready = []
    {
        Emoji::initEmojiTables();
        return true;
    }();
    (void)ready;
    if (_size < 2)
        return 0;
    const int flags = _data[0];
    const int count = _data[1] % 6;
    _data += 2;
    _size -= 2;
    core::data::format format;
    for (int i = 0; i < count && _size >= 3; ++i)
    {
        const auto type = core::data::format_type(1u << (_data[0] % 11));
        format.push_back(
            {type, {_data[1] % 48, _data[2] % 48}, (_data[0] & 0x80) ? std::optional<std::string>("https://x.org") : std::nullopt});
        _data += 3;
        _size -= 3;
    }
    const QString text(reinterpret_cast<const QChar*>(_data), int(_size / 2));
    const Data::FString source(text, format);
    const Data::FStringView view(source);
    const auto links = (flags & 1) ? Ui::TextRendering::LinkDetection::LINKS_ON : Ui::TextRendering::LinkDetection::LINKS_OFF;
    const auto kind = (flags & 2) ? Ui::TextRendering::TextWord::WordKind::Mention : Ui::TextRendering::TextWord::WordKind::Text;
    const Ui::TextRendering::TextDrawingBlock block(Data::FStringView(), (flags >> 2) & 1, links);
    std::vector<Ui::TextRendering::TextWord> words;
    block.cutWords(view, links, words, kind);
    int at = 0;
    for (const auto& w : words)
    {
        if (w.view.getRange().offset != at || w.view.size() <= 0)
            std::abort();
        at += w.view.size();
        (void)w.getText();
        (void)w.getLink();
    }
    if (at != text.size())
        std::abort();
    return 0;
}
