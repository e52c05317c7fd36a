#pragma once

#include <cstdint>
#include <memory>

namespace core
{
    class coll_helper;
}

namespace HistoryControl
{
    // A sticker by its set and its number in the set.
    struct StickerInfo
    {
        int32_t setId_ = 0;
        int32_t stickerId_ = 0;
    };

    using StickerInfoSptr = std::shared_ptr<StickerInfo>;

    // The core keeps both numbers as raw words; any other kind reads 0.
    StickerInfoSptr makeStickerInfo(const core::coll_helper& _coll);
    StickerInfoSptr makeStickerInfo(int32_t _setId, int32_t _stickerId);
} // namespace HistoryControl
