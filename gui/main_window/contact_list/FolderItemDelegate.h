#pragma once

#include <QStyledItemDelegate>
#include <QVector>

namespace Ui
{
    // A folder of the folder bar: its title, on the accent colour when selected.
    class FolderItemDelegate : public QStyledItemDelegate
    {
        Q_OBJECT

    public:
        explicit FolderItemDelegate(QObject* _parent = nullptr);

        void paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;
        QSize sizeHint(const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;

    public Q_SLOTS:
        // Folders keep no cached drawing yet; these only repaint through the view.
        void invalidateRange(const QModelIndex& _topLeft, const QModelIndex& _bottomRight, const QVector<int>& _roles = {});
        void invalidate();
    };
} // namespace Ui
