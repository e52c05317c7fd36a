#pragma once

#include <QStringView>

namespace Utils
{
    // "@" and a name: a letter or digit, then letters, digits, "." and "_".
    bool isNick(QStringView _text);
    // "#" and letters, digits or "_", at least one of them neither "_" nor punctuation, and with
    // hashtag mode other than 1 also not a digit.
    bool isHashtag(QStringView _text, int _hashtagMode);
    // A mention reference: "@[", the id, "]".
    bool isMentionLink(QStringView _text);
} // namespace Utils
