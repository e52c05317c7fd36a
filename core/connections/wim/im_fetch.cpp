#include "im.h"

namespace core::wim
{
    void im::poll(bool, int32_t, int32_t)
    {
    }

    void im::on_im_created()
    {
    }
} // namespace core::wim
