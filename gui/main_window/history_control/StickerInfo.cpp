#include "gui/main_window/history_control/StickerInfo.h"

#include "core/coll_helper.h"

namespace HistoryControl
{
    StickerInfoSptr makeStickerInfo(const core::coll_helper& _coll)
    {
        return makeStickerInfo(int32_t(_coll.get_value_as_uint32("set_id")), int32_t(_coll.get_value_as_uint32("sticker_id")));
    }

    StickerInfoSptr makeStickerInfo(int32_t _setId, int32_t _stickerId)
    {
        auto info = std::make_shared<StickerInfo>();
        info->setId_ = _setId;
        info->stickerId_ = _stickerId;
        return info;
    }
} // namespace HistoryControl
