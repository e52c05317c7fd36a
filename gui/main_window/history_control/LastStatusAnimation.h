#pragma once

#include <QColor>
#include <QPixmap>

namespace Ui
{
    // The delivery state icons (16 x 16, scaled) tinted with a colour; each colour's set is drawn
    // once and kept for the life of the process.
    QPixmap getSendingPixmap(const QColor& _color);
    QPixmap getSentPixmap(const QColor& _color);
    QPixmap getDeliveredPixmap(const QColor& _color);
} // namespace Ui
