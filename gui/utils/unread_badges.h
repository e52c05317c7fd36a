#pragma once

#include <array>
#include <memory>

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace Ui::TextRendering
{
    class TextUnit;
}

namespace Utils
{
    // Text of an unread counter: at most three characters ("7", "999", "1k", "9k+"); empty for none.
    QString getUnreadsBadgeText(int _count);

    // The fill of a counter badge.
    enum class UnreadBadgeStyle
    {
        Attention = 0,
        Primary = 1,
        Secondary = 2,
    };

    // The badge for a counter text of _chars characters; invalid for other than 1 to 3.
    QSize getUnreadsBadgeSize(int _chars, bool _tab);
    // Paints the counter badge of the unit's text with its right edge at _x; returns its width,
    // or 0 with nothing drawn for a text that is not 1 to 3 characters long.
    int drawUnreadsBadge(const std::unique_ptr<Ui::TextRendering::TextUnit>& _unit, QPainter& _p, int _x, int _y, UnreadBadgeStyle _style,
                         const QColor& _border, bool _tab);
    int drawUnreadsBadge(const std::unique_ptr<Ui::TextRendering::TextUnit>& _unit, QPainter& _p, int _x, int _y, UnreadBadgeStyle _style);
    // The badge body for _chars characters in the theme's colours of the style; null for other lengths.
    QPixmap getBadgePixmap(int _chars, UnreadBadgeStyle _style, bool _tab);
    // The rings of the three tab badges in one colour.
    std::array<QPixmap, 3> getTabBadgeBorders(const QColor& _color);

    // Counters drawn from a tinted picture with the text painted over it.
    QSize getUnreadsSize(int _count, int _height);
    QPixmap getUnreadsPixmap(int _count, const QColor& _color, int _height);
    // Paints the counter with its top-left at (_x, _y); returns its width, 0 for a count below 1.
    int drawUnreads(QPainter& _p, const QFont& _font, const QColor& _bg, const QColor& _text, int _count, int _height, int _x, int _y);

    // Counters drawn as a rounded rectangle, with an optional ring (an invalid _border: none).
    QSize getUnreadsRectSize(const QFont& _font, bool _border, int _count, int _height);
    // Returns the width without the ring; 0 for a null painter or a count below 1.
    int drawUnreadsRect(QPainter* _p, const QFont& _font, const QColor& _bg, const QColor& _text, const QColor& _border, int _count,
                        int _height, int _x, int _y, QPainter::CompositionMode _borderMode = QPainter::CompositionMode_SourceOver);
} // namespace Utils

namespace unread_badges_detail
{
    // How many counter pictures drawUnreads has made so far.
    int countersRendered();
} // namespace unread_badges_detail
