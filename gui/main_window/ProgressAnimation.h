#pragma once

#include <QPen>
#include <QWidget>

#include "gui/styles/ThemeColorKey.h"

class QVariantAnimation;

namespace Ui
{
    // The spinning arc of a busy widget. It turns only while it is both started and visible.
    class ProgressAnimation : public QWidget
    {
        Q_OBJECT

    public:
        explicit ProgressAnimation(QWidget* _parent = nullptr);

        void start();
        void stop();
        bool isStarted() const { return started_; }
        // The animation turns right now.
        bool isRunning() const;

        void setProgressWidth(double _width);
        void setProgressPenWidth(double _width);
        void setPenColor(const Styling::ThemeColorKey& _key);
        const QPen& pen() const { return pen_; }
        // Fixed to the arc and twice its pen in both directions.
        void adjustSizeToProgress();

    protected:
        void paintEvent(QPaintEvent* _event) override;
        void showEvent(QShowEvent* _event) override;
        void hideEvent(QHideEvent* _event) override;

    private:
        QVariantAnimation* animation_;
        Styling::ColorContainer penColor_;
        QPen pen_;
        double progressWidth_;
        bool started_ = false;
    };
} // namespace Ui
