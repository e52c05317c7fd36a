#include "gui/types/fstring.h"

#include <algorithm>

namespace
{
    using ftype = core::data::format_type;

    const std::shared_ptr<Data::FString::SharedData>& emptyFStringData()
    {
        // kept until exit: dead views fall back to it
        static const auto empty = std::make_shared<Data::FString::SharedData>();
        return empty;
    }

    bool fstringIsMentionMarker(QStringView _text)
    {
        return _text.startsWith(u"@[") && _text.endsWith(u']');
    }

    bool fstringSameData(const std::optional<std::string>& _a, const std::optional<std::string>& _b)
    {
        return _a == _b;
    }

    // The data of a mention range over the whole text, if any.
    std::optional<std::string> wholeMentionId(const Data::FString& _s)
    {
        for (const auto& r : _s.formatting())
        {
            if (r.type == ftype::mention && r.range.length == _s.size() && r.data)
                return r.data;
        }
        return std::nullopt;
    }
} // namespace

namespace Data
{
    bool isBlockFormat(core::data::format_type _type)
    {
        switch (_type)
        {
        case ftype::none:
        case ftype::bold:
        case ftype::italic:
        case ftype::underline:
        case ftype::strikethrough:
        case ftype::inline_code:
        case ftype::link:
        case ftype::mention:
            return false;
        default:
            return true;
        }
    }

    FString::FString() : d_(std::make_shared<SharedData>()) {}

    FString::FString(const FString& _other) : d_(std::make_shared<SharedData>(*_other.d_)) {}

    FString::FString(FString&& _other) noexcept : d_(std::move(_other.d_))
    {
        // a moved-from string stays usable; views of the old text follow the moved text
        _other.d_ = std::make_shared<SharedData>();
    }

    FString& FString::operator=(const FString& _other)
    {
        if (this != &_other)
            *d_ = *_other.d_;
        return *this;
    }

    FString& FString::operator=(FString&& _other) noexcept
    {
        if (this != &_other)
            *d_ = std::move(*_other.d_);
        return *this;
    }

    FString::FString(const QString& _text) : d_(std::make_shared<SharedData>(SharedData{_text, {}})) {}

    FString::FString(const QString& _text, const core::data::format& _format) : d_(std::make_shared<SharedData>(SharedData{_text, _format}))
    {
    }

    FString::FString(QString _text, core::data::range_format _range) : d_(std::make_shared<SharedData>())
    {
        d_->text = std::move(_text);
        d_->formats.push_back(std::move(_range));
    }

    FString::FString(QString _text, core::data::format_type _type, std::optional<std::string> _data) : d_(std::make_shared<SharedData>())
    {
        d_->text = std::move(_text);
        d_->formats.push_back({_type, {0, int32_t(d_->text.size()), 1}, std::move(_data)});
    }

    FString::FString(int _count, QChar _c) : d_(std::make_shared<SharedData>(SharedData{QString(_count, _c), {}})) {}

    bool FString::isTrimmedEmpty() const
    {
        return std::all_of(d_->text.cbegin(), d_->text.cend(), [](QChar _c) { return _c.isSpace(); });
    }

    bool FString::containsFormat(core::data::format_type _type) const
    {
        const auto& r = d_->formats.ranges();
        return std::any_of(r.begin(), r.end(), [_type](const auto& _f) { return _f.type == _type; });
    }

    bool FString::containsAnyFormatExceptFor(core::data::format_type _types) const
    {
        const auto set = uint32_t(_types);
        for (const auto& f : d_->formats)
        {
            if ((uint32_t(f.type) & ~set) != 0)
                return true;
            if (set != 0 && f.type == ftype::none)
                return true;
        }
        return false;
    }

    bool FString::containsListFormat() const
    {
        return containsFormat(ftype::ordered_list) || containsFormat(ftype::unordered_list);
    }

    core::data::range_format FString::getFormat(core::data::format_type _type) const
    {
        for (const auto& f : d_->formats)
        {
            if (f.type == _type)
                return f;
        }
        return {};
    }

    bool FString::areMentionsAndLinksValid() const
    {
        const auto& text = d_->text;
        for (const auto& f : d_->formats)
        {
            if (f.type == ftype::link)
            {
                if (!f.data || fstringIsMentionMarker(QString::fromStdString(*f.data)))
                    return false;
            }
            else if (f.type == ftype::mention)
            {
                const int start = std::clamp(int(f.range.offset), 0, text.size());
                const int end = std::clamp(int(f.range.offset) + std::max(0, int(f.range.length)), start, text.size());
                if (!fstringIsMentionMarker(QStringView(text).mid(start, end - start)))
                    return false;
            }
        }
        return true;
    }

    FString& FString::operator+=(const FString& _other)
    {
        auto formats = d_->formats; // the copy makes joining a string to itself safe
        const auto shift = int32_t(d_->text.size());
        for (auto r : _other.d_->formats)
        {
            r.range.offset += shift;
            auto it = std::find_if(formats.begin(), formats.end(),
                                   [&r](const core::data::range_format& _f) {
                                       return _f.type == r.type && fstringSameData(_f.data, r.data) &&
                                              _f.range.offset + _f.range.length == r.range.offset;
                                   });
            if (it != formats.end())
                it->range.length += r.range.length;
            else
                formats.push_back(std::move(r));
        }
        formats.sort();
        const QString text = _other.d_->text; // _other may be *this
        d_->formats = std::move(formats);
        d_->text += text;
        return *this;
    }

    FString& FString::operator+=(const FStringView& _other)
    {
        return *this += _other.toFString();
    }

    FString& FString::operator+=(const QString& _other)
    {
        d_->text += _other;
        return *this;
    }

    FString& FString::operator+=(QStringView _other)
    {
        d_->text.append(_other.data(), int(_other.size()));
        return *this;
    }

    FString& FString::operator+=(QChar _other)
    {
        d_->text += _other;
        return *this;
    }

    void FString::insert(int _pos, const QString& _s)
    {
        d_->text.insert(_pos, _s);
        d_->formats.on_insert(_pos, _s.size());
    }

    void FString::insert(int _pos, QChar _c)
    {
        d_->text.insert(_pos, _c);
        d_->formats.on_insert(_pos, 1);
    }

    void FString::remove(int _pos, int _count)
    {
        d_->text.remove(_pos, _count);
        d_->formats.on_remove(_pos + _count, _count);
    }

    void FString::replace(int _pos, int _count, const QString& _after)
    {
        if (_pos < 0 || _pos > d_->text.size() || _count < 0)
            return;
        _count = std::min(_count, d_->text.size() - _pos);
        d_->text.replace(_pos, _count, _after);
        const int a = _after.size();
        if (a > _count)
            d_->formats.on_insert(_pos + _count, a - _count);
        else if (a < _count)
            d_->formats.on_remove(_pos + _count - a, _count - a); // the shortening comes off the front of the span
    }

    void FString::replace(QChar _before, QChar _after)
    {
        d_->text.replace(_before, _after);
    }

    void FString::chop(int _count)
    {
        _count = std::clamp(_count, 0, d_->text.size());
        d_->text.chop(_count);
        d_->formats.clip_to_length(d_->text.size());
    }

    void FString::clear()
    {
        d_->text.clear();
        d_->formats = {};
    }

    void FString::clearFormat()
    {
        d_->formats = {};
    }

    void FString::addFormat(core::data::format_type _type, std::optional<std::string> _data)
    {
        d_->formats.push_back({_type, {0, int32_t(d_->text.size()), 1}, std::move(_data)});
        d_->formats.sort();
        d_->formats.clip_to_length(d_->text.size());
    }

    void FString::setFormat(core::data::format_type _type)
    {
        d_->formats.set_or_add({_type, {0, int32_t(d_->text.size()), 1}});
        d_->formats.sort();
        d_->formats.clip_to_length(d_->text.size());
    }

    void FString::setFormatting(const core::data::format& _format)
    {
        d_->formats = _format;
        d_->formats.clip_to_length(d_->text.size());
    }

    void FString::removeBlockFormats()
    {
        d_->formats.remove_if([](ftype _t) { return isBlockFormat(_t); });
    }

    void FString::removeMentionFormats()
    {
        d_->formats.remove_if([](ftype _t) { return _t == ftype::mention; });
    }

    FString FString::fromParts(const std::vector<Part>& _parts, bool _skipRepeatedMentions)
    {
        FString result;
        std::optional<std::string> previousMention;
        for (const auto& part : _parts)
        {
            if (const auto s = std::get_if<QString>(&part))
            {
                result += *s;
            }
            else if (const auto sv = std::get_if<QStringView>(&part))
            {
                result += *sv;
            }
            else if (const auto v = std::get_if<FStringView>(&part))
            {
                result += *v;
            }
            else if (const auto f = std::get_if<FString>(&part))
            {
                if (!_skipRepeatedMentions)
                {
                    result += *f;
                    continue;
                }
                auto mention = wholeMentionId(*f);
                if (!(mention && mention == previousMention))
                    result += *f;
                previousMention = std::move(mention);
            }
        }
        return result;
    }

    bool FString::operator==(const FString& _other) const
    {
        return d_->text == _other.d_->text && d_->formats == _other.d_->formats;
    }

    FStringView::FStringView() : base_(emptyFStringData()) {}

    FStringView::FStringView(const FString& _string, int _offset, int _size) : base_(_string.d_)
    {
        const int length = _string.size();
        if (_size == -1 && _offset >= 0)
            _size = length - _offset;
        if (_offset < 0 || _size < 0 || int64_t(_offset) + _size > length)
            _offset = _size = 0;
        offset_ = _offset;
        size_ = _size;
    }

    std::shared_ptr<FString::SharedData> FStringView::base() const
    {
        if (auto strong = base_.lock())
            return strong;
        base_ = emptyFStringData();
        offset_ = 0;
        size_ = 0;
        return emptyFStringData();
    }

    QStringView FStringView::string() const
    {
        const auto b = base();
        if (b->text.size() < offset_ + size_)
            return {};
        // the text lives as long as its string; a view must not outlive the string it reads
        return QStringView(b->text).mid(offset_, size_);
    }

    FString FStringView::toFString() const
    {
        return FString(toString(), getFormatting());
    }

    bool FStringView::isEmpty() const
    {
        const auto b = base();
        return size_ == 0 || b->text.isEmpty();
    }

    core::data::range FStringView::rangeOf(const QString& _needle) const
    {
        const int pos = string().indexOf(_needle);
        if (pos < 0)
            return {0, 0, 1};
        return {offset_ + pos, int32_t(_needle.size()), 1};
    }

    FStringView FStringView::getFullView() const
    {
        FStringView v;
        v.base_ = base();
        v.offset_ = 0;
        v.size_ = v.base_.lock()->text.size();
        return v;
    }

    FStringView FStringView::mid(int _pos, int _count) const
    {
        FStringView v;
        v.base_ = base_;
        const int64_t start = std::max<int64_t>(std::min<int64_t>(_pos, size_), 0);
        const int64_t end = std::max<int64_t>(std::min<int64_t>(int64_t(_pos) + _count, size_), 0);
        if (end - start < 0)
            return v; // offset and size 0 on the same base
        v.offset_ = offset_ + int(start);
        v.size_ = int(end - start);
        return v;
    }

    void FStringView::chop(int _count)
    {
        size_ -= std::clamp(_count, 0, size_);
    }

    FStringView FStringView::trimmed() const
    {
        const auto s = string();
        int first = 0;
        while (first < s.size() && s.at(first).isSpace())
            ++first;
        if (first == s.size())
        {
            FStringView v = *this;
            v.offset_ = offset_ + int(s.size());
            v.size_ = 0;
            return v;
        }
        int last = int(s.size()) - 1;
        while (last > first && s.at(last).isSpace())
            --last;
        return mid(first, last - first + 1);
    }

    core::data::format FStringView::getFormattingUnsorted() const
    {
        const auto b = base();
        core::data::format result;
        for (const auto& f : b->formats)
        {
            const int64_t start = std::max<int64_t>(f.range.offset, offset_);
            const int64_t end = std::min<int64_t>(int64_t(f.range.offset) + f.range.length, int64_t(offset_) + size_);
            if (end - start < 1)
                continue;
            auto copy = f;
            copy.range.offset = int32_t(start - offset_);
            copy.range.length = int32_t(end - start);
            result.push_back(std::move(copy));
        }
        return result;
    }

    core::data::format FStringView::getFormatting() const
    {
        auto result = getFormattingUnsorted();
        result.sort();
        return result;
    }

    bool FStringView::hasFormatting() const
    {
        return !getFormattingUnsorted().empty();
    }

    bool FStringView::containsFormat(core::data::format_type _type) const
    {
        const auto f = getFormattingUnsorted();
        return std::any_of(f.begin(), f.end(), [_type](const auto& _r) { return _r.type == _type; });
    }

    bool FStringView::isFullyFormatted(core::data::format_type _types) const
    {
        const auto set = uint32_t(_types);
        const auto b = base();
        for (const auto& f : b->formats)
        {
            const bool inSet = (set == 0) ? f.type == ftype::none : (f.type != ftype::none && (uint32_t(f.type) & ~set) == 0);
            if (inSet && f.range.offset <= offset_ && int64_t(f.range.offset) + f.range.length >= int64_t(offset_) + size_)
                return true;
        }
        return false;
    }

    void FStringView::setOrderedListStartIndex(int _start)
    {
        if (containsFormat(ftype::ordered_list))
            base()->formats.set_ordered_list_start(_start);
    }

    FString FStringView::replaceBy(QStringView _newText, bool _keepMentions) const
    {
        core::data::format kept;
        const auto oldText = toString().toStdString();
        for (auto f : getFormatting())
        {
            if (f.range.offset != 0 || f.range.length != size_)
                continue;
            const bool mention = f.type == ftype::mention;
            if (mention && !_keepMentions)
                continue;
            f.range.length = int32_t(_newText.size());
            if (mention)
                f.data = oldText;
            kept.push_back(std::move(f));
        }
        kept.sort();
        return FString(_newText.toString(), kept);
    }

    bool FStringView::tryToAppend(const FStringView& _other)
    {
        if (isEmpty())
        {
            *this = _other;
            return true;
        }
        if (_other.isEmpty())
            return true;
        const auto b = base();
        const auto ob = _other.base();
        if (b->text != ob->text || _other.offset_ < offset_ + size_)
            return false;
        for (int i = offset_ + size_; i < _other.offset_; ++i)
        {
            const auto c = b->text.at(i);
            if (c != u' ' && c != u'\n' && c != u'\r')
                return false;
        }
        size_ = _other.offset_ + _other.size_ - offset_;
        return true;
    }

    bool FStringView::tryToAppend(QChar _c)
    {
        const auto b = base();
        const int next = offset_ + size_;
        if (next >= b->text.size() || b->text.at(next) != _c)
            return false;
        ++size_;
        return true;
    }

    bool FStringView::tryToAppend(QStringView _s)
    {
        const auto b = base();
        if (!QStringView(b->text).mid(std::min(offset_ + size_, b->text.size())).startsWith(_s))
            return false;
        size_ += int(_s.size());
        return true;
    }
} // namespace Data
