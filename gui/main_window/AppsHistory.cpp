#include "gui/main_window/AppsHistory.h"

#include <algorithm>

namespace SuperApp
{
    History::History(QObject* _parent) : QObject(_parent) {}

    void History::add(const QString& _from, const QString& _to)
    {
        if (_from == lastFrom_ && _to == lastTo_)
            return;
        lastFrom_ = _from;
        lastTo_ = _to;
        if (entries_.empty())
            entries_.push_back(_from);

        // reopening an app drops it and everything older from the way back
        const auto it = std::find(entries_.begin(), entries_.end(), _to);
        if (it != entries_.end())
        {
            QStringList dropped;
            for (auto i = entries_.begin(); i != it; ++i)
                dropped.push_back(*i);
            entries_.erase(entries_.begin(), std::next(it));
            if (!dropped.isEmpty())
                Q_EMIT removedAppsFromGlobalHistory(dropped);
        }
        entries_.push_back(_to);
    }

    QString History::back()
    {
        if (entries_.empty())
            return {};
        if (entries_.size() == 2)
        {
            const auto result = entries_.front();
            const auto dropped = entries();
            entries_.clear();
            lastFrom_.clear();
            lastTo_.clear();
            Q_EMIT removedAppsFromGlobalHistory(dropped);
            return result;
        }
        const auto dropped = entries_.back();
        entries_.pop_back();
        Q_EMIT removedAppsFromGlobalHistory({dropped});
        return last();
    }

    void History::clear()
    {
        const auto dropped = entries();
        entries_.clear();
        lastFrom_.clear();
        lastTo_.clear();
        Q_EMIT removedAppsFromGlobalHistory(dropped);
    }

    QString History::last() const
    {
        return entries_.empty() ? QString() : entries_.back();
    }

    QStringList History::entries() const
    {
        QStringList out;
        for (const auto& e : entries_)
            out.push_back(e);
        return out;
    }
} // namespace SuperApp
