// The dispatcher's accessors of the core settings and the GUI and theme stores.

#include <QCryptographicHash>
#include <QDir>

#include "coll_helper.h"
#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "core.h"
#include "core_settings.h"
#include "gui_settings.h"
#include "libquorix/src/quorix.h"
#include "theme_settings.h"
#include "tools/binary_stream.h"
#include "utils.h"

namespace core
{
    namespace
    {
        std::filesystem::path settings_file(const char* _name)
        {
            return std::filesystem::path(common::utils::getProductDataPath().toStdString()) / "settings" / _name;
        }

        std::string pin_hash(std::string_view _salt, std::string_view _password)
        {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(_salt.data(), int(_salt.size()));
            hash.addData(_password.data(), int(_password.size()));
            return hash.result().toHex().toStdString();
        }

        std::string stream_bytes(const coll_helper& _params, std::string_view _name)
        {
            istream* stream = _params.get_value_as_stream(_name);
            if (!stream || stream->empty())
                return {};
            // reading consumes the bytes: read them, then put them back for any later reader
            const auto size = stream->size();
            std::string bytes(reinterpret_cast<const char*>(stream->read(size)), size);
            stream->reset();
            stream->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            return bytes;
        }
    } // namespace

    std::string core_dispatcher::get_device_id() const
    {
        return core_settings_ ? core_settings_->get_string(core_settings_values::device_id).value_or(std::string()) : std::string();
    }

    std::string core_dispatcher::get_locale() const
    {
        return core_settings_ ? core_settings_->get_string(core_settings_values::locale).value_or(std::string()) : std::string();
    }

    bool core_dispatcher::set_locale(std::string_view _locale)
    {
        if (!core_settings_)
            return false;

        if (first_locale_.empty())
            first_locale_ = get_locale();
        if (first_locale_.empty())
        {
            core_settings_->set_string(core_settings_values::locale, _locale);
            return core_settings_->save();
        }

        if (locale_changed_at_start_ < 0)
            locale_changed_at_start_ = core_settings_->get_bool(core_settings_values::locale_changed, true) ? 1 : 0;
        if (locale_changed_at_start_ == 1)
        {
            core_settings_->set_bool(core_settings_values::locale_changed, false);
            core_settings_->save();
        }

        core_settings_->set_bool(core_settings_values::locale_changed, _locale != first_locale_);
        core_settings_->save();

        core_settings_->set_string(core_settings_values::locale, _locale);
        return core_settings_->save();
    }

    std::string core_dispatcher::get_themes_meta_version() const
    {
        return core_settings_ ? core_settings_->get_string(core_settings_values::themes_meta_marker).value_or(std::string())
                              : std::string();
    }

    void core_dispatcher::set_themes_meta_version(std::string_view _version)
    {
        if (!core_settings_)
            return;
        core_settings_->set_string(core_settings_values::themes_meta_marker, _version);
        core_settings_->save();
    }

    int64_t core_dispatcher::get_last_stat_send_time() const
    {
        return core_settings_ ? core_settings_->get_int64(core_settings_values::last_stat_send_time, 0) : 0;
    }

    void core_dispatcher::set_last_stat_send_time(int64_t _seconds)
    {
        if (!core_settings_)
            return;
        core_settings_->set_int64(core_settings_values::last_stat_send_time, _seconds);
        core_settings_->save();
    }

    bool core_dispatcher::is_locked() const
    {
        return core_settings_ && core_settings_->get_bool(core_settings_values::local_pin_enabled, false);
    }

    bool core_dispatcher::set_locked(bool _locked)
    {
        if (!core_settings_)
            return false;
        core_settings_->set_bool(core_settings_values::local_pin_enabled, _locked);
        return core_settings_->save();
    }

    void core_dispatcher::set_local_pin(std::string_view _password)
    {
        if (!core_settings_)
            return;
        const std::string salt = std::to_string(utils::get_random_uint32());
        core_settings_->set_string(core_settings_values::local_pin_salt, salt);
        core_settings_->set_string(core_settings_values::local_pin_hash, pin_hash(salt, _password));
        core_settings_->save();
    }

    bool core_dispatcher::verify_local_pin(std::string_view _password) const
    {
        if (!core_settings_)
            return false;
        const auto hash = core_settings_->get_string(core_settings_values::local_pin_hash);
        if (!hash)
            return false;
        const auto salt = core_settings_->get_string(core_settings_values::local_pin_salt).value_or(std::string());
        return *hash == pin_hash(salt, _password);
    }

    bool core_dispatcher::set_install_beta_updates(bool _enabled)
    {
        if (!core_settings_)
            return false;
        core_settings_->set_bool(core_settings_values::install_beta_updates, _enabled);
        return core_settings_->save();
    }

    bool core_dispatcher::is_beta_updates_enabled() const
    {
        if (!quorixlib::value_bool("beta_update", config::get().is_on(config::features::beta_update)))
            return false;
        // this build's channel is the release one
        constexpr bool beta_channel = false;
        return core_settings_ ? core_settings_->get_bool(core_settings_values::install_beta_updates, beta_channel) : beta_channel;
    }

    std::string core_dispatcher::get_external_config_url() const
    {
        std::string url =
            core_settings_ ? core_settings_->get_string(core_settings_values::external_config_host).value_or(std::string()) : std::string();
        if (url.empty())
            url = std::string(config::get().string_value(config::values::external_config_preset_url));
        return url;
    }

    bool core_dispatcher::set_external_config_url(std::string_view _url)
    {
        if (!core_settings_)
            return false;
        core_settings_->set_string(core_settings_values::external_config_host, _url);
        return core_settings_->save();
    }

    bool core_dispatcher::get_encryption_setting() const
    {
        return core_settings_ && core_settings_->get_bool(core_settings_values::encryption_enabled, false);
    }

    bool core_dispatcher::set_encryption_setting(bool _enabled)
    {
        if (!core_settings_)
            return false;
        core_settings_->set_bool(core_settings_values::encryption_enabled, _enabled);
        return core_settings_->save();
    }

    bool core_dispatcher::get_gui_settings_bool(std::string_view _name, bool _default) const
    {
        std::string bytes;
        if (!gui_settings_ || !gui_settings_->get_value(_name, bytes) || bytes.empty())
            return _default;
        return bytes[0] != 0;
    }

    bool core_dispatcher::is_keep_logged_in() const
    {
        return get_gui_settings_bool("keep_logged_in", true);
    }

    bool core_dispatcher::is_show_smartreply() const
    {
        return get_gui_settings_bool("show_smartreply", true);
    }

    bool core_dispatcher::is_show_suggest_words() const
    {
        return get_gui_settings_bool("show_suggest_words", true);
    }

    void core_dispatcher::load_gui_settings()
    {
        gui_settings_ = std::make_shared<gui_settings>(settings_file("ui2.stg"), settings_file("exported_ui.json"));
        const bool loaded = gui_settings_->load();
        gui_settings_->set_value("first_run", std::string_view(loaded ? "\0" : "\1", 1));
        gui_settings_->start_save();
    }

    void core_dispatcher::load_theme_settings()
    {
        theme_settings_ = std::make_shared<theme_settings>(settings_file("theme.stg"));
        theme_settings_->load();
        theme_settings_->remove_value("image");
        theme_settings_->start_save();
    }

    void core_dispatcher::on_gui_settings_value_set(const coll_helper& _params)
    {
        if (gui_settings_)
            gui_settings_->set_value(_params.get_value_as_string("name"), stream_bytes(_params, "value"));
    }

    void core_dispatcher::on_theme_settings_value_set(const coll_helper& _params)
    {
        if (!theme_settings_)
            return;
        theme_settings_->set_value(_params.get_value_as_string("name"), stream_bytes(_params, "value"));
        theme_settings_->save_if_needed(false);
    }

    void core_dispatcher::on_theme_wallpaper_urls(const coll_helper& _params)
    {
        if (!theme_settings_)
            return;
        std::vector<wallpaper_info> urls;
        if (const iarray* wallpapers = _params.get_value_as_array("wallpapers"))
        {
            urls.reserve(size_t(wallpapers->size()));
            for (int32_t i = 0; i < wallpapers->size(); ++i)
            {
                const ivalue* value = wallpapers->get_at(i);
                const coll_helper entry(value ? value->get_as_collection() : nullptr, false);
                urls.push_back(
                    {entry.get_value_as_string("id"), entry.get_value_as_string("image_url"), entry.get_value_as_string("preview_url")});
            }
        }
        theme_settings_->set_wallpaper_urls(std::move(urls));
    }

    std::vector<wallpaper_info> core_dispatcher::get_wallpaper_urls() const
    {
        return theme_settings_ ? theme_settings_->get_wallpaper_urls() : std::vector<wallpaper_info>();
    }
} // namespace core
