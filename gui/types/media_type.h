#pragma once

#include <QMetaType>

namespace Ui
{
    // The media of a message as rows, the chat list and notifications show it; 0 none.
    enum class MediaType
    {
        noMedia = 0,
        mediaTypeSticker = 1,
        mediaTypeVideo = 2,
        mediaTypePhoto = 3,
        mediaTypeGif = 4,
        mediaTypePtt = 5,
        mediaTypeVoip = 6,
        mediaTypeFileSharing = 7,
        mediaTypeContact = 8,
        mediaTypeGeo = 9,
        mediaTypePoll = 10,
        mediaTypeFsVideo = 11,
        mediaTypeFsPhoto = 12,
        mediaTypeFsGif = 13,
        mediaTypeTask = 14,
    };
} // namespace Ui

Q_DECLARE_METATYPE(Ui::MediaType)
