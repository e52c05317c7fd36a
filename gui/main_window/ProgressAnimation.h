#pragma once

#include <QWidget>

#include "gui/styles/ThemeColorKey.h"

class QVariantAnimation;

namespace Ui
{
    // A spinner: an arc that turns once every 800 ms while it runs and is shown.
    class ProgressAnimation : public QWidget
    {
        Q_OBJECT

    public:
        explicit ProgressAnimation(QWidget* _parent);

        void setPenColor(const Styling::ThemeColorKey& _key);
        // The size of the arc's square when painting.
        void setProgressWidth(int _width);
        int progressWidth() const { return progressWidth_; }
        int penWidth() const { return penWidth_; }

        // Marks it running; the arc turns while it is also visible.
        void start();
        void stop();
        bool isRunning() const { return running_; }
        bool isAnimating() const;

    protected:
        void paintEvent(QPaintEvent* _event) override;
        void showEvent(QShowEvent* _event) override;
        void hideEvent(QHideEvent* _event) override;

    private:
        QVariantAnimation* animation_;
        Styling::ThemeColorKey penColor_;
        int penWidth_;
        int progressWidth_;
        bool running_ = false;
    };
} // namespace Ui
