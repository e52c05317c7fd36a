// Arbitrary text with arbitrary format ranges cut into message parts (previews on and off,
// text-only on and off) and built into a message row laid out at width 600: nothing crashes and
// every part lies inside the text.
#include <cstdint>
#include <cstdlib>

#include <QApplication>

#include "gui/cache/emoji/Emoji.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemLayout.h"

// fontconfig keeps its caches until exit, which the leak check at exit reports
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool ready = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // no theme is loaded here, and its lookups complain on every input
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static int argc = 1;
        static char name[] = "message_parts";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        Emoji::initEmojiTables();
        return true;
    }();
    (void)ready;
    if (_size < 2)
        return 0;
    const int count = _data[0] % 8;
    const int flags = _data[1];
    _data += 2;
    _size -= 2;
    core::data::format format;
    for (int i = 0; i < count && _size >= 4; ++i)
    {
        const auto type = core::data::format_type(1u << (_data[0] % 11));
        // negative offsets and ranges past the end come from outside too
        format.push_back({type, {int(int8_t(_data[1])), int(int8_t(_data[2])), _data[3] % 8}, std::nullopt});
        _data += 4;
        _size -= 4;
    }
    const QString text(reinterpret_cast<const QChar*>(_data), int(_size / 2));
    const Data::FString source(text, format);

    using namespace Ui::ComplexMessage;
    const auto result = splitText(source, flags & 1, flags & 2);
    for (const auto& part : result.parts)
    {
        if (part.position < 0 || part.position + part.text.size() > text.size())
            std::abort();
    }

    Data::MessageBuddy msg;
    msg.aimId = QStringLiteral("fuzz@uin");
    msg.id = 1;
    msg.text = source;
    msg.setOutgoing(flags & 4);
    if (flags & 8)
    {
        Data::Quote quote;
        quote.text = source;
        quote.isForward = flags & 16;
        msg.quotes.push_back(quote);
    }
    auto item = makeComplexItem(nullptr, msg, (flags & 32) ? 1 : 0);
    item->itemLayout()->setGeometry(QRect(0, 0, 600, 400));
    delete item;
    (void)formatPartsText(text);
    return 0;
}
