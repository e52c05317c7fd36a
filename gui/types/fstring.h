#pragma once

#include <optional>
#include <vector>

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
        FString(const QString& _text, const core::data::format& _format) : text_(_text), format_(_format) {}

        bool isEmpty() const { return text_.isEmpty(); }
        int size() const { return text_.size(); }
        void clear()
        {
            text_.clear();
            format_ = {};
        }
        bool hasFormatting() const { return !format_.empty(); }
        const QString& string() const { return text_; }
        const core::data::format& formatting() const { return format_; }
        core::data::format& formatting() { return format_; }
        // Adds one range format.
        void addFormat(core::data::format_type _type, int _offset, int _length, std::optional<std::string> _data = std::nullopt);
        // Joins the pieces in order, shifting their ranges.
        static FString fromParts(const std::vector<FString>& _parts);

        // Appends _other, shifting its ranges behind this text.
        FString& operator+=(const FString& _other);

        bool operator==(const FString& _other) const { return text_ == _other.text_ && format_ == _other.format_; }

    private:
        QString text_;
        core::data::format format_;
    };
} // namespace Data

namespace Data
{
    // A part of a formatted text: offset and length (-1: to the end).
    class FStringView
    {
    public:
        FStringView() = default;
        FStringView(const FString& _string, int _offset = 0, int _length = -1);

        // The part as a formatted text of its own, ranges cut to it.
        FString toFString() const;
        QString string() const;
        int size() const { return length_; }
        bool isEmpty() const { return length_ <= 0; }
        bool hasFormatting() const { return toFString().hasFormatting(); }

    private:
        const FString* string_ = nullptr;
        int offset_ = 0;
        int length_ = 0;
    };
} // namespace Data
