// The rich text edit's document: reading plain and formatted text back, inserting formatted
// text, and mentions kept as one unit.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDebug>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextDocumentFragment>

#include "gui/controls/TextEditEx.h"
#include "gui/utils/message_markers.h"
#include "gui/utils/text_format_utils.h"

namespace Ui
{
    namespace text_content_detail
    {
        using ft = core::data::format_type;

        QString cleanText(QString _text)
        {
            _text.remove(QChar(0x00AD));
            _text.replace(QChar(0x00A0), u' ');
            for (QChar c : {QChar(0x2028), QChar(0x2029), QChar(0xFDD0), QChar(0xFDD1)})
                _text.replace(c, u'\n');
            return _text;
        }

        bool isBlockType(ft _type)
        {
            return _type == ft::quote || _type == ft::pre || _type == ft::ordered_list || _type == ft::unordered_list;
        }

        // Ranges from outside: cut to the text, nonsense dropped.
        core::data::format sanitize(const core::data::format& _format, int _size)
        {
            core::data::format result;
            for (auto r : _format)
            {
                if (r.range.offset < 0 || r.range.length <= 0 || r.range.offset >= _size)
                    continue;
                r.range.length = std::min(r.range.length, _size - r.range.offset);
                result.push_back(r);
            }
            return result;
        }

        QString imageName(const QTextCharFormat& _format)
        {
            return _format.isImageFormat() ? _format.toImageFormat().name() : QString();
        }
    } // namespace text_content_detail

    using namespace text_content_detail;

    QString TextEditEx::fragmentText(const QTextFragment& _fragment, int _from, int _to) const
    {
        const int start = _fragment.position();
        const int end = start + _fragment.length();
        const int cutFrom = std::max(_from - start, 0);
        const int cutTo = (_to == -1) ? end - start : std::min(end, _to) - start;
        return cleanText(_fragment.text().mid(cutFrom, cutTo - cutFrom));
    }

    QString TextEditEx::getPlainText(int _from, int _to) const
    {
        if (_from == _to || (_to != -1 && _to < _from))
            return {};
        QString result;
        bool contributed = false;
        for (auto block = document()->begin(); block.isValid(); block = block.next())
        {
            if (_to != -1 && block.position() >= _to)
                break;
            QString blockText;
            bool blockContributed = false;
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const auto fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const int start = fragment.position();
                const int end = start + fragment.length();
                if (end <= _from || (_to != -1 && start >= _to))
                    continue;
                blockContributed = true;
                const auto format = fragment.charFormat();
                if (format.isImageFormat())
                {
                    if (start < _from)
                        continue;
                    const auto found = resourceIndex_.find(imageName(format));
                    // one image per fragment character
                    if (found != resourceIndex_.end())
                    {
                        for (int i = 0; i < fragment.length() && (_to == -1 || start + i < _to); ++i)
                            blockText += found->second;
                    }
                }
                else if (format.isAnchor() && Utils::isMentionHref(format.anchorHref()))
                {
                    blockText += format.anchorHref();
                }
                else
                {
                    blockText += fragmentText(fragment, _from, _to);
                }
            }
            if (block.length() > 0 && block.position() + block.length() > _from)
                blockContributed = true;
            if (!blockContributed)
                continue;
            if (contributed)
                result += u'\n';
            result += blockText;
            contributed = true;
        }
        return result;
    }

    Data::FString TextEditEx::getText(int _from, int _to) const
    {
        if (_to == -1)
            _to = document()->characterCount() - 1;
        if (_from >= _to)
            return {};

        std::vector<Data::FString::Part> outer;
        std::vector<Data::FString::Part> group;
        ft groupType = ft::none;
        bool contributed = false;

        const auto closeGroup = [&]
        {
            if (groupType == ft::none)
                return;
            auto joined = Data::FString::fromParts(group);
            if (!joined.isEmpty())
                joined.addFormat(groupType);
            outer.push_back(joined);
            group.clear();
            groupType = ft::none;
        };

        for (auto block = document()->begin(); block.isValid(); block = block.next())
        {
            if (block.position() > _to)
                break;
            if (block.position() + block.length() <= _from)
                continue;
            const auto blockFormat = block.blockFormat();
            const ft type = Utils::getBlockType(blockFormat);
            if (groupType != ft::none && (type != groupType || Utils::isFirstOfGroup(blockFormat)))
                closeGroup();

            std::vector<Data::FString::Part>& pieces = (type != ft::none) ? group : outer;
            // the break before a group belongs to the text around it
            if (contributed)
                (groupType == ft::none ? outer : pieces).push_back(Data::FString(QStringLiteral("\n")));
            contributed = true;
            if (type != ft::none)
                groupType = type;

            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const auto fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const int start = fragment.position();
                if (start + fragment.length() <= _from || start >= _to)
                    continue;
                const auto format = fragment.charFormat();
                const QString text = fragmentText(fragment, _from, _to);
                if (format.isImageFormat())
                {
                    const auto found = resourceIndex_.find(imageName(format));
                    if (found == resourceIndex_.end())
                        continue;
                    for (int i = 0; i < text.size(); ++i)
                    {
                        Data::FString piece(found->second);
                        if (Utils::hasCharFormat(format, ft::mention))
                            piece.addFormat(ft::mention, format.anchorHref().toStdString());
                        else if (Utils::hasCharFormat(format, ft::link))
                            piece.addFormat(ft::link, format.anchorHref().toStdString());
                        pieces.push_back(piece);
                    }
                    continue;
                }
                Data::FString piece(Utils::hasCharFormat(format, ft::mention) ? format.anchorHref() : text);
                if (piece.isEmpty())
                    continue;
                for (auto t : {ft::bold, ft::italic, ft::underline, ft::strikethrough, ft::inline_code, ft::link, ft::mention})
                {
                    if (!Utils::hasCharFormat(format, t))
                        continue;
                    if (t == ft::link || t == ft::mention)
                        piece.addFormat(t, format.anchorHref().toStdString());
                    else
                        piece.addFormat(t);
                }
                pieces.push_back(piece);
            }
            if (type != ft::none && (Utils::isLastOfGroup(blockFormat) || block.position() + block.length() > _to))
                closeGroup();
        }
        closeGroup();
        return Data::FString::fromParts(outer);
    }

    Data::FString TextEditEx::getText() const
    {
        if (cachedText_.isEmpty())
        {
            cachedText_ = getText(0, -1);
            Utils::convertFilesPlaceholders(cachedText_, files_);
        }
        return cachedText_;
    }

    QString TextEditEx::getSelectedPlainText() const
    {
        const auto cursor = textCursor();
        return getPlainText(cursor.selectionStart(), cursor.selectionEnd());
    }

    void TextEditEx::clearContent()
    {
        QTextEdit::clear();
        document()->clear();
        auto cursor = textCursor();
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setCharFormat(QTextCharFormat());
        setTextCursor(cursor);
        resourceIndex_.clear();
        // a clear under blocked signals must not leave the old text readable
        cachedText_.clear();
    }

    void TextEditEx::setPlainText(const QString& _text, bool _convertLinks, int _mode)
    {
        {
            const QSignalBlocker layoutBlock(document()->documentLayout());
            const QSignalBlocker editBlock(this);
            const QSignalBlocker documentBlock(document());
            clearContent();
        }
        silentEdit(
            [&]
            {
                auto cursor = textCursor();
                Utils::insertText(cursor, _text, mentions_, 1, _convertLinks, 21, _mode, 1);
                setTextCursor(cursor);
                return true;
            });
    }

    void TextEditEx::setFormattedText(const Data::FStringView& _text, int _mode)
    {
        {
            const QSignalBlocker layoutBlock(document()->documentLayout());
            const QSignalBlocker editBlock(this);
            const QSignalBlocker documentBlock(document());
            clearContent();
        }
        insertFormattedText(_text, _mode, false);
    }

    void TextEditEx::insertText(const QString& _text, bool _convertLinks, int _mode)
    {
        silentEdit(
            [&]
            {
                auto cursor = textCursor();
                Utils::insertText(cursor, _text, mentions_, 1, _convertLinks, 21, _mode, 1);
                setTextCursor(cursor);
                return true;
            });
    }

    void TextEditEx::insertFormattedText(const Data::FStringView& _view, int _mode, bool _keepBlocks)
    {
        Data::FString text = _view.toFString();
        text.formatting() = sanitize(text.formatting(), text.size());
        if (!isFormatEnabled() || !text.hasFormatting())
        {
            insertText(text.string(), false, _mode);
            return;
        }

        const bool inCode = isInCodeBlock();
        auto cursor = textCursor();
        const ft cursorBlockType = Utils::getBlockType(cursor.blockFormat());
        if (cursorBlockType == ft::none)
        {
            bool startsWithBlock = false;
            for (const auto& r : text.formatting())
                startsWithBlock |= isBlockType(r.type) && r.range.offset == 0;
            if (!cursor.atBlockStart() && startsWithBlock)
            {
                cursor.insertBlock(QTextBlockFormat(), cursor.charFormat());
                setTextCursor(cursor);
            }
        }
        else if (cursorBlockType == ft::pre)
        {
            text.formatting() = {};
        }
        else
        {
            text.formatting().remove_if([](ft _type) { return isBlockType(_type); });
        }

        int position = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        Utils::ReplacementRecords records;
        silentEdit(
            [&]
            {
                records = Utils::insertText(cursor, text.string(), mentions_, 1, false, 21, _mode, 1);
                return true;
            });
        const int insertedEnd = cursor.position();
        setTextCursor(cursor);

        const auto moved = [&records](core::data::range _range)
        {
            core::data::range result = _range;
            for (const auto& r : records)
            {
                const int delta = r.insertedLength - r.sourceLength;
                if (r.sourceOffset < _range.offset)
                    result.offset += delta;
                else if (r.sourceOffset + r.sourceLength <= _range.offset + _range.length)
                    result.length += delta;
            }
            return result;
        };

        bool hasCodeBlock = false;
        for (const auto& r : text.formatting())
            hasCodeBlock |= r.type == ft::pre;

        const QString& source = text.string();
        for (auto range : text.formatting())
        {
            if (isBlockType(range.type) && range.range.offset > 0 && source.at(range.range.offset - 1) != u'\n')
            {
                auto breakCursor = textCursor();
                breakCursor.setPosition(moved(range.range).offset + position);
                insertContinuedBlock(breakCursor);
                ++position;
            }
            if (!(hasCodeBlock && range.type != ft::pre))
            {
                const QStringRef head = source.leftRef(range.range.offset + range.range.length);
                const int pairs = head.count(QStringLiteral("\r\n"));
                range.range.offset -= pairs;
                if (!head.isEmpty() && head.back() == u'\r')
                    range.range.length -= 1;
                if (range.type == ft::mention && !range.data)
                    range.data = source.mid(range.range.offset, range.range.length).toStdString();
            }
            auto target = moved(range.range);
            target.offset += position;
            applyFormat({range.type, target, range.data}, _keepBlocks);
        }
        if (inCode)
        {
            modifyCharFormat(
                {position, insertedEnd - position}, [](QTextCharFormat& _f) { Utils::setCodeBlockFont(_f, true); }, false);
        }
        onTextChanged();
    }

    void TextEditEx::insertMention(const QString& _id, const QString& _name, bool _addSpace)
    {
        if (isInCodeBlock())
        {
            insertFormattedText(Data::FStringView(Data::FString(_name)), 5, false);
            return;
        }
        mentions_.emplace(_id, _name);
        const QString marker = QStringLiteral("@[") + _id + u']';
        Data::FString text(_addSpace ? marker + u' ' : marker);
        text.addFormat(ft::mention, marker.toStdString());
        const auto format = textCursor().charFormat();
        for (auto t : {ft::bold, ft::italic, ft::underline, ft::strikethrough, ft::inline_code, ft::link})
        {
            if (Utils::hasCharFormat(format, t))
                text.addFormat(t);
        }
        if (!isFormatEnabled())
        {
            // without formats the marker still becomes the anchor through the insertion engine
            insertText(text.string(), false, 5);
            return;
        }
        insertFormattedText(Data::FStringView(text), 5, false);
    }

    void TextEditEx::mergeResources(const QString& _resources)
    {
        for (const auto& line : _resources.split(u'\n', Qt::SkipEmptyParts))
        {
            const int tab = line.indexOf(u'\t');
            if (tab > 0)
                resourceIndex_[line.left(tab)] = line.mid(tab + 1);
        }
    }

    void TextEditEx::resetFormatAfterMention(int _pos, int _count)
    {
        if (_count == 0)
            return;
        const int from = _count > 0 ? _pos : _pos + _count;
        const int to = _count > 0 ? _pos + _count : _pos;
        for (int p = std::max(from, 0); p < to; ++p)
        {
            QTextCursor cursor(document());
            cursor.setPosition(p);
            cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
            if (cursor.charFormat().isImageFormat())
                continue;
            cursor.setCharFormat(QTextCharFormat());
        }
    }

    void TextEditEx::onContentsChanged(int _pos, int _removed, int _added)
    {
        Q_UNUSED(_removed)
        if (_added <= 0 || _pos <= 0)
            return;
        QTextCursor probe(document());
        probe.setPosition(_pos);
        const auto before = probe.charFormat();
        if (!Utils::hasCharFormat(before, ft::mention))
            return;
        // typing beside a mention never extends it
        const QSignalBlocker blocker(document());
        const int last = std::min(_pos + _added, document()->characterCount() - 1);
        for (int p = _pos; p < last; ++p)
        {
            QTextCursor cursor(document());
            cursor.setPosition(p);
            cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
            const auto format = cursor.charFormat();
            if (format.isImageFormat() || format.anchorHref() != before.anchorHref())
                continue;
            cursor.setCharFormat(QTextCharFormat());
        }
    }

    void TextEditEx::onCursorPositionChanged()
    {
        auto cursor = textCursor();
        const int caret = cursor.position();
        const auto format = cursor.charFormat();
        if (!Utils::hasCharFormat(format, ft::mention))
        {
            lastCursorPosition_ = caret;
            return;
        }
        const auto block = cursor.block();
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const auto fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != format.anchorHref())
                continue;
            const int start = fragment.position();
            const int end = start + fragment.length();
            int target = -1;
            if (!input_)
            {
                target = caret == 0 ? start : end;
            }
            else
            {
                if (!(start < caret && caret < end))
                    continue;
                const int last = lastCursorPosition_;
                const bool leftDown = QApplication::mouseButtons().testFlag(Qt::LeftButton);
                if (cursor.hasSelection() && (((last > caret || leftDown) && last == start && cursor.selectionEnd() >= end) ||
                                              ((last < caret || leftDown) && last == end && cursor.selectionStart() <= start)))
                    target = last;
                else
                    target = last > caret ? start : end;
            }
            const QSignalBlocker blocker(this);
            cursor.setPosition(target, cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            setTextCursor(cursor);
            lastCursorPosition_ = target;
            return;
        }
        lastCursorPosition_ = caret;
    }

    bool TextEditEx::deleteMentionAt(bool _backspace)
    {
        auto cursor = textCursor();
        const int caret = cursor.position();
        QTextCursor probe(document());
        const int charPos = _backspace ? caret - 1 : caret;
        if (charPos < 0 || charPos >= document()->characterCount() - 1)
            return false;
        probe.setPosition(charPos);
        probe.setPosition(charPos + 1, QTextCursor::KeepAnchor);
        const auto format = probe.charFormat();
        if (!Utils::hasCharFormat(format, ft::mention))
            return false;
        const auto block = cursor.block();
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const auto fragment = it.fragment();
            const int start = fragment.position();
            const int end = start + fragment.length();
            if (fragment.charFormat().anchorHref() != format.anchorHref() || caret < start || caret > end)
                continue;
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            setTextCursor(cursor);
            wordSelectionMode_ = false;
            return true;
        }
        return false;
    }

    namespace text_content_detail
    {
        void printFrameDebugInfo(QTextFrame* _frame, int _level)
        {
            const QString indent(4 * _level, u' ');
            qDebug() << indent + QStringLiteral("frame:")
                     << QStringLiteral("[%1;%2]").arg(_frame->firstPosition()).arg(_frame->lastPosition()) << _frame;
            for (auto child : _frame->childFrames())
                printFrameDebugInfo(child, _level + 1);
            const QString blockIndent(4 * (_level + 1), u' ');
            for (auto it = _frame->begin(); !it.atEnd(); ++it)
            {
                const auto block = it.currentBlock();
                if (!block.isValid())
                    continue;
                const auto format = block.blockFormat();
                const auto typeName = core::data::format_type_to_string(Utils::getBlockType(format));
                qDebug().noquote() << blockIndent + QStringLiteral("block #%1: ").arg(block.blockNumber())
                                   << QString::fromUtf8(typeName.data(), int(typeName.size()))
                                   << QStringLiteral("first,last=%1,%2")
                                          .arg(Utils::isFirstOfGroup(format) ? 1 : 0)
                                          .arg(Utils::isLastOfGroup(format) ? 1 : 0)
                                   << QStringLiteral("[%1;%2]").arg(block.position()).arg(block.position() + block.length())
                                   << block.text();
            }
        }
    } // namespace text_content_detail

    void TextEditEx::printDebugInfo()
    {
        text_content_detail::printFrameDebugInfo(document()->rootFrame(), 0);
    }
} // namespace Ui
