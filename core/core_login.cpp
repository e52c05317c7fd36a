// Sign-in state, forced sign-out and removal of a user's local data.

#include <QDir>
#include <QSet>
#include <QtGlobal>

#include "common.shared/config/config.h"
#include "common.shared/utils/paths.h"
#include "configuration/external_config.h"
#include "connections/im_container.h"
#include "connections/login_info.h"
#include "core.h"
#include "gui_settings.h"
#include "utils.h"

namespace core
{
    void core_dispatcher::loginCompleted()
    {
        if (!logged_in_)
        {
            qInfo("login completed");
            logged_in_ = true;
            update_crashfree_metrics();
        }
        post_message_to_gui("login/complete", 0, nullptr);
    }

    void core_dispatcher::logoutCompleted()
    {
        if (!logged_in_)
            return;
        qInfo("logout completed");
        logged_in_ = false;
        // the organisation's configuration belongs to the account that left
        if (config::get().is_on(config::features::external_url_config))
            config::hosts::reset_external_config();
        update_crashfree_metrics();
    }

    void core_dispatcher::forceLogout(bool _is_auth_error, bool _remove_local_data, std::string_view _reason)
    {
        qInfo("force logout: %s", std::string(_reason).c_str());

        run_in_core_thread(
            [this, _is_auth_error]()
            {
                if (im_container_)
                    im_container_->logout(_is_auth_error);
            });

        if (!_remove_local_data)
            return;

        if (gui_settings_)
            gui_settings_->set_value("keep_logged_in", std::string_view("\0", 1));

        run_in_core_thread([this]() { remove_user_data(get_login(), false); });
    }

    void core_dispatcher::remember_login(im_login_id& _entry)
    {
        if (!im_container_)
            return;
        if (!im_container_->update_login(_entry))
            post_message_to_gui("login_new_user", 0, nullptr);
        send_system_info_event(0);
    }

    void core_dispatcher::update_first_saved_login(const im_login_id& _entry, im_login_id& _saved)
    {
        if (!im_container_ || im_container_->get_first_login() != _entry.login)
            return;
        im_container_->replace_uin_in_login(_entry, _entry);
        _saved = _entry;
    }

    std::string core_dispatcher::get_login() const
    {
        return im_container_ ? im_container_->get_login() : std::string();
    }

    void core_dispatcher::remove_user_data(std::string_view _login, bool _remove_stats)
    {
        clear_user_data(_login, _remove_stats);
        utils::remove_user_folders();
    }

    void core_dispatcher::clear_user_data(std::string_view _login, bool _remove_stats)
    {
        if (gui_settings_)
            gui_settings_->clear_personal_values(_login);

        const QString data_path = common::utils::getProductDataPath();
        const QSet<QString> keep = {QStringLiteral("core.stg"), QStringLiteral("ui2.stg"), QStringLiteral("theme.stg")};
        utils::remove_dir_contents_except(data_path + QStringLiteral("/settings"), keep);

        if (_remove_stats)
            utils::remove_dir_recursively(data_path + QStringLiteral("/stats"));
    }
} // namespace core
