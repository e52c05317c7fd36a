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

        // Decodes on the pool thread, then reports on the task's own thread and lets the task go.
        template <typename Report> void decodeAndReport(QObject* _task, const QString& _path, const QSize& _maxSize, Report _report)
        {
            if (!QCoreApplication::instance())
                return;
            QSize originalSize;
            QImage image = decode(_path, _maxSize, originalSize);
            QMetaObject::invokeMethod(
                _task,
                [_task, image = std::move(image), originalSize, _report]
                {
                    _report(image, originalSize);
                    _task->deleteLater();
                },
                Qt::QueuedConnection);
        }
    } // namespace load_file_task_detail

    LoadPixmapFromFileTask::LoadPixmapFromFileTask(const QString& _path, const QSize& _maxSize) : path_(_path), maxSize_(_maxSize)
    {
        // the report is queued to this object, so the pool must not delete it first
        setAutoDelete(false);
    }

    void LoadPixmapFromFileTask::run()
    {
        load_file_task_detail::decodeAndReport(this, path_, maxSize_,
                                               [this](const QImage& _image, const QSize& _originalSize)
                                               { Q_EMIT loadedSignal(QPixmap::fromImage(_image), _originalSize); });
    }

    LoadImageFromFileTask::LoadImageFromFileTask(const QString& _path, const QSize& _maxSize) : path_(_path), maxSize_(_maxSize)
    {
        setAutoDelete(false);
    }

    void LoadImageFromFileTask::run()
    {
        load_file_task_detail::decodeAndReport(this, path_, maxSize_,
                                               [this](const QImage& _image, const QSize& _originalSize)
                                               { Q_EMIT loadedSignal(_image, _originalSize); });
    }
} // namespace Utils
