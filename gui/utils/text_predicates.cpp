#include "gui/utils/text_predicates.h"

#include <QRegularExpression>

namespace Utils
{
    bool isNick(QStringView _text)
    {
        static const QRegularExpression nick(QStringLiteral("^@[a-zA-Z0-9][a-zA-Z0-9._]*$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
        return nick.match(_text.toString()).hasMatch();
    }

    bool isHashtag(QStringView _text, int _hashtagMode)
    {
        if (_text.size() < 2 || _text.front() != u'#')
            return false;
        bool significant = false;
        for (const QChar c : _text.mid(1))
        {
            if (!c.isLetterOrNumber() && c != u'_')
                return false;
            const bool plain = c == u'_' || c.isPunct();
            significant |= _hashtagMode == 1 ? !plain : (!plain && !c.isDigit());
        }
        return significant;
    }

    bool isMentionLink(QStringView _text)
    {
        return !_text.isEmpty() && _text.startsWith(u"@[") && _text.back() == u']';
    }
} // namespace Utils
