#include "gui/types/gallery_state.h"

#include "core/coll_helper.h"

namespace Data
{
    DialogGalleryState unserializeGalleryState(const core::coll_helper& _coll)
    {
        DialogGalleryState state;
        state.images = _coll.get_value_as_int("images");
        state.videos = _coll.get_value_as_int("videos");
        state.files = _coll.get_value_as_int("files");
        state.links = _coll.get_value_as_int("links");
        state.ptt = _coll.get_value_as_int("ptt");
        state.audio = _coll.get_value_as_int("audio");
        return state;
    }
} // namespace Data
