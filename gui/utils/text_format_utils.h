#pragma once

#include <map>
#include <vector>

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include "common.shared/message_processing/text_formatting.h"

namespace Utils
{
    // A piece of inserted source text that took another length in the document.
    struct ReplacementRecord
    {
        qint64 sourceOffset = 0;
        int sourceLength = 0;
        int insertedLength = 0;
    };
    using ReplacementRecords = std::vector<ReplacementRecord>;

    // Inserts _text at the cursor: mention markers "@[id]" whose id is in _mentions become
    // anchors showing the display name, line breaks become block breaks. _options, _emojiSize,
    // _mode and _flags are passed through from the caller unchanged.
    ReplacementRecords insertText(QTextCursor& _cursor, const QString& _text, const std::map<QString, QString>& _mentions, int _options,
                                  bool _convertLinks, int _emojiSize, int _mode, int _flags);

    // A string is a mention href when it starts with "@[" and ends with "]".
    bool isMentionHref(const QString& _href);

    // Character formats; for bold, underline and inline code a property beside the visual.
    bool hasCharFormat(const QTextCharFormat& _format, core::data::format_type _type);
    void setBold(QTextCharFormat& _format, bool _on);
    void setUnderline(QTextCharFormat& _format, bool _on);
    void setInlineCode(QTextCharFormat& _format, bool _on);
    void setCodeBlockFont(QTextCharFormat& _format, bool _on);
    QFont monospaceFont();

    // Block formats: one property per block type and the two group flags.
    QTextBlockFormat makeBlockFormat(core::data::format_type _type, bool _first, bool _last);
    // Quote, code block, unordered list, ordered list, tested in this order; none otherwise.
    core::data::format_type getBlockType(const QTextBlockFormat& _format);
    bool isFirstOfGroup(const QTextBlockFormat& _format);
    bool isLastOfGroup(const QTextBlockFormat& _format);
    void setFirstOfGroup(QTextBlockFormat& _format, bool _on);
    void setLastOfGroup(QTextBlockFormat& _format, bool _on);
    // How far the code-block background reaches into the block margins.
    int getCodeBlockInset();
} // namespace Utils
