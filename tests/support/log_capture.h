#pragma once

#include <QString>
#include <QStringList>

namespace testing_support
{
    // Collects every Qt log line written while it lives (any thread).
    class log_capture
    {
    public:
        log_capture();
        ~log_capture();

        QStringList lines() const;
        bool contains(const QString& _fragment) const;
        int count(const QString& _fragment) const;
        void clear();
    };
}
