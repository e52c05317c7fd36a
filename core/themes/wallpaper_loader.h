#pragma once

#include <cstdint>

namespace core::themes
{
    // Hands out the wallpaper downloads of the themes; made empty and initialised once.
    class wallpaper_loader
    {
    public:
        void init() { ++init_count_; }

        int32_t init_count() const { return init_count_; }

    private:
        int32_t init_count_ = 0;
    };
} // namespace core::themes
