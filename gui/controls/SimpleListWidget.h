#pragma once

#include <QWidget>

class QBoxLayout;

namespace Ui
{
    // An item of a simple list: selectable and hoverable, painted by its subclass.
    class SimpleListItem : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void hoverChanged(bool _hovered);

    public:
        explicit SimpleListItem(QWidget* _parent = nullptr);

        virtual void setSelected(bool _selected);
        bool isSelected() const { return selected_; }
        void setHoverState(bool _hovered);
        bool isHovered() const { return hovered_; }

    protected:
        void enterEvent(QEvent* _e) override;
        void leaveEvent(QEvent* _e) override;

    private:
        bool selected_ = false;
        bool hovered_ = false;
    };

    // A box of items with at most one current item; reports clicks by index.
    class SimpleListWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void clicked(int _index);
        void rightClicked(int _index);

    public:
        explicit SimpleListWidget(Qt::Orientation _orientation, QWidget* _parent = nullptr);

        int count() const { return int(items_.size()); }
        SimpleListItem* itemAt(int _index) const;
        bool isValidIndex(int _index) const { return _index >= 0 && _index < count(); }
        int getCurrentIndex() const { return current_; }
        void setCurrentIndex(int _index);
        void clearSelection();
        // A negative index, or one past the end, appends.
        void insertItem(SimpleListItem* _item, int _index = -1);
        // The current index is left as it is.
        void removeItemAt(int _index);

    protected:
        bool eventFilter(QObject* _watched, QEvent* _e) override;

    private:
        void syncSelection();

        QBoxLayout* layout_;
        QList<SimpleListItem*> items_;
        int current_ = -1;
    };
} // namespace Ui
