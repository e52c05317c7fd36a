#include "gui/main_window/contact_list/FolderItemDelegate.h"

#include <QPainter>

#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace folder_item_detail
    {
        QFont titleFont()
        {
            return Fonts::appFontScaled(15);
        }
    } // namespace folder_item_detail

    FolderItemDelegate::FolderItemDelegate(QObject* _parent) : QStyledItemDelegate(_parent) {}

    void FolderItemDelegate::paint(QPainter* _painter, const QStyleOptionViewItem& _option, const QModelIndex& _index) const
    {
        const auto params = Styling::getParameters();
        const bool selected = _option.state & QStyle::State_Selected;
        _painter->save();
        if (selected)
            _painter->fillRect(_option.rect, params.getColor(Styling::StyleVariable::PRIMARY));
        _painter->setFont(folder_item_detail::titleFont());
        _painter->setPen(
            params.getColor(selected ? Styling::StyleVariable::BASE_GLOBALWHITE_PERMANENT : Styling::StyleVariable::BASE_PRIMARY));
        const auto textRect = _option.rect.adjusted(Utils::scaleValue(12), 0, -Utils::scaleValue(12), 0);
        const auto title = QFontMetrics(folder_item_detail::titleFont())
                               .elidedText(_index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
        _painter->drawText(textRect, Qt::AlignCenter, title);
        _painter->restore();
    }

    QSize FolderItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& _index) const
    {
        const int textWidth = QFontMetrics(folder_item_detail::titleFont()).horizontalAdvance(_index.data(Qt::DisplayRole).toString());
        return QSize(textWidth + 2 * Utils::scaleValue(12), Utils::scaleValue(44));
    }

    void FolderItemDelegate::invalidateRange(const QModelIndex&, const QModelIndex&, const QVector<int>&) {}

    void FolderItemDelegate::invalidate() {}
} // namespace Ui
