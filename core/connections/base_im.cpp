#include "base_im.h"

#include <cstdio>
#include <mutex>

#include <QFile>
#include <QtGlobal>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "core/core.h"
#include "core/stickers/face.h"
#include "core/themes/wallpaper_loader.h"
#include "core/tools/system.h"
#include "core/voip/voip_manager.h"
#include "login_info.h"

namespace core
{
    namespace
    {
        // The archive's cache folder inside the account's cache folders.
        constexpr char cache_folder_name[] = "cache2";
        constexpr char content_cache_name[] = "content.cache";
        constexpr char favorites_name[] = "favorites";
        constexpr char unimportant_name[] = "unimportant";

        std::filesystem::path from_utf8(const std::string& _text)
        {
            return std::filesystem::u8path(_text);
        }

        std::string to_utf8(const std::filesystem::path& _path)
        {
            return _path.generic_u8string();
        }

        // "/" joins; the parts never carry their own separators here.
        std::filesystem::path join(const std::filesystem::path& _base, const std::string& _rest)
        {
            return from_utf8(to_utf8(_base) + _rest);
        }

        bool is_valid_folder(const std::filesystem::path& _folder)
        {
            std::error_code ec;
            return !_folder.empty() && std::filesystem::is_directory(_folder, ec);
        }

        const std::filesystem::path& user_downloads_dir()
        {
            // looked up once for the life of the process
            static const std::filesystem::path dir = tools::get_user_downloads_dir();
            return dir;
        }
    } // namespace

    base_im::base_im(const im_login_id& _login, std::shared_ptr<voip_manager::VoipManager> _voip_manager,
                     std::shared_ptr<memory_stats::memory_stats_collector> _memory_stats)
        : voip_manager_(std::move(_voip_manager)), id_(_login.id), memory_stats_collector_(std::move(_memory_stats))
    {
    }

    base_im::~base_im() = default;

    std::filesystem::path base_im::account_folder_name(int32_t _id)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "%04d", _id > 0 ? int(_id) : 1);
        return std::filesystem::path(name);
    }

    std::filesystem::path base_im::get_im_data_path() const
    {
        const std::string product = QFile::encodeName(common::utils::getProductDataPath()).toStdString();
        return from_utf8(product + '/' + to_utf8(get_im_path()));
    }

    std::filesystem::path base_im::get_dialogs_path() const
    {
        return join(get_im_data_path(), std::string("/dialogs/") + cache_folder_name);
    }

    std::filesystem::path base_im::get_avatars_data_path() const
    {
        return join(get_im_data_path(), "/avatars/");
    }

    std::filesystem::path base_im::get_call_log_file_name() const
    {
        return join(get_im_data_path(), "/calls/call_log.cache");
    }

    std::filesystem::path base_im::get_contactlist_file_name() const
    {
        return join(get_im_data_path(), "/contacts/cache.cl");
    }

    std::filesystem::path base_im::get_content_cache_file_name()
    {
        return std::filesystem::path(content_cache_name);
    }

    std::filesystem::path base_im::get_content_cache_path() const
    {
        return join(get_im_data_path(), std::string("/") + content_cache_name);
    }

    std::filesystem::path base_im::get_blocked_inviters_file_name() const
    {
        return join(get_im_data_path(), "/privacy/blocked_inviters.cache");
    }

    std::filesystem::path base_im::get_smartreply_suggests_path() const
    {
        return join(get_im_data_path(), std::string("/smartreply/") + cache_folder_name);
    }

    std::filesystem::path base_im::get_mailboxes_path() const
    {
        return join(get_im_data_path(), std::string("/mailboxes/") + cache_folder_name);
    }

    std::filesystem::path base_im::get_mini_apps_path() const
    {
        return join(get_im_data_path(), "/mini_apps");
    }

    std::filesystem::path base_im::get_mini_apps_icons_path() const
    {
        return join(get_mini_apps_path(), "/icons/");
    }

    std::filesystem::path base_im::get_mini_apps_settings_path() const
    {
        return join(get_mini_apps_path(), "/settings");
    }

    std::filesystem::path base_im::get_my_info_file_name() const
    {
        return join(get_im_data_path(), "/info/cache");
    }

    std::filesystem::path base_im::get_favorites_folder_name()
    {
        return std::filesystem::path(favorites_name);
    }

    std::filesystem::path base_im::get_favorites_path() const
    {
        return join(get_im_data_path(), std::string("/") + favorites_name + '/' + cache_folder_name);
    }

    std::filesystem::path base_im::get_unimportant_folder_name()
    {
        return std::filesystem::path(unimportant_name);
    }

    std::filesystem::path base_im::get_unimportant_path() const
    {
        return join(get_im_data_path(), std::string("/") + unimportant_name + '/' + cache_folder_name);
    }

    std::filesystem::path base_im::get_search_history_path() const
    {
        return join(get_im_data_path(), "/search");
    }

    std::filesystem::path base_im::get_stickers_path() const
    {
        return join(get_im_data_path(), "/stickers");
    }

    std::filesystem::path base_im::get_tasks_path() const
    {
        return join(get_im_data_path(), std::string("/tasks/") + cache_folder_name);
    }

    std::filesystem::path base_im::get_downloads_path(const std::string& _user_downloads_folder)
    {
        std::filesystem::path folder = from_utf8(_user_downloads_folder);
        if (!is_valid_folder(folder))
            folder = user_downloads_dir();
        const std::string product(config::get().string_value(config::values::product_name_full));
        return join(folder, '/' + product);
    }

    std::shared_ptr<stickers::face> base_im::get_stickers()
    {
        if (!stickers_)
            stickers_ = std::make_shared<stickers::face>(get_stickers_path());
        return stickers_;
    }

    std::shared_ptr<themes::wallpaper_loader> base_im::get_wallpaper_loader()
    {
        if (!wallpaper_loader_)
        {
            wallpaper_loader_ =
                std::make_shared<themes::wallpaper_loader>(g_core ? g_core->get_wallpaper_urls() : std::vector<wallpaper_info>());
            wallpaper_loader_->remove_stale_wallpapers();
        }
        return wallpaper_loader_;
    }

    void base_im::voip_call_start(const std::vector<std::string>& _contacts, const voip_call_start_flags& _flags)
    {
        if (!voip_manager_ || _contacts.empty())
            return;
        const auto account = get_uid();
        if (account.empty())
            return;
        voip_manager_->call_start(_contacts, account, _flags);
    }

    void base_im::voip_call_create(const std::string& _url, const std::string& _account)
    {
        if (!voip_manager_)
            return;
        const std::string account = _account.empty() ? get_uid() : _account;
        if (account.empty())
            return;
        voip_manager_->call_create(_url, account);
    }

    void base_im::voip_call_start_created(const std::string& _call_id, const std::string& _account)
    {
        if (voip_manager_)
            voip_manager_->call_start_created(_call_id, _account);
    }

    void base_im::voip_add_window(intptr_t _handle, const std::string& _call_id)
    {
        if (voip_manager_)
            voip_manager_->add_window(_handle, _call_id);
    }

    void base_im::voip_remove_window(intptr_t _handle)
    {
        if (voip_manager_)
            voip_manager_->remove_window(_handle);
    }

    void base_im::voip_call_decline(const voip_call_peer& _peer, bool _busy, bool _conference)
    {
        if (voip_manager_)
            voip_manager_->call_decline(_peer, _busy, _conference);
    }

    void base_im::voip_call_accept(const std::string& _call_id, bool _video)
    {
        if (!voip_manager_)
            return;
        voip_manager_->call_accept(_call_id, get_uid(), _video);
        voip_manager_->mute_audio_playback(false);
    }

    void base_im::voip_call_stop()
    {
        if (!voip_manager_)
            return;
        voip_manager_->call_stop();
        voip_manager_->mute_audio_playback(false);
    }

    void base_im::on_voip_proto_msg(const std::string& _account, bool _allocate, const char* _data, size_t _length,
                                    proto_completion _on_complete)
    {
        std::string user_id = _account.empty() ? get_uid() : _account;
        if (user_id.empty())
            qCritical("uid is empty");
        if (voip_manager_)
            voip_manager_->on_proto_msg(user_id, !_allocate, _data, _length);
        if (_on_complete)
        {
            auto done = std::move(_on_complete);
            done(0);
        }
    }

    void base_im::on_voip_proto_result(int64_t _request_id, bool _success)
    {
        if (voip_manager_)
            voip_manager_->on_proto_result(_request_id, _success);
    }

    void base_im::voip_update()
    {
        if (voip_manager_)
            voip_manager_->update();
    }

    void base_im::voip_reset()
    {
        if (voip_manager_)
            voip_manager_->reset();
    }

    void base_im::voip_hand_raised(bool _state)
    {
        if (voip_manager_)
            voip_manager_->raise_hand(_state);
    }

    void base_im::voip_max_slots(int32_t _count)
    {
        if (voip_manager_)
            voip_manager_->set_max_slots(_count);
    }

    void base_im::voip_local_audio(bool _enable)
    {
        if (voip_manager_)
            voip_manager_->enable_microphone(_enable);
    }

    void base_im::voip_local_video(bool _enable)
    {
        if (voip_manager_)
            voip_manager_->enable_camera(_enable);
    }

    void base_im::voip_audio_playback_mute(bool _mute)
    {
        if (voip_manager_)
            voip_manager_->mute_audio_playback(_mute);
    }

    void base_im::voip_moderate_command(const std::vector<std::string>& _contacts, int32_t _command)
    {
        if (voip_manager_)
            voip_manager_->moderate(_contacts, _command);
    }

    void base_im::voip_sounds_mute(bool _mute)
    {
        if (voip_manager_)
            voip_manager_->mute_sounds(_mute);
    }

    void base_im::voip_virtual_background(bool _enabled, bool _blur, const std::string& _path_to_background,
                                          const std::string& _path_to_model, const std::string& _path_to_lib)
    {
        if (voip_manager_)
            voip_manager_->set_virtual_background(_enabled, _blur, _path_to_background, _path_to_model, _path_to_lib);
    }

    void base_im::voip_change_slots(const std::vector<voip_peer_slot>& _peers)
    {
        if (voip_manager_)
            voip_manager_->change_slots(_peers);
    }

    void base_im::voip_record_command(int32_t _command)
    {
        if (voip_manager_)
            voip_manager_->record_command(_command);
    }

    void base_im::send_voip_calls_quality_report(int32_t _score, const std::string& _survey_id, const std::vector<std::string>& _reasons,
                                                 const std::string& _aimid)
    {
        if (voip_manager_)
            voip_manager_->rate_last_call(_score, _survey_id, _reasons, _aimid);
    }
} // namespace core
