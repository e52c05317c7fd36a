#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include <QDesktopServices>
#include <QLineEdit>
#include <QObject>
#include <QUrl>

#include "common.shared/config/config.h"
#include "gui/controls/BaseInput.h"
#include "gui/controls/BaseInputContainer.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LoginPage.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/url_config.h"
#include "tests/gui_support/gui_test_support.h"

namespace gui_testing
{
    // The dispatcher over a fake core, the feature switches of one case and a clean sign-in state.
    class SignInTest : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            for (const char* key : {"keep_logged_in", "login_page_last_login_type", "login_page_last_entered_uin", "window_maximized"})
                Ui::getGuiSettings()->setRawValue(QString::fromLatin1(key), nullptr, 0, false);
            Ui::getUrlConfig().updateUrls({});
            setFeatures({});
        }
        void TearDown() override
        {
            config::reset_external_configuration();
            Ui::getUrlConfig().updateUrls({});
            DispatcherTest::TearDown();
        }

        // Every sign-in switch off but those given on; other switches given are set as given.
        void setFeatures(const std::vector<std::pair<config::features, bool>>& _on)
        {
            using F = config::features;
            auto o = std::make_shared<config::external_configuration>();
            const F signIn[] = {F::otp_login,
                                F::user_agreement_first,
                                F::login_by_mail_default,
                                F::login_by_phone_allowed,
                                F::need_gdpr_window,
                                F::explained_forgot_password,
                                F::forgot_password,
                                F::login_by_oauth2_allowed,
                                F::otp_login_open_mail_link,
                                F::external_url_config,
                                F::glenta_enabled,
                                F::need_introduce_window,
                                F::login_by_oauth2_no_usersn};
            for (auto f : signIn)
            {
                bool value = false;
                for (const auto& [k, v] : _on)
                    value = k == f ? v : value;
                o->feature_overrides.emplace_back(f, value);
            }
            for (const auto& [k, v] : _on)
            {
                if (std::find(std::begin(signIn), std::end(signIn), k) == std::end(signIn))
                    o->feature_overrides.emplace_back(k, v);
            }
            o->feature_overrides.emplace_back(F::statistics, true);
            config::set_external_configuration(o, false);
        }

        // OAuth2 also needs the identity provider's address.
        void allowOAuth2() { Ui::getUrlConfig().updateUrls({{QStringLiteral("auth_url"), QStringLiteral("https://id.example.org/auth")}}); }

        QWidget* named(QWidget* _root, const char* _name) const
        {
            return testing_support::find_one_by_automation_name(_root, QString::fromLatin1(_name));
        }
        // The line edit of that name, or the one inside the input container of that name.
        QLineEdit* edit(QWidget* _root, const char* _name) const
        {
            auto w = named(_root, _name);
            if (auto container = qobject_cast<Ui::BaseInputContainer*>(w))
                return container->input()->currentEdit();
            return qobject_cast<QLineEdit*>(w);
        }

        std::vector<testing_support::fake_core::message> sent(const char* _name) const { return core_->received(_name); }
        std::vector<testing_support::fake_core::message> stats(int _id) const
        {
            std::vector<testing_support::fake_core::message> out;
            for (const auto& m : core_->received("stats"))
                if (m.collection.value(QStringLiteral("event")).toInt() == _id)
                    out.push_back(m);
            return out;
        }
        // "name=value" of every property of a statistics event
        static QStringList props(const testing_support::fake_core::message& _m)
        {
            QStringList out;
            for (const auto& p : _m.collection.value(QStringLiteral("props")).toArray())
                out.push_back(p.toObject().value(QStringLiteral("name")).toString() + QLatin1Char('=') +
                              p.toObject().value(QStringLiteral("value")).toString());
            return out;
        }
    };
} // namespace gui_testing
