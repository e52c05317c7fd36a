#include "gui/types/fstring.h"

namespace Data
{
    FString::FString(const QString& _text, core::data::format_type _type, const std::string& _data) : text_(_text)
    {
        if (!_text.isEmpty())
            format_.push_back({_type, {0, int32_t(_text.size())}, _data});
    }

    FString& FString::operator+=(const FString& _other)
    {
        const auto shift = int32_t(text_.size());
        text_ += _other.text_;
        for (auto r : _other.format_)
        {
            r.range.offset += shift;
            format_.push_back(std::move(r));
        }
        return *this;
    }

    void FString::addFormat(core::data::format_type _type, int _offset, int _length, std::optional<std::string> _data)
    {
        format_.push_back({_type, {_offset, _length}, std::move(_data)});
    }

    FString FString::fromParts(const std::vector<FString>& _parts)
    {
        FString result;
        for (const auto& part : _parts)
            result += part;
        return result;
    }

    FStringView::FStringView(const FString& _string, int _offset, int _length) : string_(&_string)
    {
        offset_ = std::clamp(_offset, 0, _string.size());
        length_ = (_length < 0) ? _string.size() - offset_ : std::min(_length, _string.size() - offset_);
    }

    QString FStringView::string() const
    {
        return string_ ? string_->string().mid(offset_, length_) : QString();
    }

    FString FStringView::toFString() const
    {
        if (!string_)
            return {};
        FString result(string());
        for (const auto& r : string_->formatting())
        {
            // a range with a negative offset or no length means nothing
            if (r.range.offset < 0 || r.range.length <= 0)
                continue;
            const int start = std::max(int(r.range.offset), offset_);
            const int end = std::min(int(r.range.offset + r.range.length), offset_ + length_);
            if (end <= start)
                continue;
            auto copy = r;
            copy.range.offset = start - offset_;
            copy.range.length = end - start;
            result.formatting().push_back(copy);
        }
        return result;
    }
} // namespace Data
