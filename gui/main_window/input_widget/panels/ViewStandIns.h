#pragma once

#include <QStringList>
#include <QWidget>

#include "gui/main_window/input_widget/InputWidgetUtils.h"

namespace Ui
{
    // The voice recording panel as far as the composer uses it: it keeps what it was asked to do
    // and never finishes a recording.
    class InputPanelPtt : public QWidget, public StyledInputElement
    {
        Q_OBJECT

    Q_SIGNALS:
        void pttReady();
        void pttRemoved();
        void stateChanged();

    public:
        InputPanelPtt(QWidget* _parent, QWidget* _submitButton);

        void record() { calls_.append(QStringLiteral("record")); }
        void stop() { calls_.append(QStringLiteral("stop")); }
        void send() { calls_.append(QStringLiteral("send")); }
        void remove() { calls_.append(QStringLiteral("remove")); }
        void setUnderQuote(bool _under) { underQuote_ = _under; }
        void setHoverSuppressed(bool _suppressed) { hoverSuppressed_ = _suppressed; }
        void enableCircleHover(bool _enabled) { circleHover_ = _enabled; }
        void setFocusOnDelete();
        QWidget* submitButton() const { return submit_; }
        QWidget* deleteButton() const { return delete_; }

        const QStringList& calls() const { return calls_; }
        bool isHoverSuppressed() const { return hoverSuppressed_; }
        bool isCircleHoverEnabled() const { return circleHover_; }

    protected:
        void updateStyleImpl(InputStyleMode) override { update(); }

    private:
        QWidget* submit_;
        QWidget* delete_;
        QStringList calls_;
        bool underQuote_ = false;
        bool hoverSuppressed_ = false;
        bool circleHover_ = false;
    };

    // The bar shown while messages are selected in the history; empty for now.
    class InputPanelMultiselect : public QWidget, public StyledInputElement
    {
        Q_OBJECT

    public:
        explicit InputPanelMultiselect(QWidget* _parent);

    protected:
        void updateStyleImpl(InputStyleMode) override { update(); }
    };

    // The quotes bar above the panels; it takes no room yet and only says whether quotes exist.
    class QuotesWidget : public QWidget, public StyledInputElement
    {
        Q_OBJECT

    public:
        explicit QuotesWidget(QWidget* _parent);

    protected:
        void updateStyleImpl(InputStyleMode) override {}
    };
} // namespace Ui
