#pragma once

#include "gui/controls/ClickableWidget.h"

namespace Data
{
    class DlgState;
}

namespace Ui
{
    // A service row above the chat list: the user's own chat or the threads feed.
    class ItemServiceButton : public ClickableWidget
    {
        Q_OBJECT

    public:
        enum Type
        {
            Favorites = 1,
            Threads = 2,
        };

        ItemServiceButton(int _type, QWidget* _parent = nullptr);

        int type() const { return type_; }
        // The row's caption, translated.
        QString name() const;

        void setSelected(bool _selected);
        bool isSelected() const { return selected_; }

    public Q_SLOTS:
        // The row shows no counters yet, so a new state only repaints it.
        void updateState(const Data::DlgState& _state);

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        int type_;
        bool selected_ = false;
    };
} // namespace Ui
