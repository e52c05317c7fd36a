// Arbitrary UTF-16 cut into caption lexemes in each mode: the lexemes give back the text without
// its U+0000, in order.
#include <cstdint>
#include <cstdlib>

#include "gui/cache/emoji/Emoji.h"
#include "gui/controls/TextEmojiWidget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool ready = []
    {
        Emoji::initEmojiTables();
        return true;
    }();
    (void)ready;
    QString text(reinterpret_cast<const QChar*>(_data), int(_size / 2));
    for (int mode = 0; mode < 4; ++mode)
    {
        Ui::TewLexList list;
        Ui::lexText(text, list, mode & 1, mode & 2);
        QString joined;
        for (const auto& lex : list.lexemes())
        {
            if (auto t = dynamic_cast<const Ui::TewLexText*>(lex.get()))
                joined += t->text();
            else if (auto e = dynamic_cast<const Ui::TewLexEmoji*>(lex.get()))
                joined += e->source();
        }
        if (joined != QString(text).remove(QChar(0)) || list.count() != int(list.lexemes().size()))
            std::abort();
    }
    return 0;
}
