#pragma once

#include <QObject>
#include <QTimer>

namespace statistics
{
    // Window-shape metrics gathered every three hours; created on first use, which starts the timer.
    class Periodic_Gui_Metrics : public QObject
    {
        Q_OBJECT

    public:
        Periodic_Gui_Metrics();

        int pollInterval() const { return timer_.interval(); }
        bool isPolling() const { return timer_.isActive(); }
        int pollCount() const { return polls_; }

    public Q_SLOTS:
        // Collects and sends the metrics once; none is collected yet.
        void onPoll();

    private:
        QTimer timer_;
        int polls_ = 0;
    };

    Periodic_Gui_Metrics& getPeriodicGuiMetrics();
} // namespace statistics
