// The text formats of the rich text edit: toggling by user actions, applying ranges, the keys
// around block formats, typing formats and the painting of quotes, code blocks and lists.
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "gui/controls/TextEditEx.h"
#include "gui/controls/textrendering/TextBlockDecorations.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/features.h"
#include "gui/utils/message_markers.h"
#include "gui/utils/text_format_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace text_formats_detail
    {
        using ft = core::data::format_type;

        constexpr ft inlineTypes[] = {ft::bold, ft::italic, ft::underline, ft::strikethrough, ft::inline_code, ft::link};

        bool isInlineType(ft _type)
        {
            return _type == ft::bold || _type == ft::italic || _type == ft::underline || _type == ft::strikethrough ||
                   _type == ft::inline_code || _type == ft::link || _type == ft::mention;
        }

        void setInline(QTextCharFormat& _format, ft _type, bool _on, const QString& _data)
        {
            switch (_type)
            {
            case ft::bold:
                Utils::setBold(_format, _on);
                break;
            case ft::italic:
                _format.setFontItalic(_on);
                break;
            case ft::underline:
                Utils::setUnderline(_format, _on);
                break;
            case ft::strikethrough:
                _format.setFontStrikeOut(_on);
                break;
            case ft::inline_code:
                Utils::setInlineCode(_format, _on);
                break;
            case ft::link:
            case ft::mention:
                _format.setAnchor(_on);
                _format.setAnchorHref(_on ? _data : QString());
                _format.setFontUnderline(_on && _type == ft::link);
                if (_on)
                    _format.setForeground(Styling::getColor(Styling::StyleVariable::TEXT_PRIMARY));
                else
                    _format.clearForeground();
                break;
            default:
                break;
            }
        }

        void clearInlines(QTextCharFormat& _format)
        {
            const bool wasLink = Utils::hasCharFormat(_format, ft::link) || Utils::hasCharFormat(_format, ft::mention);
            for (auto type : {ft::bold, ft::italic, ft::underline, ft::strikethrough, ft::inline_code})
                setInline(_format, type, false, {});
            if (wasLink)
                setInline(_format, ft::link, false, {});
        }
    } // namespace text_formats_detail

    using namespace text_formats_detail;

    bool TextEditEx::isFormatEnabled() const
    {
        return formattingAllowed_ && Utils::isFormattingInInputEnabled();
    }

    int TextEditEx::getCurrentFormats() const
    {
        const auto cursor = textCursor();
        int mask = 0;
        for (auto type : inlineTypes)
        {
            if (Utils::hasCharFormat(cursor.charFormat(), type))
                mask |= int(type);
        }
        return mask | int(Utils::getBlockType(cursor.blockFormat()));
    }

    bool TextEditEx::isInBlockFormat() const
    {
        return Utils::getBlockType(textCursor().blockFormat()) != ft::none;
    }

    bool TextEditEx::isInCodeBlock() const
    {
        return (getCurrentFormats() & int(ft::pre)) != 0;
    }

    bool TextEditEx::canApplyFormat(core::data::format_type _type, bool _any) const
    {
        if (!isFormatEnabled())
            return false;
        const auto cursor = textCursor();
        const bool selection = cursor.hasSelection();
        const auto s = selection ? getText(cursor.selectionStart(), cursor.selectionEnd()) : Data::FString();
        bool f = false;
        if (selection)
        {
            for (const auto& r : s.formatting())
                f |= r.type != ft::mention;
        }
        else
        {
            f = getCurrentFormats() != 0;
        }
        if (_any)
            return selection || f;

        const QString t = cursor.selectedText();
        bool allCode = false;
        if (selection && !s.isEmpty())
        {
            for (const auto& r : s.formatting())
                allCode |= r.type == ft::pre && r.range.offset == 0 && r.range.length >= s.size();
        }
        switch (_type)
        {
        case ft::bold:
        case ft::italic:
        case ft::underline:
        case ft::strikethrough:
        case ft::inline_code:
        {
            const bool hasText = std::any_of(t.begin(), t.end(), [](QChar c) { return c != QChar::ObjectReplacementCharacter; });
            return selection && hasText && !allCode;
        }
        case ft::link:
        case ft::quote:
        case ft::pre:
        case ft::ordered_list:
        case ft::unordered_list:
            return !t.trimmed().isEmpty() && !allCode;
        case ft::none:
            return f;
        default:
            return false;
        }
    }

    void TextEditEx::onFormatUserAction(core::data::format_type _type)
    {
        if (!hasFocus())
            return;
        if (textCursor().hasSelection())
        {
            runSelectionAction(_type);
        }
        else if (_type == ft::none)
        {
            clearFormatting();
        }
        if (textCursor().atEnd())
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }

    void TextEditEx::clearFormatting()
    {
        const auto block = textCursor().block();
        auto range = splitOff({block.position(), block.length() - 1}, true);
        exitBlockFormatsIn(range);
        removeInlineTypingFormats();
    }

    void TextEditEx::runSelectionAction(core::data::format_type _type)
    {
        if (!canApplyFormat(_type, false))
            return;
        auto cursor = textCursor();
        core::data::range r{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
        switch (_type)
        {
        case ft::none:
            applyFormat({ft::none, r}, false);
            break;
        case ft::link:
            runLinkDialog(r);
            break;
        case ft::quote:
        case ft::pre:
        case ft::ordered_list:
        case ft::unordered_list:
            blockToggle(_type, r, false);
            break;
        default:
            applyInline(r, _type, {});
            break;
        }
        cursor = textCursor();
        cursor.setPosition(std::min(r.offset + r.length, document()->characterCount() - 1));
        setTextCursor(cursor);
        formatChangedByKey_ = true;
    }

    void TextEditEx::runLinkDialog(core::data::range _range)
    {
        const auto text = getText(_range.offset, _range.offset + _range.length);
        QString display = Utils::convertMentions(text.string(), mentions_);
        if (display.trimmed().isEmpty())
            return;
        QString url;
        for (const auto& range : text.formatting())
        {
            if (range.type == ft::link && range.data)
            {
                url = QString::fromStdString(*range.data);
                break;
            }
        }
        Utils::elideText(display, 45);
        if (Utils::editLink(this, display, url) && !url.isEmpty())
            setLink(url, _range);
    }

    core::data::range TextEditEx::applyFormat(const core::data::range_format& _format, bool _keepBlocks)
    {
        auto range = _format.range;
        const int size = document()->characterCount() - 1;
        if (range.offset < 0 || range.length <= 0 || range.offset >= size)
            return {};
        range.length = std::min(range.length, size - range.offset);
        const QString data = _format.data ? QString::fromStdString(*_format.data) : QString();
        if (_format.type == ft::none)
        {
            applyInline(range, ft::none, {});
            range = splitOff(range, true);
            exitBlockFormatsIn(range);
            return range;
        }
        if (isInlineType(_format.type))
        {
            applyInline(range, _format.type, data);
            return range;
        }
        if (!_keepBlocks)
            range = splitOff(range, false);
        exitBlockFormatsIn(range);
        blockToggle(_format.type, range, _keepBlocks);
        return range;
    }

    void TextEditEx::modifyCharFormat(core::data::range _range, const std::function<void(QTextCharFormat&)>& _change, bool _skipCodeBlocks)
    {
        // runs first, changes after: a format change merges and splits the fragments
        struct Run
        {
            int from;
            int to;
            QTextCharFormat format;
        };
        std::vector<Run> runs;
        const int end = _range.offset + _range.length;
        for (auto block = document()->findBlock(_range.offset); block.isValid() && block.position() < end; block = block.next())
        {
            if (_skipCodeBlocks && Utils::getBlockType(block.blockFormat()) == ft::pre)
                continue;
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const auto fragment = it.fragment();
                const int from = std::max(fragment.position(), _range.offset);
                const int to = std::min(fragment.position() + fragment.length(), end);
                if (to > from)
                    runs.push_back({from, to, fragment.charFormat()});
            }
        }
        for (auto& run : runs)
        {
            _change(run.format);
            QTextCursor cursor(document());
            cursor.setPosition(run.from);
            cursor.setPosition(run.to, QTextCursor::KeepAnchor);
            cursor.setCharFormat(run.format);
        }
    }

    void TextEditEx::applyInline(core::data::range _range, core::data::format_type _type, const QString& _data)
    {
        bool on = true;
        if (_type != ft::none && _type != ft::link && _type != ft::mention)
        {
            bool allHave = true;
            const int end = _range.offset + _range.length;
            for (auto block = document()->findBlock(_range.offset); block.isValid() && block.position() < end; block = block.next())
            {
                if (Utils::getBlockType(block.blockFormat()) == ft::pre)
                    continue;
                for (auto it = block.begin(); !it.atEnd(); ++it)
                {
                    const auto fragment = it.fragment();
                    if (fragment.position() + fragment.length() > _range.offset && fragment.position() < end)
                        allHave &= Utils::hasCharFormat(fragment.charFormat(), _type);
                }
            }
            on = !allHave;
        }
        silentEdit(
            [&]
            {
                modifyCharFormat(
                    _range,
                    [&](QTextCharFormat& _format)
                    {
                        if (_type == ft::none)
                            clearInlines(_format);
                        else
                            setInline(_format, _type, on, _data);
                    },
                    true);
                return true;
            });
    }

    void TextEditEx::setLink(const QString& _url, core::data::range _range)
    {
        modifyCharFormat(
            _range, [](QTextCharFormat& _f) { setInline(_f, ft::link, false, {}); }, true);
        applyInline(_range, ft::link, _url);
        auto cursor = textCursor();
        cursor.setPosition(_range.offset + _range.length);
        setTextCursor(cursor);
        settleTypingFormats();
    }

    void TextEditEx::setBlockFormatOf(const QTextBlock& _block, const QTextBlockFormat& _format)
    {
        QTextCursor cursor(_block);
        cursor.setBlockFormat(_format);
    }

    void TextEditEx::exitBlockFormat(int _blockNumber)
    {
        const auto block = document()->findBlockByNumber(_blockNumber);
        if (!block.isValid())
            return;
        const auto format = block.blockFormat();
        const ft type = Utils::getBlockType(format);
        if (type == ft::none)
            return;
        const bool wasFirst = Utils::isFirstOfGroup(format);
        const bool wasLast = Utils::isLastOfGroup(format);
        setBlockFormatOf(block, QTextBlockFormat());
        if (type == ft::pre && block.length() > 1)
            modifyCharFormat(
                {block.position(), block.length() - 1}, [](QTextCharFormat& _f) { Utils::setCodeBlockFont(_f, false); }, false);
        const auto next = block.next();
        if (!wasLast && next.isValid() && Utils::getBlockType(next.blockFormat()) == type)
        {
            auto f = next.blockFormat();
            Utils::setFirstOfGroup(f, true);
            setBlockFormatOf(next, f);
        }
        const auto previous = block.previous();
        if (!wasFirst && previous.isValid() && Utils::getBlockType(previous.blockFormat()) == type)
        {
            auto f = previous.blockFormat();
            Utils::setLastOfGroup(f, true);
            setBlockFormatOf(previous, f);
        }
    }

    void TextEditEx::exitBlockFormatAt(int _pos)
    {
        exitBlockFormat(document()->findBlock(_pos).blockNumber());
    }

    void TextEditEx::exitBlockFormatsIn(core::data::range _range)
    {
        const int first = document()->findBlock(_range.offset).blockNumber();
        const int last = document()->findBlock(_range.offset + _range.length).blockNumber();
        for (int n = first; n <= last; ++n)
            exitBlockFormat(n);
    }

    void TextEditEx::insertContinuedBlock(QTextCursor& _cursor)
    {
        auto format = _cursor.blockFormat();
        const ft type = Utils::getBlockType(format);
        if (type == ft::none)
        {
            _cursor.insertBlock(QTextBlockFormat(), _cursor.charFormat());
            return;
        }
        const bool wasLast = Utils::isLastOfGroup(format);
        Utils::setLastOfGroup(format, false);
        _cursor.setBlockFormat(format);
        _cursor.insertBlock(Utils::makeBlockFormat(type, false, wasLast), _cursor.charFormat());
    }

    core::data::range TextEditEx::splitOff(core::data::range _range, bool _onlyFormatted)
    {
        const int end = _range.offset + _range.length;
        const auto endBlock = document()->findBlock(end);
        if (endBlock.isValid() && end > endBlock.position() && end < endBlock.position() + endBlock.length() - 1 &&
            (!_onlyFormatted || Utils::getBlockType(endBlock.blockFormat()) != ft::none))
        {
            QTextCursor cursor(document());
            cursor.setPosition(end);
            insertContinuedBlock(cursor);
        }
        const auto startBlock = document()->findBlock(_range.offset);
        if (_range.offset > startBlock.position())
        {
            if (_onlyFormatted && Utils::getBlockType(startBlock.blockFormat()) == ft::none)
                return _range;
            QTextCursor cursor(document());
            cursor.setPosition(_range.offset);
            insertContinuedBlock(cursor);
            _range.offset += 1;
        }
        return _range;
    }

    void TextEditEx::blockToggle(core::data::format_type _type, core::data::range _range, bool _keepBlocks)
    {
        if (_type == ft::pre)
        {
            applyInline(_range, ft::none, {});
            modifyCharFormat(
                _range,
                [](QTextCharFormat& _f)
                {
                    setInline(_f, ft::link, false, {});
                    Utils::setCodeBlockFont(_f, true);
                },
                false);
        }
        const auto blocksOf = [this](core::data::range _r) {
            return std::make_pair(document()->findBlock(_r.offset).blockNumber(),
                                  document()->findBlock(_r.offset + _r.length).blockNumber());
        };

        auto [first, last] = blocksOf(_range);
        bool anyHas = false;
        for (int n = first; n <= last; ++n)
            anyHas |= Utils::getBlockType(document()->findBlockByNumber(n).blockFormat()) == _type;
        if (anyHas)
        {
            for (int n = first; n <= last; ++n)
            {
                if (Utils::getBlockType(document()->findBlockByNumber(n).blockFormat()) == _type)
                    exitBlockFormat(n);
            }
            return;
        }
        if (!_keepBlocks)
            _range = splitOff(_range, false);
        std::tie(first, last) = blocksOf(_range);
        exitBlockFormatsIn(_range);
        for (int n = first; n <= last; ++n)
            setBlockFormatOf(document()->findBlockByNumber(n), Utils::makeBlockFormat(_type, n == first, n == last));
    }

    void TextEditEx::removeSelectionKeepingGroups()
    {
        silentEdit(
            [this]
            {
                auto cursor = textCursor();
                const auto startBlock = document()->findBlock(cursor.selectionStart());
                const auto endBlock = document()->findBlock(cursor.selectionEnd());
                const auto startFormat = startBlock.blockFormat();
                const auto endFormat = endBlock.blockFormat();
                const ft startType = Utils::getBlockType(startFormat);
                const ft endType = Utils::getBlockType(endFormat);
                const bool spanned = startBlock != endBlock;
                const auto afterEnd = endBlock.next();
                cursor.removeSelectedText();
                setTextCursor(cursor);
                if (!spanned)
                    return true;
                auto joined = cursor.block();
                auto format = joined.blockFormat();
                if (Utils::isFirstOfGroup(startFormat) && startType == endType && startType != ft::none)
                    Utils::setFirstOfGroup(format, true);
                if (startType != endType || Utils::isLastOfGroup(endFormat))
                    Utils::setLastOfGroup(format, Utils::getBlockType(format) != ft::none);
                setBlockFormatOf(joined, format);
                const auto next = joined.next();
                if (next.isValid() && startType != endType && Utils::getBlockType(next.blockFormat()) != ft::none)
                {
                    auto nextFormat = next.blockFormat();
                    Utils::setFirstOfGroup(nextFormat, true);
                    setBlockFormatOf(next, nextFormat);
                }
                Q_UNUSED(afterEnd)
                return true;
            });
    }

    bool TextEditEx::handleBlockKeys(QKeyEvent* _event)
    {
        auto cursor = textCursor();
        const auto block = cursor.block();
        const auto format = block.blockFormat();
        const ft type = Utils::getBlockType(format);
        if (type == ft::none)
            return false;
        const bool backspace = _event->key() == Qt::Key_Backspace;

        if (backspace && cursor.atBlockStart())
        {
            if (Utils::isFirstOfGroup(format))
            {
                exitBlockFormat(block.blockNumber());
                return true;
            }
            const auto previous = block.previous();
            if (Utils::isLastOfGroup(format))
            {
                const bool previousFirst = Utils::isFirstOfGroup(previous.blockFormat());
                cursor.deletePreviousChar();
                setBlockFormatOf(cursor.block(), Utils::makeBlockFormat(type, previousFirst, true));
                setTextCursor(cursor);
                return true;
            }
            if (previous.isValid() && Utils::isFirstOfGroup(previous.blockFormat()))
            {
                auto f = format;
                Utils::setFirstOfGroup(f, true);
                setBlockFormatOf(block, f);
                cursor.deletePreviousChar();
                setTextCursor(cursor);
                return true;
            }
            return false;
        }
        if (type == ft::ordered_list && block.text().size() == 1 && block.text() != QStringLiteral(" "))
        {
            QTextCursor c(block);
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            c.insertText(QStringLiteral(" "));
            formatChangedByKey_ = true;
            return true;
        }
        if (!backspace && block.text().isEmpty() && block.next().isValid())
        {
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
            removeSelectionKeepingGroups();
            return true;
        }
        return false;
    }

    void TextEditEx::insertNewLine()
    {
        silentEdit(
            [this]
            {
                for (auto type : {ft::bold, ft::italic, ft::underline, ft::strikethrough, ft::inline_code, ft::link, ft::mention})
                    applyBoundaryRule(type, true, true);
                auto cursor = textCursor();
                const auto format = cursor.blockFormat();
                const ft type = Utils::getBlockType(format);
                if (type == ft::none)
                {
                    cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
                }
                else if (cursor.atBlockStart() && cursor.block().text().isEmpty() && Utils::isLastOfGroup(format))
                {
                    exitBlockFormat(cursor.blockNumber());
                }
                else
                {
                    insertContinuedBlock(cursor);
                    cursor.insertText(QStringLiteral(" "));
                    formatChangedByKey_ = true;
                }
                setTextCursor(cursor);
                if (type != ft::none)
                    removeInlineTypingFormats();
                return true;
            });
    }

    bool TextEditEx::startOrderedListBySpace()
    {
        auto cursor = textCursor();
        const auto block = cursor.block();
        if (Utils::getBlockType(block.blockFormat()) != ft::none || block.text() != QStringLiteral("1."))
            return false;
        setBlockFormatOf(block, Utils::makeBlockFormat(ft::ordered_list, true, true));
        QTextCursor c(block);
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        keepBlockFormatOnce_ = true;
        formatChangedByKey_ = true;
        c.deleteChar();
        cursor = textCursor();
        cursor.setPosition(block.position());
        setTextCursor(cursor);
        return true;
    }

    void TextEditEx::applyBoundaryRule(core::data::format_type _type, bool _a, bool _b)
    {
        auto cursor = textCursor();
        const bool atStart = cursor.atBlockStart();
        bool before = false;
        if (!atStart)
            before = Utils::hasCharFormat(cursor.charFormat(), _type);
        bool after = false;
        if (!cursor.atBlockEnd())
        {
            QTextCursor next(cursor);
            next.clearSelection();
            next.movePosition(QTextCursor::NextCharacter);
            after = Utils::hasCharFormat(next.charFormat(), _type);
        }
        if (atStart || (after != before && ((after && _a) || (before && _b))))
        {
            auto format = cursor.charFormat();
            if (Utils::hasCharFormat(format, _type))
            {
                setInline(format, _type, false, {});
                if (_type == ft::mention)
                    setInline(format, ft::link, false, {});
                setCurrentCharFormat(format);
            }
        }
    }

    void TextEditEx::settleTypingFormats()
    {
        if (!isFormatEnabled() || textCursor().hasSelection())
            return;
        for (auto type : inlineTypes)
            applyBoundaryRule(type, true, type == ft::link);
        if (isInCodeBlock())
        {
            auto format = currentCharFormat();
            Utils::setCodeBlockFont(format, true);
            setCurrentCharFormat(format);
        }
    }

    void TextEditEx::removeInlineTypingFormats()
    {
        auto format = currentCharFormat();
        clearInlines(format);
        setCurrentCharFormat(format);
    }

    void TextEditEx::onTextChanged()
    {
        cachedText_.clear();
        emojiOnlyListBlocks_.clear();
        for (auto block = document()->begin(); block.isValid(); block = block.next())
        {
            const ft type = Utils::getBlockType(block.blockFormat());
            const QString text = block.text();
            if ((type == ft::ordered_list || type == ft::unordered_list) && !text.isEmpty() &&
                std::all_of(text.begin(), text.end(), [](QChar c) { return c == QChar::ObjectReplacementCharacter; }))
                emojiOnlyListBlocks_.push_back(block.blockNumber());
        }
        silentEdit(
            [this]
            {
                bool changed = false;
                const QSignalBlocker editBlock(this);
                const QSignalBlocker documentBlock(document());
                auto cursor = textCursor();
                if (document()->isEmpty() && cursor.blockFormat().propertyCount() > 0 && !keepBlockFormatOnce_)
                {
                    cursor.setBlockFormat(QTextBlockFormat());
                    changed = true;
                }
                keepBlockFormatOnce_ = false;
                if (isFormatEnabled())
                {
                    auto frameFormat = document()->rootFrame()->frameFormat();
                    const auto code = [](const QTextBlock& _b) { return Utils::getBlockType(_b.blockFormat()) == ft::pre; };
                    const double extra = Utils::scaleValue(6);
                    const double top = initialDocumentMargin_ + (code(document()->firstBlock()) ? extra : 0);
                    const double bottom = initialDocumentMargin_ + (code(document()->lastBlock()) ? extra : 0);
                    if (!qFuzzyCompare(frameFormat.topMargin() + 1, top + 1) || !qFuzzyCompare(frameFormat.bottomMargin() + 1, bottom + 1))
                    {
                        frameFormat.setTopMargin(top);
                        frameFormat.setBottomMargin(bottom);
                        document()->rootFrame()->setFrameFormat(frameFormat);
                        changed = true;
                    }
                }
                return changed;
            });
        if (fitToText_)
            editContentChanged();
    }

    void TextEditEx::paintBlockDecorations()
    {
        if (!Utils::isFormattingInInputEnabled())
            return;
        QPainter painter(viewport());
        painter.setRenderHint(QPainter::Antialiasing);
        const int scroll = verticalScrollBar()->value();
        auto layout = document()->documentLayout();
        for (auto block = document()->begin(); block.isValid(); block = block.next())
        {
            const auto format = block.blockFormat();
            const ft type = Utils::getBlockType(format);
            if (type == ft::none || !Utils::isFirstOfGroup(format))
                continue;
            auto last = block;
            while (!Utils::isLastOfGroup(last.blockFormat()) && last.next().isValid() &&
                   Utils::getBlockType(last.next().blockFormat()) == type)
                last = last.next();
            const QRectF firstRect = layout->blockBoundingRect(block);
            const QRectF lastRect = layout->blockBoundingRect(last);
            QRectF rect(firstRect.topLeft(), lastRect.bottomRight());
            rect.translate(0, -scroll);
            if (type == ft::quote)
            {
                TextRendering::drawQuoteBar(&painter, int(rect.left()), int(rect.top()), int(rect.height()));
            }
            else if (type == ft::pre)
            {
                const int inset = Utils::getCodeBlockInset();
                rect.adjust(0, -(format.topMargin() - inset), format.leftMargin() + format.rightMargin(),
                            last.blockFormat().bottomMargin() - inset);
                TextRendering::drawCodeBackground(&painter, rect);
            }
            else
            {
                int index = 1;
                for (auto item = block;; item = item.next(), ++index)
                {
                    const QRectF itemRect = layout->blockBoundingRect(item);
                    const auto line = item.layout() ? item.layout()->lineAt(0) : QTextLine();
                    if (line.isValid())
                    {
                        double descent = line.descent();
                        if (std::find(emojiOnlyListBlocks_.begin(), emojiOnlyListBlocks_.end(), item.blockNumber()) !=
                            emojiOnlyListBlocks_.end())
                            descent /= 2;
                        const int x = qRound(itemRect.left());
                        const int y = qRound(itemRect.top() - descent + line.height()) - scroll;
                        const QColor color = palette().color(QPalette::Text);
                        if (type == ft::unordered_list)
                            TextRendering::drawListBullet(&painter, x, y, item.blockFormat().leftMargin(), QFontMetrics(font()).height(),
                                                          color);
                        else
                            TextRendering::drawListNumber(&painter, x, y, item.blockFormat().leftMargin(), font(), index, color);
                    }
                    if (item == last)
                        break;
                }
            }
        }
    }
} // namespace Ui
