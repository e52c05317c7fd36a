#include "gui/main_window/ConnectionStateWatcher.h"

#include <chrono>
#include <string>

#include "gui/main_window/ConnectionWidget.h"
#include "gui/statistics/GuiMetrics.h"
#include "gui/utils/InterConnector.h"

namespace Ui
{
    namespace connection_watcher_detail
    {
        bool isWatched(ConnectionState _state)
        {
            return _state == ConnectionState::stateConnecting || _state == ConnectionState::stateUpdating;
        }
    } // namespace connection_watcher_detail

    using connection_watcher_detail::isWatched;

    ConnectionStateWatcher::ConnectionStateWatcher(QObject* _mainWindow) : QObject(_mainWindow)
    {
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::activationChanged, this,
                &ConnectionStateWatcher::onActivationChanged);
    }

    int64_t ConnectionStateWatcher::now() const
    {
        if (clock_)
            return clock_();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void ConnectionStateWatcher::startStopwatch()
    {
        if (!stopwatch_.start)
            stopwatch_.start = now();
    }

    void ConnectionStateWatcher::pauseStopwatch()
    {
        if (stopwatch_.start)
        {
            stopwatch_.accumulated += now() - *stopwatch_.start;
            stopwatch_.start.reset();
        }
    }

    int64_t ConnectionStateWatcher::elapsed(const Stopwatch& _s) const
    {
        return _s.accumulated + (_s.start ? now() - *_s.start : 0);
    }

    bool ConnectionStateWatcher::windowLooks() const
    {
        // only a state the user can see counts
        return active_ && ConnectionWidget::liveCount() > 0;
    }

    QString ConnectionStateWatcher::intervalText(int64_t _seconds)
    {
        if (_seconds < 1)
            return QString::number(_seconds);
        if (_seconds > 60)
            return QStringLiteral("61+");
        const auto lower = _seconds - ((_seconds - 1) % 5);
        return QStringLiteral("%1-%2").arg(lower).arg(lower + 4);
    }

    void ConnectionStateWatcher::setState(ConnectionState _state)
    {
        if (_state == state_)
            return;
        const Stopwatch old = stopwatch_;
        stopwatch_ = Stopwatch();
        if (windowLooks() && isWatched(_state))
            startStopwatch();

        auto& metrics = statistic::getGuiMetrics();
        if (_state == ConnectionState::stateConnecting)
            metrics.startConnecting();
        else if (_state == ConnectionState::stateUpdating)
            metrics.startUpdating();

        if (isWatched(state_))
        {
            const auto seconds = elapsed(old) / 1000;
            const std::vector<std::pair<std::string, std::string>> props = {{"duration", std::to_string(seconds)},
                                                                            {"duration_interval", intervalText(seconds).toStdString()}};
            auto dispatcher = getDispatcher();
            if (state_ == ConnectionState::stateConnecting)
            {
                if (dispatcher)
                    dispatcher->sendStatsEvent(53009, props);
                metrics.reportConnected();
            }
            else
            {
                if (dispatcher)
                    dispatcher->sendStatsEvent(53010, props);
                metrics.reportUpdated();
            }
        }
        state_ = _state;
    }

    void ConnectionStateWatcher::onActivationChanged(bool _isActiveNow)
    {
        active_ = _isActiveNow;
        if (!isWatched(state_))
            return;
        if (!_isActiveNow)
            pauseStopwatch();
        else if (ConnectionWidget::liveCount() > 0)
            startStopwatch();
    }
} // namespace Ui
