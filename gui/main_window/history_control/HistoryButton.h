#pragma once

#include <QAbstractButton>

class QWheelEvent;

namespace Ui
{
    // A round button floating over the messages (to the newest message, to the next mention),
    // with an optional counter. Wheel turns over it go on to the messages below.
    class HistoryButton : public QAbstractButton
    {
        Q_OBJECT

    Q_SIGNALS:
        void sendWheelEvent(QWheelEvent* _event);

    public:
        static constexpr int buttonSize = 46;

        HistoryButton(QWidget* _parent, const QString& _iconPath);

        void setCounter(int _counter);
        int counter() const { return counter_; }
        const QString& iconPath() const { return iconPath_; }

    protected:
        void paintEvent(QPaintEvent* _event) override;
        void wheelEvent(QWheelEvent* _event) override;

    private:
        QString iconPath_;
        int counter_ = 0;
    };
} // namespace Ui
