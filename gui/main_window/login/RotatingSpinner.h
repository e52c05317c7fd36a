#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace Ui
{
    // A transparent widget with a rotating arc.
    class RotatingSpinner : public QWidget
    {
        Q_OBJECT

    public:
        explicit RotatingSpinner(QWidget* _parent);

        // Invalid colours take the theme's primary colour and a transparent track.
        void startAnimation(const QColor& _arc = QColor(), const QColor& _track = QColor());
        void stopAnimation();
        bool isRunning() const;

    protected:
        void paintEvent(QPaintEvent* _event) override;

    private:
        QVariantAnimation* animation_;
        QColor arc_;
        QColor track_;
    };
} // namespace Ui
