#include "gui/main_window/VideoManager.h"

namespace Ui
{
    VideoManager* getVideoManager()
    {
        static VideoManager manager;
        return &manager;
    }
} // namespace Ui
