#pragma once

#include <cstdint>
#include <functional>

#include <QStringList>

namespace statistic
{
    // GUI metrics: most events are only recorded by name, in order; the connecting and updating
    // periods go to the core's statistics.
    class GuiMetrics
    {
    public:
        // Milliseconds of a steady clock.
        using Clock = std::function<int64_t()>;

        void eventAppStartup() { record(QStringLiteral("appStartup")); }
        void eventStartedAutomatically() { record(QStringLiteral("startedAutomatically")); }
        void eventStartedByIcon() { record(QStringLiteral("startedByIcon")); }
        void eventMainWindowCreated(bool _shown)
        {
            record(_shown ? QStringLiteral("mainWindowCreated:shown") : QStringLiteral("mainWindowCreated:hidden"));
        }
        void eventSuspended() { record(QStringLiteral("suspended")); }
        void eventResumed() { record(QStringLiteral("resumed")); }
        // the core's cached objects are loaded
        void eventCacheLoaded() { record(QStringLiteral("cacheLoaded")); }
        // a chat's history finished loading after it was opened
        void eventChatLoaded(const QString& _aimId) { record(QStringLiteral("chatLoaded:") + _aimId); }
        // a chat's page was made: its history starts loading
        void eventChatOpen(const QString& _aimId) { record(QStringLiteral("chatOpen:") + _aimId); }

        // Marks the start of a connecting or updating period.
        void startConnecting();
        void startUpdating();
        // Event 53007 or 53008 with the milliseconds since the matching start; nothing without one.
        void reportConnected();
        void reportUpdated();

        const QStringList& events() const { return events_; }
        // Forgets the recorded events and starts.
        void clear()
        {
            events_.clear();
            connectingStart_ = -1;
            updatingStart_ = -1;
        }

        // An empty clock puts the steady system clock back.
        void setClock(Clock _clock);

    private:
        void record(const QString& _event) { events_.push_back(_event); }
        int64_t now() const;
        void report(int32_t _event, int64_t _start) const;

        QStringList events_;
        Clock clock_;
        int64_t connectingStart_ = -1;
        int64_t updatingStart_ = -1;
    };

    GuiMetrics& getGuiMetrics();
} // namespace statistic
