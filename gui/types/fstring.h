#pragma once

#include <QString>

#include "common.shared/message_processing/text_formatting.h"

namespace Data
{
    // Formatted text: a plain text and its format ranges.
    class FString
    {
    public:
        FString() = default;
        FString(const QString& _text) : text_(_text) {}
        // One range of _type over the whole text, carrying _data.
        FString(const QString& _text, core::data::format_type _type, const std::string& _data);

        bool isEmpty() const { return text_.isEmpty(); }
        bool hasFormatting() const { return !format_.empty(); }
        const QString& string() const { return text_; }
        const core::data::format& formatting() const { return format_; }

        // Appends _other, shifting its ranges behind this text.
        FString& operator+=(const FString& _other);

    private:
        QString text_;
        core::data::format format_;
    };
} // namespace Data
