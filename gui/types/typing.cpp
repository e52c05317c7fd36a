#include "gui/types/typing.h"

namespace Logic
{
    std::vector<TypingFires>& getTypingList()
    {
        static std::vector<TypingFires> list;
        return list;
    }
} // namespace Logic
