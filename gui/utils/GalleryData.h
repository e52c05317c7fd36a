#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace Utils
{
    // What the full-window gallery opens: one media item of a chat.
    struct GalleryData
    {
        QString aimId_;
        QString link_;
        QString sender_;
        QString caption_;
        qint64 msgId_ = -1;
        qint64 seq_ = -1;
        QPixmap preview_;
        QSize originalSize_;
        int time_ = 0;
        int mediaType_ = 0;
        bool attachedToThread_ = false;
    };
} // namespace Utils
