#include "theme_settings.h"

namespace core
{
    theme_settings::theme_settings(std::filesystem::path _settings_file) : gui_settings(std::move(_settings_file), {}) {}

    void theme_settings::set_if_not_empty(std::string_view _name, std::string_view _value)
    {
        if (!_value.empty())
            set_value(_name, _value);
        mark_changed();
    }

    void theme_settings::set_theme(std::string_view _theme)
    {
        set_if_not_empty("theme", _theme);
    }

    void theme_settings::set_scheme(std::string_view _scheme)
    {
        set_if_not_empty("scheme", _scheme);
    }

    void theme_settings::set_global_wallpaper(std::string_view _id)
    {
        set_if_not_empty("global_wp_id", _id);
    }

    void theme_settings::erase_global_wallpaper()
    {
        erase("global_wp_id");
    }
} // namespace core
