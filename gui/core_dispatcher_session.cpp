// Sign-in and session traffic of the core dispatcher.
#include "gui/core_dispatcher.h"

#include <QCoreApplication>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/my_info.h"
#include "gui/utils/AuthUrls.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace
    {
        namespace session_traffic_detail
        {
            QString text(const core::coll_helper& _c, std::string_view _name)
            {
                return QString::fromUtf8(_c.get_value_as_string(_name));
            }

            // "error", read only when "result" is missing or false; 0 otherwise.
            int errorUnlessSucceeded(const core::coll_helper& _c)
            {
                const bool ok = _c.is_value_exist("result") && _c.get_value_as_bool("result");
                return ok ? 0 : _c.get_value_as_int("error");
            }
        } // namespace session_traffic_detail
    }     // namespace

    using namespace session_traffic_detail;

    void core_dispatcher::registerSessionHandlers()
    {
        const auto member = [this](const char* _name, void (core_dispatcher::*_handler)(int64_t, core::coll_helper))
        { handlers_.emplace(_name, [this, _handler](int64_t _seq, core::coll_helper& _c) { (this->*_handler)(_seq, _c); }); };
        const auto add = [this](const char* _name, Handler _handler) { handlers_.emplace(_name, std::move(_handler)); };

        member("core/logins", &core_dispatcher::onCoreLogins);
        member("need_login", &core_dispatcher::onNeedLogin);
        member("login/complete", &core_dispatcher::onLoginComplete);
        member("provider/already_linked_error", &core_dispatcher::onProviderAlreadyLinked);
        member("provider/edit/result", &core_dispatcher::onProviderEditResult);

        add("need_external_user_agreement", [this](int64_t, core::coll_helper& _c)
            { Q_EMIT needExternalUserAgreement(text(_c, "terms_of_use_url"), text(_c, "privacy_policy_url")); });
        add("login/require_oauth",
            [this](int64_t, core::coll_helper& _c) { Q_EMIT oauthRequired(text(_c, "auth_url"), text(_c, "login")); });
        add("login/require_oauth_no_login",
            [this](int64_t, core::coll_helper& _c) { Q_EMIT oauthRequired(text(_c, "auth_url"), QString()); });
        add("login/require_provider_login",
            [this](int64_t, core::coll_helper& _c)
            {
                // the page it opens must come back with the core's state
                Utils::AuthStates::setProviderSignIn(text(_c, "state"), text(_c, "code_challenge"));
                Q_EMIT providerAuthRequired(text(_c, "login"));
            });
        add("login_get_sms_code_result",
            [this](int64_t _seq, core::coll_helper& _c)
            {
                const bool result = _c.get_value_as_bool("result");
                const int codeLength = _c.is_value_exist("code_length") ? _c.get_value_as_int("code_length") : 0;
                const int error = result ? 0 : _c.get_value_as_int("error");
                const QString ivrUrl = _c.is_value_exist("ivr_url") ? text(_c, "ivr_url") : QString();
                const QString checks = _c.is_value_exist("checks") ? text(_c, "checks") : QString();
                Q_EMIT getSmsResult(_seq, error, codeLength, ivrUrl, checks);
            });
        add("login_result", [this](int64_t _seq, core::coll_helper& _c)
            { Q_EMIT loginResult(_seq, errorUnlessSucceeded(_c), _c.get_value_as_bool("need_fill_profile")); });
        add("login_result_attach_phone",
            [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT loginResultAttachPhone(_seq, errorUnlessSucceeded(_c)); });
        add("login_new_user", [this](int64_t, core::coll_helper&) { Q_EMIT login_new_user(); });
        add("im/created",
            [this](int64_t, core::coll_helper&)
            {
                isImCreated_ = true;
                Q_EMIT im_created();
            });
        add("session_started",
            [this](int64_t, core::coll_helper& _c)
            {
                const QString aimId = text(_c, "aimId");
                getMyInfo()->setAimId(aimId);
                Q_EMIT sessionStarted(aimId);
            });
        add("session_finished",
            [this](int64_t, core::coll_helper&)
            {
                isImCreated_ = false;
                Q_EMIT sessionFinished();
            });
        const auto onVoipResetComplete = [this]
        {
            voipResetComplete_ = true;
            Q_EMIT voipController_.onVoipResetComplete();
        };
        add("voip_reset_complete", [onVoipResetComplete](int64_t, core::coll_helper&) { onVoipResetComplete(); });
        // the call events; only the reset's end is read so far
        add("voip_signal",
            [onVoipResetComplete](int64_t, core::coll_helper& _c)
            {
                if (text(_c, "sig_type") == QLatin1String("voip_reset_complete"))
                    onVoipResetComplete();
            });
        add("get_user_info/result",
            [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT userInfo(_seq, text(_c, "aimid"), Data::unserializeUserInfo(_c)); });
        add("phoneinfo/result",
            [this](int64_t _seq, core::coll_helper& _c)
            {
                Data::PhoneInfo info;
                info.unserialize(_c);
                Q_EMIT phoneInfoResult(_seq, info);
            });
        add("mentions/suggests/result",
            [this](int64_t, core::coll_helper& _c)
            {
                Logic::MentionsSuggests suggests;
                const auto array = _c.get_value_as_array("suggests");
                for (int32_t i = 0; array && i < array->size(); ++i)
                {
                    const auto value = array->get_at(i);
                    suggests.push_back(
                        Logic::unserializeMentionSuggest(core::coll_helper(value ? value->get_as_collection() : nullptr, false)));
                }
                Q_EMIT mentionsSuggestResults(suggests);
            });
        add("my_info",
            [this](int64_t, core::coll_helper& _c)
            {
                getMyInfo()->unserialize(_c);
                getMyInfo()->checkAvatarUpdate();
                handleStatus(_c);
                Q_EMIT myInfo();
            });
        add("auth_data",
            [this](int64_t, core::coll_helper& _c)
            {
                getMyInfo()->setTenantId(text(_c, "tenantId"));
                Q_EMIT authParamsChanged(Data::unserializeAuthParams(_c));
            });
        add("glenta/providers/result",
            [this](int64_t, core::coll_helper& _c)
            {
                QVector<Data::ProviderInfo> providers;
                if (const auto array = _c.get_value_as_array("providers"))
                {
                    providers.reserve(array->size());
                    for (int32_t i = 0; i < array->size(); ++i)
                    {
                        const auto value = array->get_at(i);
                        providers.push_back(
                            Data::unserializeProviderInfo(core::coll_helper(value ? value->get_as_collection() : nullptr, false)));
                    }
                }
                Q_EMIT receivedProvidersList(providers);
            });
        add("sessions/get/result",
            [this](int64_t, core::coll_helper& _c)
            {
                std::vector<Data::SessionInfo> sessions;
                const auto array = _c.is_value_exist("error") ? nullptr : _c.get_value_as_array("sessions");
                if (array)
                {
                    sessions.reserve(size_t(array->size()));
                    for (int32_t i = 0; i < array->size(); ++i)
                    {
                        const auto value = array->get_at(i);
                        Data::SessionInfo info;
                        Data::unserializeSessionInfo(core::coll_helper(value ? value->get_as_collection() : nullptr, false), info);
                        sessions.push_back(std::move(info));
                    }
                }
                Q_EMIT activeSessionsList(sessions);
            });
        add("sessions/reset/result",
            [this](int64_t, core::coll_helper& _c) { Q_EMIT sessionResetResult(text(_c, "hash"), _c.get_value_as_int("error") == 0); });
        add("localpin/checked",
            [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT localPINChecked(_seq, _c.get_value_as_bool("result")); });
        // add contact
        add("addressbook/sync/update", [this](int64_t, core::coll_helper&) { Q_EMIT syncronizedAddressBook(); });
    }

    void core_dispatcher::onCoreLogins(int64_t, core::coll_helper _params)
    {
        const bool hasValidLogin = _params.get_value_as_bool("has_valid_login");
        const bool locked = _params.get_value_as_bool("locked");
        installBetaUpdates_ = _params.get_value_as_bool("install_beta_updates");
        LocalPIN::instance()->setEnabled(locked);
        Q_EMIT coreLogins(hasValidLogin, locked, text(_params, "login"));
    }

    void core_dispatcher::onNeedLogin(int64_t, core::coll_helper _params)
    {
        const bool isAuthError = _params.is_value_exist("is_auth_error") && _params.get_value_as_bool("is_auth_error");
        LocalPIN::instance()->setEnabled(false);
        LocalPIN::instance()->setLocked(false);
        auto settings = getGuiSettings();
        if (!settings->getBoolValue("keep_logged_in", true))
        {
            settings->setStringValue(QStringLiteral("login_page_last_entered_phone"), QString());
            settings->setStringValue(QStringLiteral("login_page_last_entered_uin"), QString());
            settings->setStringValue(QStringLiteral("recents_fs_stickers"), QString());
            settings->setIntVectorValue(QStringLiteral("recents_stickers"), {});
        }
        Q_EMIT needLogin(isAuthError);
    }

    void core_dispatcher::onLoginComplete(int64_t, core::coll_helper)
    {
        Utils::InterConnector::instance().setLoginCompleted(true);
        Q_EMIT loginComplete();
        Q_EMIT Utils::InterConnector::instance().loginCompleted();
    }

    void core_dispatcher::onProviderAlreadyLinked(int64_t, core::coll_helper)
    {
        const QString product = config::get().qstring_value(config::values::product_name);
        Utils::showInfoDialog(
            QCoreApplication::translate("provider", "Close"),
            QCoreApplication::translate("provider", "This account is already used to log into another %1 account").arg(product),
            QCoreApplication::translate("provider", "Unable to link account"));
    }

    void core_dispatcher::onProviderEditResult(int64_t, core::coll_helper _params)
    {
        const bool linked = text(_params, "action") == QLatin1String("linked");
        Utils::showToastOverMainWindow(linked ? QCoreApplication::translate("provider", "You have successfully linked your account")
                                              : QCoreApplication::translate("provider", "You have successfully unlinked your account"),
                                       1, 1);
    }

    int64_t core_dispatcher::glentaAuthCallback(const QString& _code, const QString& _state)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("code", _code);
        c.set_value_as_qstring("state", _state);
        return postMessageToCore("glenta/auth/callback", c.get());
    }

    int64_t core_dispatcher::glentaAuthProviderEditCallback(const QString& _code, const QString& _state, const QString& _action,
                                                            const QString& _type)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("action", _action);
        c.set_value_as_qstring("type", _type);
        c.set_value_as_qstring("code", _code);
        c.set_value_as_qstring("state", _state);
        return postMessageToCore("glenta/auth/provider_edit/callback", c.get());
    }

    int64_t core_dispatcher::glentaProviders()
    {
        return postMessageToCore("glenta/providers", nullptr);
    }

    int64_t core_dispatcher::getCodeByPhoneCall(const QString& _ivrUrl)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("ivr_url", _ivrUrl);
        return postMessageToCore("get_code_by_phone_call", c.get());
    }

    int64_t core_dispatcher::localpinSet(const QString& _password)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("password", _password);
        return postMessageToCore("localpin/set", c.get());
    }

    int64_t core_dispatcher::localpinEntered(const QString& _password)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("password", _password);
        return postMessageToCore("localpin/entered", c.get());
    }

    int64_t core_dispatcher::localpinDisable()
    {
        gui_coll_helper c(createCollection(), true);
        return postMessageToCore("localpin/disable", c.get());
    }

    int64_t core_dispatcher::sessionsGet()
    {
        return postMessageToCore("sessions/get", nullptr);
    }

    int64_t core_dispatcher::sendStatsEvent(int32_t _event, const std::vector<std::pair<std::string, std::string>>& _props)
    {
        if (!config::get().is_on(config::features::statistics))
            return -1;
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_int("event", _event);
        core::iarray* array = c.get()->create_array();
        array->reserve(int32_t(_props.size()));
        for (const auto& [name, value] : _props)
        {
            gui_coll_helper entry(c.get()->create_collection(), true);
            if (!name.empty())
                entry.set_value_as_string("name", name);
            if (!value.empty())
                entry.set_value_as_string("value", value);
            core::ivalue* item = c.get()->create_value();
            item->set_as_collection(entry.get());
            array->push_back(item);
            item->release();
        }
        c.set_value_as_array("props", array);
        array->release();
        return postMessageToCore("stats", c.get());
    }

    void core_dispatcher::voipReset()
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_string("type", "voip_reset");
        postMessageToCore("voip_call", c.get());
    }
} // namespace Ui
