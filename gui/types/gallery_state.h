#pragma once

#include <cstdint>

#include <QMetaType>

namespace core
{
    class coll_helper;
}

namespace Data
{
    // How many entries of each kind a chat's media gallery holds.
    struct DialogGalleryState
    {
        int32_t images = 0;
        int32_t videos = 0;
        int32_t files = 0;
        int32_t links = 0;
        int32_t ptt = 0;
        int32_t audio = 0;

        // The first five counters, which tell whether the core has counted the gallery yet.
        bool isEmpty() const { return images == 0 && videos == 0 && files == 0 && links == 0 && ptt == 0; }
    };

    DialogGalleryState unserializeGalleryState(const core::coll_helper& _coll);
} // namespace Data

Q_DECLARE_METATYPE(Data::DialogGalleryState)
