// Tokenizes arbitrary UTF-16 text under arbitrary format ranges and checks that every token
// is a piece of the text at its own position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common.shared/message_processing/message_tokenizer.h"

namespace
{
    int32_t read_int(const uint8_t*& _p)
    {
        int32_t v;
        std::memcpy(&v, _p, sizeof(v));
        _p += sizeof(v);
        return v;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    if (_size < 1)
        return 0;
    // First byte: the number of format ranges (up to 7), each a kind byte and two integers.
    const size_t ranges = _data[0] & 7;
    const size_t header = 1 + ranges * 9;
    if (_size < header)
        return 0;

    core::data::format format;
    const uint8_t* p = _data + 1;
    for (size_t i = 0; i < ranges; ++i)
    {
        const auto type = static_cast<core::data::format_type>(1u << (*p++ % 11));
        const int32_t offset = read_int(p);
        const int32_t length = read_int(p);
        format.push_back({type, {offset, length, 1}});
    }

    const size_t units = (_size - header) / 2;
    QString text(int(units), QChar(0));
    for (size_t i = 0; i < units; ++i)
        text[int(i)] = QChar(ushort(p[2 * i] | (p[2 * i + 1] << 8)));

    const bool formatted = _data[0] & 8;
    common::tools::message_tokenizer tokenizer =
        formatted ? common::tools::message_tokenizer(text, format) : common::tools::message_tokenizer(text);
    int32_t previous = 0;
    for (; tokenizer.has_token(); tokenizer.next())
    {
        const auto& token = tokenizer.current();
        const QString& piece = token.type == common::tools::token_type::url ? std::get<common::tools::message_token::link>(token.data).text
                                                                            : std::get<QString>(token.data);
        if (token.position < previous || token.position < 0 || token.position + piece.size() > text.size())
            std::abort();
        if (QStringView(text).mid(token.position, piece.size()) != piece)
            std::abort();
        previous = token.position;
    }
    return 0;
}
