#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QRunnable>
#include <QSize>
#include <QString>

namespace Utils
{
    // Decodes a picture file on a pool thread. Made on the GUI thread and started with the global
    // QThreadPool; it reports once, on the thread it was made on, then deletes itself. Nothing is
    // reported when the application object is gone.

    // The pixmap is made from the decoded image on the GUI thread: pixmaps belong there.
    class LoadPixmapFromFileTask : public QObject, public QRunnable
    {
        Q_OBJECT

    Q_SIGNALS:
        // A null pixmap when the file is missing or does not decode; the size before any scaling.
        void loadedSignal(QPixmap pixmap, QSize _originalSize);

    public:
        // An empty _maxSize keeps the picture's own size.
        LoadPixmapFromFileTask(const QString& _path, const QSize& _maxSize);
        void run() override;

    private:
        QString path_;
        QSize maxSize_;
    };

    class LoadImageFromFileTask : public QObject, public QRunnable
    {
        Q_OBJECT

    Q_SIGNALS:
        void loadedSignal(QImage _image, QSize _originalSize);

    public:
        LoadImageFromFileTask(const QString& _path, const QSize& _maxSize);
        void run() override;

    private:
        QString path_;
        QSize maxSize_;
    };
} // namespace Utils
