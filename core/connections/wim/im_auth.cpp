// The stored authorisation ("key/value.au") and fetch state ("key/fetch").

#include <QtGlobal>

#include "auth_parameters.h"
#include "core/archive/storage.h"
#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/tools/binary_stream.h"
#include "fetch_parameters.h"
#include "im.h"

namespace core::wim
{
    namespace
    {
        std::string path_text(const std::filesystem::path& _path)
        {
            return _path.u8string();
        }
    } // namespace

    std::filesystem::path im::get_auth_folder() const
    {
        return get_im_data_path() / "key";
    }

    std::filesystem::path im::get_auth_file_path() const
    {
        return get_auth_folder() / "value.au";
    }

    std::filesystem::path im::get_fetch_file_path() const
    {
        return get_auth_folder() / "fetch";
    }

    bool im::load_auth()
    {
        qInfo("[load_auth] get im %d auth", get_id());

        auto auth = std::make_shared<auth_parameters>();
        auto fetch = std::make_shared<fetch_parameters>();

        const auto auth_path = get_auth_file_path();
        qInfo("[load_auth] %s", path_text(auth_path).c_str());
        tools::binary_stream auth_stream;
        if (!archive::storage::load_from_file(auth_path, auth_stream, archive::encryption_mode::master_key, std::string()))
        {
            // no account to guard: the next start must not wait for a passcode
            if (g_core)
                g_core->set_locked(false);
            qCritical("[load_auth] failed to load auth");
            return false;
        }
        if (!auth->unserialize(auth_stream))
        {
            qCritical("[load_auth] failed to unserialize auth");
            return false;
        }
        if (!auth->is_valid())
        {
            qCritical("[load_auth] loaded invalid auth data");
            return false;
        }

        const auto fetch_path = get_fetch_file_path();
        qInfo("[load_auth] %s", path_text(fetch_path).c_str());
        tools::binary_stream fetch_stream;
        if (!archive::storage::load_from_file(fetch_path, fetch_stream, archive::encryption_mode::master_key_if_enabled, std::string()))
            qCritical("[load_auth] failed to load fetch");
        else if (!fetch->unserialize(fetch_stream, auth->aimsid))
            qCritical("[load_auth] failed to unserialize fetch");

        auth_params_ = std::move(auth);
        fetch_params_ = std::move(fetch);
        return true;
    }

    void im::store_auth_parameters()
    {
        if (!auth_params_->serializable || !auth_params_->is_valid())
            return;

        auto stream = std::make_shared<tools::binary_stream>();
        auth_params_->serialize(*stream);
        qInfo("[store_auth_parameters] store begin");

        const auto path = get_auth_file_path();
        auto handlers = async_tasks_->run_async_function(
            [stream, path]()
            { return archive::storage::save_to_file(path, *stream, archive::encryption_mode::master_key, std::string()) ? 0 : -1; },
            "store_auth_parameters");
        handlers->on_result = [weak = weak_self(), path](int32_t _result)
        {
            if (!weak.lock())
                return;
            qInfo("[store_auth_parameters] store %s, %s", _result == 0 ? "success" : "failed", path_text(path).c_str());
        };
    }

    void im::store_fetch_parameters()
    {
        auto stream = std::make_shared<tools::binary_stream>();
        fetch_params_->serialize(*stream);
        const auto path = get_fetch_file_path();
        async_tasks_->run_async_function(
            [stream, path]() {
                return archive::storage::save_to_file(path, *stream, archive::encryption_mode::master_key_if_enabled, std::string()) ? 0
                                                                                                                                     : -1;
            },
            "store_fetch_parameters");
    }

    void im::post_auth_data()
    {
        const auto& auth = *auth_params_;
        if (auth.aimsid.empty() || !g_core)
            return;
        coll_helper c(g_core->create_collection(), true);
        if (!c.get())
            return;
        c.set_value_as_string("aimsid", auth.aimsid);
        if (!auth.tasks_miniapp_aimsid.empty())
            c.set_value_as_string("tasks_aimsid", auth.tasks_miniapp_aimsid);
        if (!auth.tenant_id.empty())
            c.set_value_as_string("tenantId", auth.tenant_id);
        post_to_gui("auth_data", 0, c);
    }
} // namespace core::wim
