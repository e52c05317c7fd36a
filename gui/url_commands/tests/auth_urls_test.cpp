#include <gtest/gtest.h>

#include <functional>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <QSignalSpy>
#include <QUrlQuery>

#include "tests/gui_support/url_recorder.h"
#include "common.shared/config/config.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/my_info.h"
#include "gui/tests/dispatcher_fixture.h"
#include "gui/tests/log_capture.h"
#include "gui/url_commands/UrlCommand.h"
#include "gui/url_config.h"
#include "gui/utils/AuthUrls.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/UrlUtils.h"

namespace gui_testing
{
    using BrowserRecorder = testing_support::UrlRecorder;

    class AuthUrlsTest : public DispatcherTest
    {
    protected:
        void SetUp() override
        {
            DispatcherTest::SetUp();
            Utils::AuthStates::reset();
            Utils::AuthStates::setClock([this] { return clock_; });
            Ui::getMyInfo()->setAimId(QStringLiteral("me@corp.org"));
            Ui::getUrlConfig().updateUrls(
                {{QStringLiteral("glenta_auth_url"), QStringLiteral("https://idm.example.org/auth/authorize?old=1")}});
        }
        void TearDown() override
        {
            Utils::AuthStates::setClock({});
            Utils::AuthStates::reset();
            Ui::getUrlConfig().updateUrls({});
            Ui::getGuiSettings()->setRawValue(QStringLiteral("user_agent"), nullptr, 0, false);
            DispatcherTest::TearDown();
        }

        // The last URL the browser got.
        QUrl opened() const { return browser_.urls.isEmpty() ? QUrl() : browser_.urls.back(); }
        static QStringList keys(const QUrl& _url)
        {
            QStringList out;
            for (const auto& item : QUrlQuery(_url).queryItems())
                out.push_back(item.first);
            return out;
        }
        static QString value(const QUrl& _url, const char* _key)
        {
            return QUrlQuery(_url).queryItemValue(QString::fromLatin1(_key), QUrl::FullyDecoded);
        }

        // The redirect as the browser would send it to a second instance.
        static void redirect(const QString& _url)
        {
            auto command = Utils::parseUrlCommand(_url, Utils::UrlCommandSource::External);
            if (command->isValid())
                command->execute();
        }

        // Opens a linking page and returns the state it carries.
        QString openEdit(Data::ProviderEditAction _action, const QString& _type)
        {
            Utils::openProviderEditUrl(_action, _type);
            return value(opened(), "state");
        }

        BrowserRecorder browser_;
        int64_t clock_ = 1000;
    };
} // namespace gui_testing

using gui_testing::AuthUrlsTest;

TEST(UrlCommandParse, onlyTheSignInRedirectsAreCommandsYet)
{
    EXPECT_EQ(Utils::registeredUrlSchemes(), (QStringList{QStringLiteral("quillo"), QStringLiteral("brixel-messenger")}));
    EXPECT_TRUE(Utils::isRegisteredScheme(QStringLiteral("Brixel-Messenger")));
    EXPECT_FALSE(Utils::isRegisteredScheme(QString()));

    enum Kind
    {
        None,
        Browser,
        Modal
    };
    struct Case
    {
        const char* url;
        Kind kind;
        bool valid;
    };
    const Case cases[] = {
        {"quillo://authbrowser", Browser, false},
        {"quillo://authbrowser/", Browser, false},
        {"quillo://authbrowser?x=1", Browser, true},
        {"QUILLO://AUTHBROWSER/x?x=1", Browser, true},
        // the host alone after the scheme is taken as an id; only the lower-case names escape that
        {"QUILLO://AUTHBROWSER?x=1", None, false},
        {"brixel-messenger://providerauthbrowser/?code=C&state=S", Browser, true},
        {"brixel-messenger://providerauthbrowser/esia/link?code=C", Browser, true},
        {"quillo://www.authbrowser?x=1", Browser, true},
        {"quillo://authmodal/R1?a=1", Modal, true},
        {"quillo://authmodal/R1", Modal, false},
        // nothing but an id after the scheme: a chat or profile, not a redirect
        {"quillo://authmodal?a=1", None, false},
        {"quillo://someone", None, false},
        {"quillo://chat/ID?join=1", None, false},
        {"quillo://x/y?start=authmodal", None, false},
        {"quillo://app/attach_phone_result?authbrowser=1", None, false},
        {"https://example.org/authbrowser?code=1", None, false},
        {"palvex://authbrowser?code=1", None, false},
        {"", None, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        const auto command = Utils::parseUrlCommand(QString::fromLatin1(c.url), Utils::UrlCommandSource::External);
        ASSERT_NE(command, nullptr);
        const auto browser = dynamic_cast<Utils::AuthBrowserResult*>(command.get());
        const auto modal = dynamic_cast<Utils::AuthModalResult*>(command.get());
        EXPECT_EQ(c.kind == Browser, browser != nullptr);
        EXPECT_EQ(c.kind == Modal, modal != nullptr);
        EXPECT_EQ(command->isValid(), c.valid);
        EXPECT_EQ(command->requiresSignIn(), c.kind != Browser) << "a sign-in answer runs before anyone is signed in";
    }

    const auto modal = Utils::parseUrlCommand(QStringLiteral("quillo://authmodal/REQ-1/?a=1&b=%20"), Utils::UrlCommandSource::InApp);
    auto m = dynamic_cast<Utils::AuthModalResult*>(modal.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->requestId(), QStringLiteral("REQ-1"));
    EXPECT_EQ(m->redirectQuery(), QStringLiteral("a=1&b= "));
    QSignalSpy spy(&Utils::InterConnector::instance(), &Utils::InterConnector::onOpenAuthModalResponse);
    m->execute();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("REQ-1"));
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("a=1&b= "));
}

TEST_F(AuthUrlsTest, oidcUrlKeepsTheCoreStateAndAddsOurItems)
{
    Ui::getGuiSettings()->setStringValue(QStringLiteral("user_agent"), QStringLiteral("Palvex (%1) a+b&c"));
    const auto auth =
        QStringLiteral("https://id.example.org/auth/oidc/authorize?state=S-1&code_challenge=CC_2&code_challenge_method=S256&junk=1");
    struct Case
    {
        QString login;
        QStringList keys;
    };
    const Case cases[] = {
        {QStringLiteral("ann@corp.org"), {"state", "code_challenge", "code_challenge_method", "userAgent", "redirectUri", "userSn"}},
        {QString(), {"state", "code_challenge", "code_challenge_method", "userAgent", "redirectUri"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.login.toStdString());
        Utils::openOAuthUrl(auth, c.login);
        const auto url = opened();
        EXPECT_EQ(url.host(), QStringLiteral("id.example.org"));
        EXPECT_EQ(url.path(), QStringLiteral("/auth/oidc/authorize"));
        EXPECT_EQ(keys(url), c.keys);
        EXPECT_EQ(value(url, "state"), QStringLiteral("S-1"));
        EXPECT_EQ(value(url, "code_challenge"), QStringLiteral("CC_2"));
        EXPECT_EQ(value(url, "code_challenge_method"), QStringLiteral("S256"));
        EXPECT_EQ(value(url, "userAgent"), QStringLiteral("Palvex (me@corp.org) a+b&c"));
        EXPECT_EQ(value(url, "redirectUri"), QStringLiteral("quillo://authbrowser"));
        EXPECT_EQ(value(url, "userSn"), c.login);
    }
}

TEST_F(AuthUrlsTest, providerUrlsCarryTheirItemsInOrder)
{
    // the core's state of the provider sign-in reaches the next provider page, once
    deliver("login/require_provider_login", 0, {{"login", "ann"}, {"state", "PS"}, {"code_challenge", "PC"}});
    Utils::openProviderAuthUrl(QStringLiteral("ann"));
    auto url = opened();
    EXPECT_EQ(url.host(), QStringLiteral("idm.example.org"));
    EXPECT_EQ(keys(url), (QStringList{"client_id", "response_type", "login_hint", "redirect_uri", "scope", "state", "code_challenge",
                                      "code_challenge_method"}));
    EXPECT_EQ(value(url, "client_id"), QString::fromUtf8(config::get_dev_id().data(), int(config::get_dev_id().size())));
    EXPECT_EQ(value(url, "response_type"), QStringLiteral("code"));
    EXPECT_EQ(value(url, "login_hint"), QStringLiteral("ann"));
    EXPECT_EQ(value(url, "redirect_uri"), QStringLiteral("quillo://providerauthbrowser"));
    EXPECT_EQ(value(url, "scope"), QStringLiteral("openid"));
    EXPECT_EQ(value(url, "state"), QStringLiteral("PS"));
    EXPECT_EQ(value(url, "code_challenge"), QStringLiteral("PC"));
    EXPECT_EQ(value(url, "code_challenge_method"), QStringLiteral("S256"));

    Utils::openProviderAuthUrl(QString());
    EXPECT_EQ(keys(opened()), (QStringList{"client_id", "response_type", "login_hint", "redirect_uri", "scope"}));
    EXPECT_EQ(value(opened(), "login_hint"), QString());

    struct Case
    {
        Data::ProviderEditAction action;
        const char* type;
        const char* redirect;
    };
    const Case cases[] = {
        {Data::ProviderEditAction::unlink, "T", "quillo://providerauthbrowser/T/unlink"},
        {Data::ProviderEditAction::link, "ESIA", "quillo://providerauthbrowser/ESIA/link"},
    };
    QStringList states;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Utils::makeProviderRedirectUrl(c.action, QString::fromLatin1(c.type)).toString(), QString::fromLatin1(c.redirect));
        Utils::openProviderEditUrl(c.action, QString::fromLatin1(c.type));
        url = opened();
        EXPECT_EQ(keys(url), (QStringList{"client_id", "response_type", "redirect_uri", "login_hint", "type", "scope", "state"}));
        EXPECT_EQ(value(url, "redirect_uri"), QString::fromLatin1(c.redirect));
        EXPECT_EQ(value(url, "login_hint"), QStringLiteral("me@corp.org"));
        EXPECT_EQ(value(url, "type"), QString::fromLatin1(c.type));
        EXPECT_EQ(value(url, "scope"), QStringLiteral("token.once"));
        // 128 bits, base64url without padding
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{22}$")).match(value(url, "state")).hasMatch())
            << value(url, "state").toStdString();
        states.push_back(value(url, "state"));
    }
    EXPECT_NE(states[0], states[1]);
}

TEST_F(AuthUrlsTest, redirectsReachThePageOrTheCoreOnlyWhenTheyMayBeOurs)
{
    auto& hub = Utils::InterConnector::instance();
    QSignalSpy browser(&hub, &Utils::InterConnector::onAuthBrowserResponse);
    QSignalSpy provider(&hub, &Utils::InterConnector::onProviderAuthBrowserResponse);
    const auto oidcPending = [] { Utils::openOAuthUrl(QStringLiteral("https://id.example.org/a?state=S"), QString()); };

    struct Case
    {
        const char* name;
        std::function<QString()> setUp; // returns the state of a pending edit, if any
        QString url;                    // "%1" is that state
        QVariantList browser;           // code, token, reason
        QStringList provider;           // code, state
        QStringList edit;               // action, type, code, state
    };
    const Case cases[] = {
        {"no query", {}, "quillo://authbrowser"},
        {"an item but no code", {}, "quillo://authbrowser?x=1", {0LL, "", ""}},
        {"upper-case host, token decoded",
         {},
         "quillo://AUTHBROWSER/x?code=20000&atoken=a%2Bb&reason=no%20luck",
         {20000LL, "a+b", "no luck"}},
        {"not a number", {}, "quillo://authbrowser?code=2x&atoken=T", {0LL, "T", ""}},
        {"the state of our sign-in",
         [&]
         {
             oidcPending();
             return QString();
         },
         "quillo://authbrowser?code=20000&atoken=T&state=S",
         {20000LL, "T", ""}},
        {"another state",
         [&]
         {
             oidcPending();
             return QString();
         },
         "quillo://authbrowser?code=20000&atoken=T&state=X"},
        {"a state while nothing is pending", {}, "quillo://authbrowser?code=20000&atoken=T&state=S"},
        {"provider sign-in", {}, "quillo://providerauthbrowser/?code=C&state=S", {}, {"C", "S"}},
        {"provider sign-in without path", {}, "brixel-messenger://providerauthbrowser?code=C&state=S", {}, {"C", "S"}},
        {"provider error", {}, "quillo://providerauthbrowser/?code=C&state=S&error=denied"},
        {"edit without action",
         [&] { return openEdit(Data::ProviderEditAction::link, QStringLiteral("TYPE")); },
         "quillo://providerauthbrowser/TYPE?code=C&state=%1",
         {},
         {},
         {"", "TYPE", "C", "%1"}},
        {"edit, extra parts ignored",
         [&] { return openEdit(Data::ProviderEditAction::unlink, QStringLiteral("T")); },
         "quillo://providerauthbrowser/T/unlink/more?code=C&state=%1",
         {},
         {},
         {"unlink", "T", "C", "%1"}},
        {"edit with another state", [&] { return openEdit(Data::ProviderEditAction::link, QStringLiteral("T")); },
         "quillo://providerauthbrowser/T/link?code=C&state=forged"},
        {"edit with nothing pending", {}, "quillo://providerauthbrowser/T/link?code=C&state=S"},
        {"edit with an error", [&] { return openEdit(Data::ProviderEditAction::link, QStringLiteral("T")); },
         "quillo://providerauthbrowser/T/link?code=C&state=%1&error=x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Utils::AuthStates::reset();
        browser.clear();
        provider.clear();
        core_->clear_received();
        const auto state = c.setUp ? c.setUp() : QString();
        redirect(c.url.contains(QLatin1String("%1")) ? c.url.arg(state) : c.url);
        flush();

        ASSERT_EQ(browser.count(), c.browser.isEmpty() ? 0 : 1);
        if (!c.browser.isEmpty())
        {
            EXPECT_EQ(browser.at(0).at(0).toLongLong(), c.browser.at(0).toLongLong());
            EXPECT_EQ(browser.at(0).at(1).toString(), c.browser.at(1).toString());
            EXPECT_EQ(browser.at(0).at(2).toString(), c.browser.at(2).toString());
        }
        ASSERT_EQ(provider.count(), c.provider.isEmpty() ? 0 : 1);
        if (!c.provider.isEmpty())
            EXPECT_EQ((QStringList{provider.at(0).at(0).toString(), provider.at(0).at(1).toString()}), c.provider);
        const auto posted = core_->received("glenta/auth/provider_edit/callback");
        ASSERT_EQ(posted.size(), c.edit.isEmpty() ? 0u : 1u);
        if (!c.edit.isEmpty())
        {
            const auto& p = posted[0].collection;
            EXPECT_EQ((QStringList{p.value("action").toString(), p.value("type").toString(), p.value("code").toString(),
                                   p.value("state").toString()}),
                      (QStringList{c.edit[0], c.edit[1], c.edit[2], c.edit[3].arg(state)}));
        }
    }
}

TEST_F(AuthUrlsTest, anEditStateIsSingleUseAndExpires)
{
    const auto answer = [](const QString& _state)
    { redirect(QStringLiteral("quillo://providerauthbrowser/T/link?code=C&state=") + _state); };
    const auto posted = [this]
    {
        flush();
        return core_->received("glenta/auth/provider_edit/callback").size();
    };

    auto state = openEdit(Data::ProviderEditAction::link, QStringLiteral("T"));
    clock_ += Utils::AuthStates::providerEditLifetimeMs;
    answer(state);
    EXPECT_EQ(posted(), 1u) << "good for the whole lifetime";
    answer(state);
    EXPECT_EQ(posted(), 1u) << "single use";

    state = openEdit(Data::ProviderEditAction::link, QStringLiteral("T"));
    clock_ += Utils::AuthStates::providerEditLifetimeMs + 1;
    EXPECT_FALSE(Utils::AuthStates::hasProviderEdit());
    answer(state);
    EXPECT_EQ(posted(), 1u) << "expired";

    // two pages opened one after the other both come back
    const auto first = openEdit(Data::ProviderEditAction::link, QStringLiteral("T"));
    const auto second = openEdit(Data::ProviderEditAction::unlink, QStringLiteral("T"));
    answer(second);
    answer(first);
    EXPECT_EQ(posted(), 3u);
}

TEST_F(AuthUrlsTest, logLinesNeverShowTheSecrets)
{
    const QString devId = QString::fromUtf8(config::get_dev_id().data(), int(config::get_dev_id().size()));
    ASSERT_FALSE(devId.isEmpty());
    gui_testing::LogCapture log;
    Utils::openOAuthUrl(QStringLiteral("https://id.example.org/a?state=St4te0&code_challenge=Ch4ll"), QStringLiteral("ann"));
    redirect(QStringLiteral("quillo://authbrowser?code=20000&atoken=T0ken9&state=St4te0"));
    deliver("login/require_provider_login", 0, {{"state", "St4te1"}, {"code_challenge", "Ch4ll"}});
    Utils::openProviderAuthUrl(QStringLiteral("ann"));
    redirect(QStringLiteral("quillo://providerauthbrowser/?code=C0de1&state=St4te1"));
    const auto editState = openEdit(Data::ProviderEditAction::link, QStringLiteral("T"));
    redirect(QStringLiteral("quillo://providerauthbrowser/T/link?code=C0de2&state=") + editState);
    redirect(QStringLiteral("quillo://providerauthbrowser/T/link?CODE=C0de3&client_id=") + devId);

    for (const char* line : {"Open OIDC auth url: ", "Open glenta auth url: ", "Open glenta edit provider url: ",
                             "Execute auth redirect_url: ", "Handle provider browser response: ", "Request to open url"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(
        log.contains(QStringLiteral("Open glenta auth url: https://idm.example.org/auth/authorize?client_id=*****&response_type=code")));
    EXPECT_TRUE(log.contains(QStringLiteral("Execute auth redirect_url: quillo://authbrowser?code=*****&atoken=*****&state=*****")));
    for (const auto& secret : {devId, QStringLiteral("T0ken9"), QStringLiteral("C0de1"), QStringLiteral("C0de2"), QStringLiteral("C0de3"),
                               QStringLiteral("St4te0"), QStringLiteral("St4te1"), editState})
    {
        for (const auto& line : log.lines())
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
}

TEST_F(AuthUrlsTest, openUrlRunsOurCommandsAndHandsTheRestToTheSystem)
{
    QSignalSpy browser(&Utils::InterConnector::instance(), &Utils::InterConnector::onAuthBrowserResponse);
    Utils::openUrl(QStringLiteral("quillo://authbrowser?code=1"), Utils::OpenUrlConfirm::No);
    EXPECT_EQ(browser.count(), 1);
    EXPECT_TRUE(browser_.urls.isEmpty());
    Utils::openUrl(QStringLiteral("https://example.org/page?x=1"), Utils::OpenUrlConfirm::No);
    EXPECT_EQ(browser_.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/page?x=1"))});
}

namespace gui_testing
{
    // The sign-in page with browser sign-in and no login to ask for.
    class BrowserSignIn : public SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            Utils::AuthStates::reset();
            setFeatures({{config::features::login_by_oauth2_allowed, true},
                         {config::features::need_gdpr_window, true},
                         {config::features::login_by_oauth2_no_usersn, true}});
            allowOAuth2();
        }
        void TearDown() override
        {
            Utils::AuthStates::reset();
            SignInTest::TearDown();
        }

        std::unique_ptr<Ui::LoginPage> makePage()
        {
            auto page = std::make_unique<Ui::LoginPage>(nullptr);
            page->resize(800, 600);
            page->show();
            QCoreApplication::processEvents();
            return page;
        }
        // The browser comes back through a second instance.
        static void answer(const QString& _url)
        {
            auto command = Utils::parseUrlCommand(_url, Utils::UrlCommandSource::External);
            if (command->isValid())
                command->execute();
        }

        BrowserRecorder browser_;
    };
} // namespace gui_testing

using gui_testing::BrowserSignIn;

TEST_F(BrowserSignIn, theTermsStartItAndOnlyItsOwnAnswerSignsIn)
{
    auto page = makePage();
    ASSERT_EQ(page->currentMainPage(), 1);
    auto accept = qobject_cast<QPushButton*>(named(page.get(), "AS GDPR agreeButton"));
    ASSERT_NE(accept, nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
    flush();
    const auto asked = sent("login_via_browser");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].collection.value("not_log").toBool());

    // the core answers with its address, state and challenge; the browser gets them with ours
    deliver("login/require_oauth_no_login", 0,
            {{"auth_url", "https://127.0.0.1:1/auth/oidc/authorize?state=St-1&code_challenge=Ch-1&code_challenge_method=S256"}});
    ASSERT_EQ(browser_.urls.size(), 1);
    const QUrlQuery query(browser_.urls[0]);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("St-1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirectUri"), QUrl::FullyDecoded), QStringLiteral("quillo://authbrowser"));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("userSn")));
    EXPECT_TRUE(page->isBrowserSignInPending());

    answer(QStringLiteral("quillo://authbrowser?code=20000&atoken=Forged&state=Other"));
    flush();
    EXPECT_TRUE(sent("login_by_token").empty()) << "another state";
    EXPECT_TRUE(page->isBrowserSignInPending());

    answer(QStringLiteral("quillo://authbrowser?code=20000&atoken=Tok%2B1&state=St-1"));
    flush();
    auto tokens = sent("login_by_token");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].collection.value("token").toString(), QStringLiteral("Tok+1"));

    answer(QStringLiteral("quillo://authbrowser?code=20000&atoken=Tok%2B1&state=St-1"));
    flush();
    EXPECT_EQ(sent("login_by_token").size(), 1u) << "nothing is pending any more";
}

TEST_F(BrowserSignIn, anAnswerWithoutCodeEndsThePendingSignInWithTheError)
{
    auto page = makePage();
    QTest::mouseClick(qobject_cast<QPushButton*>(named(page.get(), "AS GDPR agreeButton")), Qt::LeftButton);
    deliver("login/require_oauth_no_login", 0, {{"auth_url", "https://127.0.0.1:1/auth/oidc/authorize?state=St-1"}});
    ASSERT_TRUE(page->isBrowserSignInPending());
    answer(QStringLiteral("quillo://authbrowser?x=1"));
    flush();
    EXPECT_TRUE(sent("login_by_token").empty());
    EXPECT_FALSE(page->isBrowserSignInPending());
    auto error = qobject_cast<QLabel*>(named(page.get(), "AS LoginPage errorLabel"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("Error occurred, try again later"));
}

TEST_F(BrowserSignIn, theTermsOpenTheSignInPageWhenTheLoginIsAsked)
{
    setFeatures({{config::features::login_by_oauth2_allowed, true}, {config::features::need_gdpr_window, true}});
    auto page = makePage();
    ASSERT_EQ(page->currentMainPage(), 1);
    QTest::mouseClick(qobject_cast<QPushButton*>(named(page.get(), "AS GDPR agreeButton")), Qt::LeftButton);
    flush();
    EXPECT_TRUE(sent("login_via_browser").empty());
    EXPECT_EQ(page->currentMainPage(), 0);
}
