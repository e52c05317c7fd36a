#pragma once

#include <QStringList>

namespace statistic
{
    // GUI metrics: so far each event is only recorded by name, in order.
    class GuiMetrics
    {
    public:
        void eventAppStartup() { record(QStringLiteral("appStartup")); }
        void eventStartedAutomatically() { record(QStringLiteral("startedAutomatically")); }
        void eventStartedByIcon() { record(QStringLiteral("startedByIcon")); }
        void eventMainWindowCreated(bool _shown)
        {
            record(_shown ? QStringLiteral("mainWindowCreated:shown") : QStringLiteral("mainWindowCreated:hidden"));
        }
        void eventSuspended() { record(QStringLiteral("suspended")); }
        void eventResumed() { record(QStringLiteral("resumed")); }

        const QStringList& events() const { return events_; }
        void clear() { events_.clear(); }

    private:
        void record(const QString& _event) { events_.push_back(_event); }
        QStringList events_;
    };

    GuiMetrics& getGuiMetrics();
} // namespace statistic
