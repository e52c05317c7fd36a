#pragma once

#include <memory>

#include <QWidget>

#include "gui/styles/ThemeColorKey.h"

namespace Ui::TextRendering
{
    class TextUnit;
}

namespace Ui
{
    // The time of a message ("HH:mm"), optionally after the word "edited", in the bottom corner of
    // a bubble. Over media it sits on a dark pill. The mouse passes through it to the row.
    class MessageTimeWidget : public QWidget
    {
        Q_OBJECT

    public:
        explicit MessageTimeWidget(QWidget* _parent);
        ~MessageTimeWidget() override;

        // Takes effect at the next rebuild.
        void setContact(const QString& _aimId);
        void setTime(int _secs);
        void setEdited(bool _edited);
        void setHideEdited(bool _hideEdited);
        void setOutgoing(bool _outgoing);
        void setUnderlayVisible(bool _visible);
        bool hasUnderlay() const { return underlay_; }

        // What the owner keeps between the label and the bubble's right and bottom edges.
        int getHorizontalMargin() const;
        int getVerticalMargin() const;
        Styling::ThemeColorKey getTextColorKey() const;

        void updateText();

        const TextRendering::TextUnit* getTextUnit() const { return textUnit_.get(); }

    protected:
        void paintEvent(QPaintEvent* _event) override;

    private:
        std::unique_ptr<TextRendering::TextUnit> textUnit_;
        QString contact_;
        QString timeText_;
        bool edited_ = false;
        bool hideEdited_ = false;
        bool underlay_ = false;
        bool outgoing_ = false;
    };
} // namespace Ui
