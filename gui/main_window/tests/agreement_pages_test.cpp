#include <QCheckBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>

#include "gui/controls/CustomButton.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/TextEditEx.h"
#include "gui/controls/WaitingWidget.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/TermsPrivacyWidget.h"
#include "gui/main_window/UserAgreementWidget.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/settings/ContactUsWidget.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"

using gui_testing::SignInTest;

namespace agreement_pages_test_detail
{
    // Stands for the system's URL handler: offscreen has none.
    class LinkRecorder : public QObject
    {
        Q_OBJECT

    public:
        QList<QUrl> urls;

    public Q_SLOTS:
        void open(const QUrl& _url) { urls << _url; }
    };

    class AgreementPagesTest : public SignInTest
    {
    protected:
        void SetUp() override
        {
            SignInTest::SetUp();
            QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder_, "open");
        }
        void TearDown() override
        {
            QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
            SignInTest::TearDown();
        }

        static QString pageName(Ui::MainWindow& _w)
        {
            return _w.currentPage() ? _w.currentPage()->property("automationName").toString() : QString();
        }
        QTextBrowser* browser(QWidget* _root, const char* _name) const { return qobject_cast<QTextBrowser*>(named(_root, _name)); }

        LinkRecorder recorder_;
    };
} // namespace agreement_pages_test_detail
using namespace agreement_pages_test_detail;

TEST_F(AgreementPagesTest, gdprPageOverTheAppsPageReportsTheConsent)
{
    Ui::getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), true);
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    ASSERT_EQ(pageName(window), QStringLiteral("AS AppsPage"));

    Q_EMIT Ui::getMyInfo()->needGDPR();
    ASSERT_EQ(pageName(window), QStringLiteral("AS GDPR"));
    EXPECT_EQ(stats(52001).size(), 1u);
    auto page = window.getGDPRPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(browser(page, "AS GDPR title")->toPlainText(), QStringLiteral("Welcome to Palvex"));
    const QString text = browser(page, "AS GDPR description")->toHtml();
    EXPECT_TRUE(browser(page, "AS GDPR description")->toPlainText().startsWith(QStringLiteral("By clicking \"Accept and agree\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"%1\"").arg(Ui::TermsPrivacyWidget::getTermsUrl())));
    EXPECT_TRUE(text.contains(QStringLiteral("href=\"%1\"").arg(Ui::TermsPrivacyWidget::getPrivacyPolicyUrl())));
    auto agree = qobject_cast<Ui::DialogButton*>(named(page, "AS GDPR agreeButton"));
    ASSERT_NE(agree, nullptr);
    EXPECT_EQ(agree->text(), QStringLiteral("Accept and agree"));

    core_->clear_received();
    QTest::mouseClick(agree, Qt::LeftButton);
    EXPECT_EQ(sent("agreement/gdpr").size(), 1u);
    EXPECT_EQ(stats(52002).size(), 1u) << "OnboardScr_PolicyOK_Action";
    EXPECT_EQ(stats(52003).size(), 1u) << "GDPR_Accept_Update";
    EXPECT_EQ(pageName(window), QStringLiteral("AS AppsPage"));

    // asked again: the same page, shown and counted again
    Q_EMIT Ui::getMyInfo()->needGDPR();
    EXPECT_EQ(window.getGDPRPage(), page);
    EXPECT_EQ(pageName(window), QStringLiteral("AS GDPR"));
    EXPECT_EQ(stats(52001).size(), 1u);
}

TEST_F(AgreementPagesTest, gdprPageWaitsForARunningDialog)
{
    Ui::getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), true);
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    auto dialog = new Ui::GeneralDialog(new QWidget(), &window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QString during;
    QTimer::singleShot(0,
                       [&]
                       {
                           Q_EMIT Ui::getMyInfo()->needGDPR();
                           during = pageName(window);
                           dialog->accept();
                       });
    dialog->execute();
    EXPECT_EQ(during, QStringLiteral("AS AppsPage"));
    EXPECT_TRUE(testing_support::wait_until([&] { return pageName(window) == QStringLiteral("AS GDPR"); }));
}

TEST_F(AgreementPagesTest, consentPageOpensLinksAndOnlySaysItWasAccepted)
{
    Ui::TermsPrivacyWidget page(Ui::TermsPrivacyWidget::consentTitle(), QStringLiteral("See <a href=\"https://other.example/x\">this</a>"),
                                QStringLiteral("Agree"), {});
    page.init();
    auto text = browser(&page, "AS GDPR description");
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->openLinks()) << "the page opens links itself";
    core_->clear_received();
    Q_EMIT text->anchorClicked(QUrl(QStringLiteral("https://other.example/x")));
    EXPECT_EQ(recorder_.urls, QList<QUrl>({QUrl(QStringLiteral("https://other.example/x"))}));
    EXPECT_TRUE(core_->received("stats").empty()) << "only the terms and the policy are counted";
    Q_EMIT text->anchorClicked(QUrl());
    EXPECT_EQ(recorder_.urls.size(), 1) << "an invalid link opens nothing";

    // without the report option the page only says it was accepted
    QSignalSpy accepted(&page, &Ui::TermsPrivacyWidget::agreementAccepted);
    core_->clear_received();
    QTest::mouseClick(page.agreeButton(), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(sent("agreement/gdpr").empty());
    EXPECT_EQ(page.agreeButton()->text(), QStringLiteral("Agree"));
}

TEST_F(AgreementPagesTest, userAgreementNeedsBothConsents)
{
    Ui::UserAgreementWidget page(QStringLiteral("https://docs.example/conf.pdf"), QString());
    page.init();
    QSignalSpy accepted(&page, &Ui::UserAgreementWidget::userAgreementAccepted);
    auto agree = page.agreeButton();
    EXPECT_EQ(agree->text(), QStringLiteral("Accept"));
    const struct
    {
        bool confidential;
        bool personal;
    } steps[] = {{false, false}, {true, false}, {true, true}, {false, true}, {true, true}};
    for (const auto& s : steps)
    {
        page.confidentialCheckbox()->setChecked(s.confidential);
        page.personalDataCheckbox()->setChecked(s.personal);
        EXPECT_EQ(agree->isEnabled(), s.confidential && s.personal) << s.confidential << s.personal;
    }
    QTest::mouseClick(agree, Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    page.resetChecks();
    EXPECT_FALSE(page.confidentialCheckbox()->isChecked() || page.personalDataCheckbox()->isChecked());
    EXPECT_FALSE(agree->isEnabled());

    // each label links its document; an empty link text reads "empty" and an empty URL stays a link
    const QString confidential = browser(&page, "AS USER_AGREEMENT confidentialLabel")->toHtml();
    EXPECT_TRUE(confidential.contains(QStringLiteral("href=\"https://docs.example/conf.pdf\"")));
    EXPECT_TRUE(browser(&page, "AS USER_AGREEMENT confidentialLabel")->toPlainText().startsWith(QStringLiteral("Agree with processing")));
    auto pd = browser(&page, "AS USER_AGREEMENT pdLabel");
    QTextCursor atLink(pd->document());
    atLink.setPosition(pd->toPlainText().indexOf(QStringLiteral("using")) + 1);
    EXPECT_TRUE(atLink.charFormat().isAnchor()) << "an empty document URL is still a link";
    EXPECT_NE(page.backButton(), nullptr) << "the sign-in does not start with the agreement";

    setFeatures({{config::features::user_agreement_first, true}});
    Ui::UserAgreementWidget first{QString(), QString()};
    first.init();
    EXPECT_EQ(first.backButton(), nullptr);
    EXPECT_EQ(named(&first, "AS USER_AGREEMENT topButtonWidget"), nullptr);
}

TEST_F(AgreementPagesTest, signInPageHoldsTheTermsAndTheAgreement)
{
    setFeatures({{config::features::need_gdpr_window, true}});
    Ui::MainWindow window(nullptr, false, false);
    auto login = window.getLoginPage();
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->currentMainPage(), 1);
    auto terms = qobject_cast<Ui::TermsPrivacyWidget*>(named(login, "AS GDPR termsWidget"));
    ASSERT_NE(terms, nullptr);
    EXPECT_FALSE(login->mainPage(0)->isEnabled());
    core_->clear_received();
    QTest::mouseClick(terms->agreeButton(), Qt::LeftButton);
    EXPECT_EQ(login->currentMainPage(), 0);
    EXPECT_TRUE(login->mainPage(0)->isEnabled());
    EXPECT_TRUE(sent("agreement/gdpr").empty()) << "reported after the sign-in";

    // the agreement page: its back button returns to the sign-in; logging out unticks it
    auto agreement = qobject_cast<Ui::UserAgreementWidget*>(named(login, "AS UserAgreement userAgreementWidgetLocal"));
    ASSERT_NE(agreement, nullptr);
    login->showUserAgreement();
    EXPECT_EQ(login->currentMainPage(), 2);
    agreement->confidentialCheckbox()->setChecked(true);
    QTest::mouseClick(agreement->backButton(), Qt::LeftButton);
    EXPECT_EQ(login->currentMainPage(), 0);
    EXPECT_TRUE(login->mainPage(0)->isEnabled());
    EXPECT_FALSE(agreement->confidentialCheckbox()->isChecked());
    agreement->personalDataCheckbox()->setChecked(true);
    Q_EMIT Utils::InterConnector::instance().logout();
    EXPECT_FALSE(agreement->personalDataCheckbox()->isChecked());

    EXPECT_NE(qobject_cast<Ui::ContactUsWidget*>(named(login, "AS ContactUsPage")), nullptr);
    EXPECT_NE(qobject_cast<Ui::WaitingWidget*>(named(login, "AS LoginPage waitingWidget")), nullptr);
}

TEST_F(AgreementPagesTest, contactUsFormResets)
{
    Ui::getGuiSettings()->setStringValue(QStringLiteral("feedback_email"), QStringLiteral("me@example.org"));
    Ui::ContactUsWidget form(nullptr, true);
    EXPECT_EQ(form.emailInput()->text(), QStringLiteral("me@example.org"));
    EXPECT_EQ(form.emailInput()->isHidden(), Utils::isContactUsViaBackend());
    EXPECT_EQ(form.messageInput()->placeholderText(), QStringLiteral("Describe your issue"));
    form.messageInput()->setPlainText(QStringLiteral("It broke"), false);
    form.resetForm(false);
    EXPECT_EQ(form.messageInput()->getPlainText(), QStringLiteral("It broke"));
    form.resetForm(true);
    EXPECT_TRUE(form.messageInput()->getPlainText().isEmpty());
    Ui::getGuiSettings()->setStringValue(QStringLiteral("feedback_email"), QString());
}

TEST_F(AgreementPagesTest, needLoginReleasesTheAccountsModelsAndTheGdprAskComesAgain)
{
    Ui::getGuiSettings()->setBoolValue(QStringLiteral("keep_logged_in"), true);
    Ui::MainWindow window(nullptr, true, false);
    QPointer<Logic::ContactListModel> contacts = Logic::GetContactListModel();
    contacts->setKind(QStringLiteral("chat@example"), {true, false, false});
    QPointer<Ui::my_info> info = Ui::getMyInfo();

    deliver("need_login", 0, {});
    ASSERT_EQ(pageName(window), QStringLiteral("AS LoginPage"));
    EXPECT_TRUE(testing_support::wait_until([&] { return contacts.isNull() && info.isNull(); })) << "released";
    EXPECT_FALSE(Logic::GetContactListModel()->contains(QStringLiteral("chat@example"))) << "made again, empty";

    // the next account's data asks for the consent through its own record
    Q_EMIT window.getLoginPage()->loggedIn();
    ASSERT_EQ(pageName(window), QStringLiteral("AS AppsPage"));
    Q_EMIT Ui::getMyInfo()->needGDPR();
    EXPECT_EQ(pageName(window), QStringLiteral("AS GDPR"));
}

#include "agreement_pages_test.moc"
