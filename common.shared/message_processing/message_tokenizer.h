#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <variant>

#include <QString>

#include "common.shared/message_processing/text_formatting.h"

class QDebug;

namespace common::tools
{
    enum class token_type : int32_t
    {
        undefined = 0,
        text = 1,
        formatted_text = 2,
        url = 3,
    };

    // Writes the type's name ("text", "url", ...; "#unknown" for other values).
    QDebug operator<<(QDebug _debug, token_type _type);
    std::ostream& operator<<(std::ostream& _out, token_type _type);

    struct message_token
    {
        struct link
        {
            QString text;      // as it stands in the message
            int32_t kind = -1; // scheme kind, -1 without a scheme
        };

        token_type type = token_type::undefined;
        std::variant<QString, link> data; // text for text tokens, link for url tokens
        int32_t position = 0;             // offset in the whole message text, UTF-16 units
    };

    // Cuts a message text into plain text, formatted pieces and links, in text order.
    // Pieces with a link, mention or pre format are passed through whole and never searched.
    // Consecutive non-link tokens may follow each other: consumers join them when they need runs.
    class message_tokenizer
    {
    public:
        explicit message_tokenizer(const QString& _text);
        message_tokenizer(const QString& _text, const core::data::format& _format);
        message_tokenizer(const char16_t* _text, size_t _size);
        message_tokenizer(const char16_t* _text, size_t _size, const core::data::format& _format);

        bool has_token() const { return !tokens_.empty(); }
        const message_token& current() const { return tokens_.front(); }
        void next() { tokens_.pop_front(); }

    private:
        void tokenize(const QString& _text, const core::data::format* _format);
        void tokenize_interval(const QString& _text, int32_t _offset, int32_t _count);
        void add_text(const QString& _text, int32_t _from, int32_t _to);

        std::deque<message_token> tokens_;
        token_type mode_ = token_type::text;
    };
} // namespace common::tools
