#include "gui/utils/text_format_utils.h"

#include <QFontDatabase>
#include <QTextDocument>

#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Utils
{
    namespace text_format_detail
    {
        enum Property
        {
            BoldProperty = QTextFormat::UserProperty + 1,
            UnderlineProperty,
            InlineCodeProperty,
            CodeBlockFontProperty,
            QuoteProperty,
            PreProperty,
            OrderedListProperty,
            UnorderedListProperty,
            FirstOfGroupProperty,
            LastOfGroupProperty,
        };

        int blockProperty(core::data::format_type _type)
        {
            switch (_type)
            {
            case core::data::format_type::quote:
                return QuoteProperty;
            case core::data::format_type::pre:
                return PreProperty;
            case core::data::format_type::ordered_list:
                return OrderedListProperty;
            case core::data::format_type::unordered_list:
                return UnorderedListProperty;
            default:
                return 0;
            }
        }
    } // namespace text_format_detail

    using namespace text_format_detail;

    bool isMentionHref(const QString& _href)
    {
        return _href.startsWith(u"@[") && _href.endsWith(u']');
    }

    ReplacementRecords insertText(QTextCursor& _cursor, const QString& _text, const std::map<QString, QString>& _mentions, int, bool, int,
                                  int, int)
    {
        ReplacementRecords records;
        QTextCharFormat base = _cursor.charFormat();
        // text typed after a picture is text
        if (base.isImageFormat())
        {
            base.clearProperty(QTextFormat::ImageName);
            base.clearProperty(QTextFormat::ObjectType);
        }
        QString pending;
        const auto flush = [&]
        {
            if (!pending.isEmpty())
                _cursor.insertText(pending, base);
            pending.clear();
        };
        int i = 0;
        while (i < _text.size())
        {
            const QChar c = _text.at(i);
            if (c == u'\r' || c == u'\n')
            {
                flush();
                _cursor.insertBlock();
                _cursor.setCharFormat(base);
                i += (c == u'\r' && i + 1 < _text.size() && _text.at(i + 1) == u'\n') ? 2 : 1;
                continue;
            }
            if (c == u'@' && _text.midRef(i, 2) == u"@[")
            {
                const int close = _text.indexOf(u']', i + 2);
                if (close > 0)
                {
                    const QString id = _text.mid(i + 2, close - i - 2);
                    const auto it = _mentions.find(id);
                    if (it != _mentions.end() && !it->second.isEmpty())
                    {
                        flush();
                        QTextCharFormat mention = base;
                        mention.setAnchor(true);
                        mention.setAnchorHref(QStringLiteral("@[") + id + u']');
                        mention.setForeground(Ui::MessageStyle::getLinkColor());
                        mention.setFontUnderline(false);
                        _cursor.insertText(it->second, mention);
                        _cursor.setCharFormat(base);
                        const int sourceLength = close - i + 1;
                        if (sourceLength != it->second.size())
                            records.push_back({i, sourceLength, int(it->second.size())});
                        i = close + 1;
                        continue;
                    }
                }
            }
            pending.append(c);
            ++i;
        }
        flush();
        return records;
    }

    bool hasCharFormat(const QTextCharFormat& _format, core::data::format_type _type)
    {
        using ft = core::data::format_type;
        switch (_type)
        {
        case ft::bold:
            return _format.boolProperty(BoldProperty);
        case ft::italic:
            return _format.fontItalic();
        case ft::underline:
            return _format.boolProperty(UnderlineProperty);
        case ft::strikethrough:
            return _format.fontStrikeOut();
        case ft::inline_code:
            return _format.boolProperty(InlineCodeProperty);
        case ft::link:
            return _format.isAnchor() && !_format.anchorHref().isEmpty() && !isMentionHref(_format.anchorHref());
        case ft::mention:
            return _format.isAnchor() && isMentionHref(_format.anchorHref());
        default:
            return false;
        }
    }

    QFont monospaceFont()
    {
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }

    void setBold(QTextCharFormat& _format, bool _on)
    {
        _format.setProperty(BoldProperty, _on);
        _format.setFontWeight(_on ? QFont::Bold : QFont::Normal);
    }

    void setUnderline(QTextCharFormat& _format, bool _on)
    {
        _format.setProperty(UnderlineProperty, _on);
        _format.setFontUnderline(_on);
    }

    void setInlineCode(QTextCharFormat& _format, bool _on)
    {
        _format.setProperty(InlineCodeProperty, _on);
        if (_on)
            _format.setFontFamily(monospaceFont().family());
        else
            _format.clearProperty(QTextFormat::FontFamily);
    }

    void setCodeBlockFont(QTextCharFormat& _format, bool _on)
    {
        _format.setProperty(CodeBlockFontProperty, _on);
        if (_on)
            _format.setFontFamily(monospaceFont().family());
        else if (!_format.boolProperty(InlineCodeProperty))
            _format.clearProperty(QTextFormat::FontFamily);
    }

    QTextBlockFormat makeBlockFormat(core::data::format_type _type, bool _first, bool _last)
    {
        QTextBlockFormat format;
        const int property = blockProperty(_type);
        if (property == 0)
            return format;
        format.setProperty(property, true);
        format.setProperty(FirstOfGroupProperty, _first);
        format.setProperty(LastOfGroupProperty, _last);
        switch (_type)
        {
        case core::data::format_type::quote:
            format.setLeftMargin(Utils::scaleValue(12));
            break;
        case core::data::format_type::pre:
            format.setLeftMargin(Utils::scaleValue(8));
            format.setRightMargin(Utils::scaleValue(8));
            format.setTopMargin(_first ? Utils::scaleValue(6) : 0);
            format.setBottomMargin(_last ? Utils::scaleValue(6) : 0);
            break;
        default:
            format.setLeftMargin(Utils::scaleValue(20));
            break;
        }
        return format;
    }

    core::data::format_type getBlockType(const QTextBlockFormat& _format)
    {
        using ft = core::data::format_type;
        for (auto type : {ft::quote, ft::pre, ft::unordered_list, ft::ordered_list})
        {
            if (_format.boolProperty(blockProperty(type)))
                return type;
        }
        return ft::none;
    }

    bool isFirstOfGroup(const QTextBlockFormat& _format)
    {
        return _format.boolProperty(FirstOfGroupProperty);
    }

    bool isLastOfGroup(const QTextBlockFormat& _format)
    {
        return _format.boolProperty(LastOfGroupProperty);
    }

    void setFirstOfGroup(QTextBlockFormat& _format, bool _on)
    {
        _format.setProperty(FirstOfGroupProperty, _on);
        if (getBlockType(_format) == core::data::format_type::pre)
            _format.setTopMargin(_on ? Utils::scaleValue(6) : 0);
    }

    void setLastOfGroup(QTextBlockFormat& _format, bool _on)
    {
        _format.setProperty(LastOfGroupProperty, _on);
        if (getBlockType(_format) == core::data::format_type::pre)
            _format.setBottomMargin(_on ? Utils::scaleValue(6) : 0);
    }

    int getCodeBlockInset()
    {
        return Utils::scaleValue(2);
    }
} // namespace Utils
