#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QMetaType>
#include <QString>
#include <QStringView>

#include "common.shared/message_processing/text_formatting.h"

namespace Data
{
    class FStringView;

    // Quote, pre and lists style whole paragraphs; everything else styles characters.
    bool isBlockFormat(core::data::format_type _type);

    // Formatted text: a text and the format ranges over it (positions in UTF-16 code units).
    // Copies are deep; the shared pointer only lets views notice that their string is gone.
    class FString
    {
    public:
        struct SharedData
        {
            QString text;
            core::data::format formats;
        };

        using Part = std::variant<FString, FStringView, QString, QStringView>;

        FString();
        FString(const FString& _other);
        FString(FString&& _other) noexcept;
        FString& operator=(const FString& _other);
        FString& operator=(FString&& _other) noexcept;
        ~FString() = default;

        FString(const QString& _text);
        FString(const QString& _text, const core::data::format& _format);
        FString(QString _text, core::data::range_format _range);
        // One range of _type over the whole text.
        FString(QString _text, core::data::format_type _type, std::optional<std::string> _data = std::nullopt);
        FString(int _count, QChar _c);

        // Text
        const QString& string() const { return d_->text; }
        int size() const { return d_->text.size(); }
        bool isEmpty() const { return d_->text.isEmpty(); }
        bool isTrimmedEmpty() const;
        QChar at(int _pos) const { return d_->text.at(_pos); }
        QChar front() const { return d_->text.front(); }
        QChar back() const { return d_->text.back(); }
        bool contains(const QString& _s) const { return d_->text.contains(_s); }
        bool contains(QChar _c) const { return d_->text.contains(_c); }
        bool startsWith(const QString& _s) const { return d_->text.startsWith(_s); }
        bool startsWith(QChar _c) const { return d_->text.startsWith(_c); }
        bool endsWith(const QString& _s) const { return d_->text.endsWith(_s); }
        bool endsWith(QChar _c) const { return d_->text.endsWith(_c); }
        int indexOf(const QString& _s, int _from = 0) const { return d_->text.indexOf(_s, _from); }
        int indexOf(QChar _c, int _from = 0) const { return d_->text.indexOf(_c, _from); }
        int lastIndexOf(QChar _c) const { return d_->text.lastIndexOf(_c); }

        // Ranges
        const core::data::format& formatting() const { return d_->formats; }
        core::data::format& formatting() { return d_->formats; }
        bool hasFormatting() const { return !d_->formats.empty(); }
        bool containsFormat(core::data::format_type _type) const;
        bool containsAnyFormatExceptFor(core::data::format_type _types) const;
        bool containsListFormat() const;
        core::data::range_format getFormat(core::data::format_type _type) const;
        // False for a link that carries a mention marker or none, or a mention over text that is no marker.
        bool areMentionsAndLinksValid() const;

        // Edits: the ranges follow the text.
        FString& operator+=(const FString& _other);
        FString& operator+=(const FStringView& _other);
        FString& operator+=(const QString& _other);
        FString& operator+=(QStringView _other);
        FString& operator+=(QChar _other);
        void insert(int _pos, const QString& _s);
        void insert(int _pos, QChar _c);
        void remove(int _pos, int _count);
        void replace(int _pos, int _count, const QString& _after);
        void replace(QChar _before, QChar _after);
        void chop(int _count);
        void clear();
        void clearFormat();
        void reserve(int _size) { d_->text.reserve(_size); }
        void addFormat(core::data::format_type _type, std::optional<std::string> _data = std::nullopt);
        void setFormat(core::data::format_type _type);
        void setFormatting(const core::data::format& _format);
        void removeBlockFormats();
        void removeMentionFormats();

        // Joins the parts in order; with _skipRepeatedMentions a part that is one whole mention of
        // the user the previous such part mentioned is left out.
        static FString fromParts(const std::vector<Part>& _parts, bool _skipRepeatedMentions = false);

        // The start index takes no part; the order of the ranges does.
        bool operator==(const FString& _other) const;
        bool operator!=(const FString& _other) const { return !(*this == _other); }

    private:
        friend class FStringView;
        std::shared_ptr<SharedData> d_;
    };

    // A window onto a formatted string; it never keeps the string alive.
    class FStringView
    {
    public:
        FStringView();
        // _size -1: to the end; a window outside the text becomes the empty window at 0.
        FStringView(const FString& _string, int _offset = 0, int _size = -1);

        QStringView string() const;
        QString toString() const { return string().toString(); }
        FString toFString() const;
        int size() const { return size_; }
        bool isEmpty() const;
        QChar at(int _i) const { return base()->text.at(offset_ + _i); }
        QChar front() const { return base()->text.at(offset_); }
        QChar back() const { return base()->text.at(offset_ + size_ - 1); }
        bool startsWith(QStringView _s) const { return string().startsWith(_s); }
        bool endsWith(QStringView _s) const { return string().endsWith(_s); }
        int indexOf(QChar _c, int _from = 0) const { return string().indexOf(_c, _from); }
        int indexOf(QStringView _s, int _from = 0) const { return string().indexOf(_s, _from); }
        int lastIndexOf(QChar _c) const { return string().lastIndexOf(_c); }
        // In the base string's coordinates; {0, 0} when not found.
        core::data::range rangeOf(const QString& _needle) const;
        core::data::range getRange() const { return {offset_, size_, 1}; }
        FStringView getFullView() const;

        FStringView mid(int _pos) const { return mid(_pos, size_ - _pos); }
        FStringView mid(int _pos, int _count) const;
        FStringView left(int _count) const { return mid(0, _count); }
        FStringView right(int _count) const { return mid(size_ - _count, _count); }
        void chop(int _count);
        FStringView trimmed() const;

        // The base ranges clipped to the view, in its coordinates.
        core::data::format getFormatting() const;
        core::data::format getFormattingUnsorted() const;
        bool hasFormatting() const;
        bool containsFormat(core::data::format_type _type) const;
        bool isFullyFormatted(core::data::format_type _types) const;
        void setOrderedListStartIndex(int _start);
        // _newText with the ranges that cover this whole view.
        FString replaceBy(QStringView _newText, bool _keepMentions = false) const;

        bool tryToAppend(const FStringView& _other);
        bool tryToAppend(QChar _c);
        bool tryToAppend(QStringView _s);

    private:
        // The base, or the shared empty string once the base is gone.
        std::shared_ptr<FString::SharedData> base() const;

        mutable std::weak_ptr<FString::SharedData> base_;
        mutable int offset_ = 0;
        mutable int size_ = 0;
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::FString)
