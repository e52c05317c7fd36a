#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace testing_support
{
    // Records what would go to the system browser while it lives: offscreen has no URL service.
    class UrlRecorder : public QObject
    {
        Q_OBJECT

    public:
        UrlRecorder();
        ~UrlRecorder() override;

        QList<QUrl> urls;

    public Q_SLOTS:
        void record(const QUrl& _url) { urls.push_back(_url); }
    };
} // namespace testing_support
