// Arbitrary text with arbitrary format ranges, then a script of edits, joins, views and parts:
// nothing reads outside the text, and every view's text lies inside its string.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gui/types/fstring.h"

namespace
{
    struct FuzzInput
    {
        const uint8_t* data;
        size_t size;

        int32_t next()
        {
            int32_t value = 0;
            const size_t n = std::min(size, sizeof(value));
            std::memcpy(&value, data, n);
            data += n;
            size -= n;
            return value;
        }
        uint8_t byte()
        {
            if (size == 0)
                return 0;
            --size;
            return *data++;
        }
        // small numbers, mostly inside short texts, sometimes negative
        int small() { return int(int8_t(byte())) % 40; }
    };

    void checkView(const Data::FStringView& _v)
    {
        const auto s = _v.string();
        if (s.size() < 0 || s.size() > _v.size())
            std::abort();
        for (const auto& r : _v.getFormatting())
        {
            if (r.range.offset < 0 || r.range.length < 1 || r.range.offset + r.range.length > _v.size())
                std::abort();
        }
        (void)_v.toFString();
        (void)_v.trimmed().toString();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    FuzzInput in{_data, _size};
    core::data::format format;
    const int count = in.byte() % 9;
    for (int i = 0; i < count && in.size >= 3; ++i)
    {
        const auto type = core::data::format_type(1u << (in.byte() % 11));
        const int offset = in.small();
        const int length = in.small();
        format.push_back({type, {offset, length}, (in.byte() & 1) ? std::optional<std::string>("@[1]") : std::nullopt});
    }
    const int textLength = std::min<size_t>(in.byte() % 32, in.size / 2);
    QString text(reinterpret_cast<const QChar*>(in.data), textLength);
    in.data += textLength * 2;
    in.size -= textLength * 2;

    Data::FString s(text, format);
    Data::FStringView view(s, in.small(), in.small());
    std::vector<Data::FString::Part> parts;
    while (in.size > 0)
    {
        const QString piece = QString(QChar(u'a' + in.byte() % 26)) + QChar(u' ');
        switch (in.byte() % 16)
        {
        case 0:
            s.insert(in.small(), piece);
            break;
        case 1:
            s.remove(in.small(), in.small());
            break;
        case 2:
            s.replace(in.small(), in.small(), piece);
            break;
        case 3:
            s.chop(in.small());
            break;
        case 4:
            s += Data::FString(piece, core::data::format_type::bold);
            break;
        case 5:
            s += view;
            break;
        case 6:
            s += s;
            break;
        case 7:
            view = Data::FStringView(s, in.small(), in.small());
            break;
        case 8:
            view = view.mid(in.small(), in.small());
            break;
        case 9:
            view.chop(in.small());
            break;
        case 10:
            (void)view.tryToAppend(Data::FStringView(s, in.small(), in.small()));
            break;
        case 11:
            (void)view.tryToAppend(QStringView(piece));
            break;
        case 12:
            s = view.replaceBy(piece, in.byte() & 1);
            view = Data::FStringView(s);
            break;
        case 13:
            parts.emplace_back(s);
            parts.emplace_back(view);
            parts.emplace_back(piece);
            break;
        case 14:
            s.setFormat(core::data::format_type(1u << (in.byte() % 11)));
            break;
        default:
            (void)s.areMentionsAndLinksValid();
            view.setOrderedListStartIndex(in.small());
            break;
        }
        if (s.string().size() > 4096)
            s.chop(s.size() - 4096);
        checkView(view);
    }
    const auto joined = Data::FString::fromParts(parts, true);
    checkView(Data::FStringView(joined));
    if (joined.size() > 0)
        (void)joined.at(joined.size() - 1);
    return 0;
}
