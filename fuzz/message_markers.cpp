// Code markers, mention markers and file placeholders over arbitrary text and small maps:
// every call returns, and the ranges it leaves lie inside the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gui/types/fstring.h"
#include "gui/url_config.h"
#include "gui/utils/message_markers.h"

namespace
{
    void checkRanges(const Data::FString& _s)
    {
        for (const auto& r : _s.formatting())
        {
            if (r.range.length > 0 && (r.range.offset < 0 || r.range.offset + r.range.length > _s.size()))
                std::abort();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const bool hostSet = []
    {
        Ui::getUrlConfig().updateUrls({{QStringLiteral("files"), QStringLiteral("files.example.org")}});
        return true;
    }();
    (void)hostSet;
    if (_size < 4)
        return 0;
    const int mode = _data[0] % 4;
    const int rangeCount = _data[1] % 5;
    _data += 2;
    _size -= 2;
    core::data::format format;
    for (int i = 0; i < rangeCount && _size >= 3; ++i)
    {
        const auto type = (_data[0] & 1) ? core::data::format_type::mention : core::data::format_type(1u << (_data[0] % 11));
        format.push_back({type, {int8_t(_data[1]) % 40, int8_t(_data[2]) % 40}, std::string("@[1]")});
        _data += 3;
        _size -= 3;
    }
    const auto text = QString::fromUtf8(reinterpret_cast<const char*>(_data), int(_size));
    // ranges as a message brings them: inside its text
    format.remove_if([&text](const core::data::range_format& _r)
                     { return _r.range.offset < 0 || _r.range.length < 0 || _r.range.offset + _r.range.length > text.size(); });

    // keys taken from the text itself, so that they are found
    std::map<QString, QString> mentions = {{text.left(3), QStringLiteral("Ann")}, {QString(), QStringLiteral("Empty")}};
    std::map<QString, QString> files = {{QStringLiteral("L"), text.mid(1, 10)}, {text.left(2), QStringLiteral("[Photo: P]")}};

    Data::FString code(text, format);
    Utils::insertCodeMarkers(code, mode);
    checkRanges(code);
    (void)Utils::getFormattedText(text);

    (void)Utils::convertMentions(text, mentions);
    Data::FString formatted(text, format);
    Utils::convertMentions(formatted, mentions);
    checkRanges(formatted);

    (void)Utils::convertFilesPlaceholders(text, files);
    Data::FString withFiles(text, format);
    Utils::convertFilesPlaceholders(withFiles, files);
    checkRanges(withFiles);
    (void)Utils::convertBracketedPlaceholdersPlain(text, {{text.mid(2, 5), QStringLiteral("V")}});
    (void)Utils::getAimIdFromMention(text).toString();
    return 0;
}
