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
} // namespace Data
