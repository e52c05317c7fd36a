// Arbitrary text with arbitrary format ranges inserted into the rich text edit and read back:
// nothing crashes and every range read back lies inside the text read back.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QApplication>

#include "gui/controls/TextEditEx.h"

namespace
{
    class FuzzEdit : public Ui::TextEditEx
    {
    public:
        FuzzEdit() : TextEditEx(nullptr, QFont(), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID), true, true, true)
        {
            setFormattingAllowed(true);
        }
    };

    QApplication& application()
    {
        static int argc = 1;
        static char name[] = "rich_text_insert";
        static char* argv[] = {name, nullptr};
        static QApplication* app = []
        {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return new QApplication(argc, argv);
        }();
        return *app;
    }

    int32_t readInt(const uint8_t*& _data, size_t& _size)
    {
        int32_t value = 0;
        const size_t n = std::min(_size, sizeof(value));
        std::memcpy(&value, _data, n);
        _data += n;
        _size -= n;
        return value;
    }
} // namespace

// fontconfig keeps its caches until exit, which the leak check at exit reports
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    application();
    // up to eight ranges first: type bit, offset, length; the rest is the text
    core::data::format format;
    const int count = _size > 0 ? (_data[0] % 9) : 0;
    if (_size > 0)
    {
        ++_data;
        --_size;
    }
    for (int i = 0; i < count && _size >= 3; ++i)
    {
        const auto type = core::data::format_type(1u << (_data[0] % 11));
        ++_data;
        --_size;
        const int32_t offset = readInt(_data, _size) % 64;
        const int32_t length = readInt(_data, _size) % 64;
        format.push_back({type, {offset, length}, std::string("https://example.org")});
    }
    const auto text = QString::fromUtf8(reinterpret_cast<const char*>(_data), int(_size));
    FuzzEdit edit;
    edit.setMentions({{QStringLiteral("a@b"), QStringLiteral("A B")}});
    const Data::FString input(text, format);
    edit.insertFormattedText(Data::FStringView(input));
    const auto back = edit.getText();
    for (const auto& r : back.formatting())
    {
        if (r.range.offset < 0 || r.range.length < 0 || r.range.offset + r.range.length > back.size())
            std::abort();
    }
    (void)edit.getPlainText();
    return 0;
}
