#include "gui/my_info.h"

namespace Ui
{
    my_info* getMyInfo()
    {
        static my_info info;
        return &info;
    }
} // namespace Ui
