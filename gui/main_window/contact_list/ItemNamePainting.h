#pragma once

#include <QString>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

namespace Logic
{
    // The name a list row stands for, from its display value: a dialog state, a contact record or
    // a plain id; known ids give their display name.
    QString itemDisplayName(const QModelIndex& _index);

    // A plain row: the selection or hover background and the name on one line.
    void paintItemName(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index);
} // namespace Logic
