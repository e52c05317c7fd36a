#pragma once

#include <optional>

#include <QWidget>

#include "gui/utils/CloseWindowInfo.h"

class QPropertyAnimation;

namespace Ui
{
    // The dark layer over a window while a popup is open; a click on it asks popups to close.
    class SemitransparentWindowAnimated : public QWidget
    {
        Q_OBJECT
        Q_PROPERTY(int step READ getStep WRITE setStep)

    public:
        SemitransparentWindowAnimated(QWidget* _parent, int _durationMs, bool _closeOnClickDisabled = false);

        void showAnimated();
        void hideAnimated();
        void hideImmediately();
        void setStep(int _step);
        int getStep() const { return step_; }
        void updateSize();
        void setCloseWindowInfo(const Utils::CloseWindowInfo& _info) { closeInfo_ = _info; }
        void setCloseOnClickDisabled(bool _disabled) { closeOnClickDisabled_ = _disabled; }
        bool isCloseOnClickDisabled() const { return closeOnClickDisabled_; }

        bool isSemiWindowVisible() const { return semiWindowsCount() != 0; }
        int semiWindowsCount() const;
        void incSemiWindowsCount();
        void decSemiWindowsCount();
        void setSemiWindowsTouchSwallowed(bool _swallowed);
        bool isSemiWindowsTouchSwallowed() const;
        QPropertyAnimation* animation() const { return animation_; }

    private Q_SLOTS:
        void finished();

    protected:
        void mousePressEvent(QMouseEvent* _e) override;
        void paintEvent(QPaintEvent* _e) override;
        void hideEvent(QHideEvent* _e) override;

    private:
        QPropertyAnimation* animation_;
        int step_ = 0;
        bool paintEnabled_ = false;
        bool closeOnClickDisabled_;
        std::optional<Utils::CloseWindowInfo> closeInfo_;
    };
} // namespace Ui
