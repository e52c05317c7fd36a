#pragma once

#include <QString>

namespace Utils
{
    // Text of an unread counter: at most three characters ("7", "999", "1k", "9k+"); empty for none.
    QString getUnreadsBadgeText(int _count);
} // namespace Utils
