#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui_settings.h"

namespace core
{
    struct wallpaper_info
    {
        std::string id;
        std::string image_url;
        std::string preview_url;
    };

    // The theme and wallpaper choices ("theme.stg"); the wallpaper URL list lives in memory only.
    class theme_settings : public gui_settings
    {
    public:
        explicit theme_settings(std::filesystem::path _settings_file);

        // A non-empty text is stored (without terminator); the store counts as changed either way.
        void set_theme(std::string_view _theme);
        void set_scheme(std::string_view _scheme);
        void set_global_wallpaper(std::string_view _id);
        void erase_global_wallpaper();

        void set_wallpaper_urls(std::vector<wallpaper_info> _urls) { wallpaper_urls_ = std::move(_urls); }
        const std::vector<wallpaper_info>& get_wallpaper_urls() const { return wallpaper_urls_; }

    private:
        void set_if_not_empty(std::string_view _name, std::string_view _value);

        std::vector<wallpaper_info> wallpaper_urls_;
    };
} // namespace core
