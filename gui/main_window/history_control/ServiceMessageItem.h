#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QPainterPath>

#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/styles/ThemeColorKey.h"

class QTimer;

namespace Ui
{
    namespace TextRendering
    {
        class TextUnit;
    }

    // A row without a message of its own: the date plate between two days, the "New messages"
    // divider, or the floating date plate over the top of the history.
    class ServiceMessageItem : public HistoryControlPageItem
    {
        Q_OBJECT

    public:
        enum class Type
        {
            Date = 0,
            New = 1,
            Overlay = 2,
        };

        using Clock = std::function<QDate()>;

        ServiceMessageItem(QWidget* _parent, bool _overlay);
        ~ServiceMessageItem() override;

        void setDate(const QDate& _date);
        void setNew();

        bool isDate() const { return type_ == Type::Date; }
        bool isNew() const { return type_ == Type::New; }
        bool isOverlay() const { return type_ == Type::Overlay; }
        bool isFloating() const { return overlay_; }
        const QDate& date() const { return date_; }

        bool isOutgoing() const override { return false; }
        QString formatRecentsText() const override { return text_; }
        MediaType getMediaType(int _mode = 0) const override;
        void startQuoteAnimation() override {}
        void updateStyle() override;
        int32_t getTime() const override { return -1; }
        bool isServiceItem() const override { return true; }
        bool isThreadAllowed() const override { return false; }
        bool supportsThreadsAndReactions() const override { return false; }

        // The 60 s check that turns "Today" into "Yesterday" after midnight.
        QTimer* dayCheckTimer() const { return dayTimer_; }
        // The pill of a date plate and the plate of the divider, in the item's coordinates.
        QRect pillRect() const;
        QRect newPlateRect() const;
        TextRendering::TextUnit* textUnit() const { return textUnit_.get(); }

        // Today's date for every service row; an empty clock gives the system's.
        static void setClock(Clock _clock);

    protected:
        void paintEvent(QPaintEvent* _e) override;

    private:
        void updateDateText();
        void checkDay();
        void setText(const QString& _text);
        void fixDateHeight();
        QFont itemFont() const;
        Styling::ThemeColorKey textColorKey() const;
        void drawPill(QPainter& _p);
        void drawNewPlate(QPainter& _p);

        Type type_;
        QDate textDay_;
        QDate date_;
        QString text_;
        std::unique_ptr<TextRendering::TextUnit> textUnit_;
        QPainterPath pillPath_;
        QRect pathRect_;
        bool overlay_;
        QTimer* dayTimer_;
    };
} // namespace Ui
