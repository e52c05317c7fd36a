#include "gui/utils/LoadPixmapFromFileTask.h"

#include <QCoreApplication>

#include "gui/utils/image_utils.h"

namespace Utils
{
    namespace load_file_task_detail
    {
        QImage decode(const QString& _path, const QSize& _maxSize, QSize& _originalSize)
        {
            QImage image;
            QSize full;
            if (!loadImageFromFile(_path, _maxSize.isEmpty() ? QSize() : _maxSize, image, full))
                return QImage();
            // a header that did not tell the size: the decoded picture is the whole of it
            _originalSize = full.isEmpty() ? image.size() : full;
            return image;
        }
    } // namespace load_file_task_detail

    LoadPixmapFromFileTask::LoadPixmapFromFileTask(const QString& _path, const QSize& _maxSize) : path_(_path), maxSize_(_maxSize)
    {
        // the report is queued to this object, so the pool must not delete it first
        setAutoDelete(false);
    }

    void LoadPixmapFromFileTask::run()
    {
        if (!QCoreApplication::instance())
            return;
        QSize originalSize;
        QImage image = load_file_task_detail::decode(path_, maxSize_, originalSize);
        QMetaObject::invokeMethod(
            this,
            [this, image = std::move(image), originalSize]
            {
                Q_EMIT loadedSignal(QPixmap::fromImage(image), originalSize);
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    LoadImageFromFileTask::LoadImageFromFileTask(const QString& _path, const QSize& _maxSize) : path_(_path), maxSize_(_maxSize)
    {
        setAutoDelete(false);
    }

    void LoadImageFromFileTask::run()
    {
        if (!QCoreApplication::instance())
            return;
        QSize originalSize;
        QImage image = load_file_task_detail::decode(path_, maxSize_, originalSize);
        QMetaObject::invokeMethod(
            this,
            [this, image = std::move(image), originalSize]
            {
                Q_EMIT loadedSignal(image, originalSize);
                deleteLater();
            },
            Qt::QueuedConnection);
    }
} // namespace Utils
