#pragma once

#include <functional>

#include <QString>
#include <QWidget>

namespace Data
{
    class DlgState;
}

namespace Ui
{
    class TextWidget;
    class RecentItemWidget;

    // The right end of a chat row's name line: the time of the last message and, for a pinned
    // chat, the pin mark.
    class TimeAndPinWidget : public QWidget
    {
    public:
        explicit TimeAndPinWidget(RecentItemWidget* _parent);
        ~TimeAndPinWidget() override;

        // Fills the widget from the chat and the row's state flags (0x02 selected).
        void setData(const Data::DlgState& _state, int _rowState);
        bool hasContent() const;

        QString timeText() const;
        bool isPinned() const { return pinned_; }
        bool isSelected() const { return selected_; }
        TextWidget* timeWidget() const { return time_; }
        QWidget* pinPlaceholder() const { return pinPlaceholder_; }

        // Whether the chat list shows a chat as pinned; the chat list model answers unless a test
        // sets its own lookup (an empty one gives the model back).
        using PinLookup = std::function<bool(const QString&)>;
        static void setPinLookup(PinLookup _lookup);

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        TextWidget* time_ = nullptr;
        QWidget* pinPlaceholder_ = nullptr;
        bool pinned_ = false;
        bool selected_ = false;
    };
} // namespace Ui
