#include <QLabel>
#include <QPointer>

#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/SemitransparentWindowAnimated.h"
#include "gui/controls/TextEditEx.h"
#include "gui/controls/UrlEditDialog.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/fonts.h"
#include "gui/main_window/MainWindow.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "tests/gui_support/gui_test_support.h"

using namespace controls_testing;
using testing_support::find_by_automation_name;
using testing_support::find_one_by_automation_name;

namespace overlay_dialog_test_detail
{
    class OverlayDialogTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            main_ = std::make_unique<Ui::MainWindow>(nullptr, false, false, QString());
            main_->resize(800, 600);
            main_->show();
            auto& hub = Utils::InterConnector::instance();
            QObject::connect(&hub, &Utils::InterConnector::closeAnySemitransparentWindow, main_.get(),
                             [this](const Utils::CloseWindowInfo& _info) { semiRequests_.push_back(_info); });
        }

        void TearDown() override
        {
            main_.reset();
            ControlsTest::TearDown();
        }

        static void whileRunning(std::function<void(Ui::GeneralDialog*)> _act) { testing_support::while_dialog_runs(std::move(_act)); }

        std::unique_ptr<Ui::MainWindow> main_;
        std::vector<Utils::CloseWindowInfo> semiRequests_;
    };

    QColor overlayPixel(Ui::SemitransparentWindowAnimated& _overlay)
    {
        QImage image(_overlay.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        _overlay.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image.pixelColor(5, 5);
    }
} // namespace overlay_dialog_test_detail
using namespace overlay_dialog_test_detail;

TEST_F(OverlayDialogTest, overlayDimsAndAsksOnceToClose)
{
    KeySink window;
    window.resize(300, 200);
    Ui::SemitransparentWindowAnimated overlay(&window, 100);
    EXPECT_EQ(overlay.geometry(), window.rect());
    overlay.showAnimated();
    overlay.animation()->stop();
    overlay.setStep(100);
    const auto full = overlayPixel(overlay);
    EXPECT_EQ(full.rgb() & 0xffffff, 0u);
    EXPECT_EQ(full.alpha(), qRound(0.52 * 255));
    EXPECT_EQ(window.property("SemiwindowsCount").toInt(), 1);

    press(&overlay);
    press(&overlay);
    ASSERT_EQ(semiRequests_.size(), 1u) << "two quick clicks send one request";
    EXPECT_EQ(semiRequests_[0], Utils::CloseWindowInfo({-1, 0}));
    EXPECT_TRUE(window.property("SemiwindowsTouchSwallowed").toBool());

    // the count falls to 0 and never below; clicks count again
    overlay.hideImmediately();
    EXPECT_EQ(window.property("SemiwindowsCount").toInt(), 0);
    overlay.decSemiWindowsCount();
    EXPECT_EQ(window.property("SemiwindowsCount").toInt(), 0);
    EXPECT_FALSE(window.property("SemiwindowsTouchSwallowed").toBool());
    overlay.setCloseWindowInfo({-1, 1});
    press(&overlay);
    ASSERT_EQ(semiRequests_.size(), 2u);
    EXPECT_EQ(semiRequests_[1], Utils::CloseWindowInfo({-1, 1}));
}

TEST_F(OverlayDialogTest, overlayWithoutAnimationOrClicks)
{
    KeySink window;
    window.resize(300, 200);
    Ui::SemitransparentWindowAnimated silent(&window, 100, true);
    silent.showAnimated();
    press(&silent);
    EXPECT_TRUE(semiRequests_.empty()) << "close on click disabled";

    // shown without animation: paints nothing, counts nothing, still asks to close
    Ui::SemitransparentWindowAnimated plain(&window, 100);
    plain.setStep(0);
    plain.show();
    EXPECT_EQ(overlayPixel(plain).alpha(), 0);
    window.setProperty("SemiwindowsTouchSwallowed", false);
    press(&plain);
    EXPECT_EQ(semiRequests_.size(), 1u);

    // a duration of 0 still ends hidden through the animation's end
    Ui::SemitransparentWindowAnimated quick(&window, 0);
    window.show();
    quick.showAnimated();
    quick.hideAnimated();
    EXPECT_TRUE(testing_support::wait_until([&quick] { return !quick.isVisible(); }));

    // over the main window the title bar stays undimmed
    const int title = main_->getTitleHeight();
    EXPECT_EQ(title, Utils::scaleValue(28));
    const QPoint inTitle(main_->width() / 3, title / 2);
    const QPoint inBody(main_->width() / 3, title + 20);
    const QImage before = main_->grab().toImage();
    Ui::SemitransparentWindowAnimated overMain(nullptr, 100);
    EXPECT_EQ(overMain.parentWidget(), main_.get());
    EXPECT_EQ(overMain.geometry(), main_->rect().adjusted(0, title, 0, 0));
    overMain.showAnimated();
    overMain.animation()->stop();
    overMain.setStep(100);
    const QImage after = main_->grab().toImage();
    EXPECT_EQ(after.pixelColor(inTitle), before.pixelColor(inTitle));
    EXPECT_LT(after.pixelColor(inBody).lightness(), before.pixelColor(inBody).lightness());
    overMain.hideImmediately();
}

TEST_F(OverlayDialogTest, dialogPartsThroughAutomationNames)
{
    Ui::GeneralDialog dialog(nullptr, main_.get());
    auto card = find_one_by_automation_name(&dialog, QStringLiteral("AS GeneralPopup"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->width(), Utils::scaleValue(360));
    EXPECT_EQ(card->minimumWidth(), Utils::scaleValue(360));

    dialog.addLabel(QStringLiteral("First"));
    dialog.addLabel(QStringLiteral("Second"));
    const auto labels = find_by_automation_name(&dialog, QStringLiteral("AS GeneralPopup label"));
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(static_cast<Ui::TextUnitLabel*>(labels[0])->text(), QStringLiteral("Second"));

    QString longText;
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("A line of a long body text. ");
    dialog.addText(longText, Utils::scaleValue(12));
    auto body = find_by_automation_name(&dialog, QStringLiteral("AS GeneralPopup textLabel"));
    ASSERT_FALSE(body.isEmpty());
    EXPECT_LE(body.last()->height(), Utils::scaleValue(300));

    dialog.addError(QStringLiteral("disk full"));
    // the error host shares the caption's name; the caption is the text edit among them
    Ui::TextEditEx* caption = nullptr;
    for (auto w : find_by_automation_name(&dialog, QStringLiteral("AS GeneralPopup errorLabel")))
        if (auto edit = qobject_cast<Ui::TextEditEx*>(w))
            caption = edit;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->toPlainText(), QStringLiteral("Unfortunately, an error occurred:"));
    auto error = qobject_cast<Ui::TextEditEx*>(find_one_by_automation_name(&dialog, QStringLiteral("AS GeneralPopup errorText")));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->toPlainText(), QStringLiteral("disk full"));
    EXPECT_EQ(error->palette().color(QPalette::Text), Styling::getParameters().getColor(Styling::StyleVariable::SECONDARY_ATTENTION));
    EXPECT_EQ(error->font().pixelSize(), Fonts::appFontScaled(16).pixelSize());
    EXPECT_EQ(error->height(), error->getTextHeight()) << "fitted to its text";
    EXPECT_EQ(error->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // a rich error text is shown as such
    Ui::GeneralDialog richError(nullptr, main_.get());
    richError.addError(QStringLiteral("<b>disk</b> full"));
    auto rich = qobject_cast<Ui::TextEditEx*>(find_one_by_automation_name(&richError, QStringLiteral("AS GeneralPopup errorText")));
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("disk full"));

    const auto [right, left] = dialog.addButtonsPair(QStringLiteral("Cancel"), QStringLiteral("Yes"));
    EXPECT_EQ(find_one_by_automation_name(&dialog, QStringLiteral("AS GeneralPopup nextButton")), right);
    EXPECT_EQ(find_one_by_automation_name(&dialog, QStringLiteral("AS GeneralPopup cancelButton")), left);
    EXPECT_EQ(left->objectName(), QStringLiteral("left_button"));

    Ui::GeneralDialog::Options loose;
    loose.fixedWidth_ = false;
    Ui::GeneralDialog wide(nullptr, main_.get(), loose);
    EXPECT_EQ(wide.card()->maximumSize(), main_->size() - QSize(16, 16));
}

TEST_F(OverlayDialogTest, dialogKeys)
{
    KeySink host;
    host.resize(600, 400);
    host.show();
    Ui::GeneralDialog::Options ignoring;
    ignoring.ignoreEnterKey_ = true;
    Ui::GeneralDialog dialog(nullptr, &host, ignoring);
    dialog.show();
    key(&dialog, Qt::Key_Return);
    EXPECT_EQ(host.keys, QList<int>({Qt::Key_Return})) << "ignored Return reaches the parent";
    EXPECT_EQ(dialog.result(), 0);

    Ui::GeneralDialog disabledNext(nullptr, &host);
    disabledNext.addButtonsPair(QStringLiteral("No"), QStringLiteral("Yes"), Ui::GeneralDialog::RightButtonDisabled);
    disabledNext.overlay()->show();
    disabledNext.show();
    host.keys.clear();
    key(&disabledNext, Qt::Key_Enter);
    EXPECT_EQ(host.keys, QList<int>({Qt::Key_Enter}));
    EXPECT_TRUE(disabledNext.isVisible());

    Ui::GeneralDialog swallowing(nullptr, &host);
    swallowing.setIgnoredKeys({Qt::Key_Return});
    swallowing.overlay()->show();
    swallowing.show();
    host.keys.clear();
    key(&swallowing, Qt::Key_Return);
    EXPECT_TRUE(host.keys.isEmpty());
    EXPECT_TRUE(swallowing.isVisible());

    // Tab never moves the focus
    EXPECT_TRUE(key(&swallowing, Qt::Key_Tab));
    EXPECT_TRUE(key(&swallowing, Qt::Key_Backtab));
    EXPECT_TRUE(host.keys.isEmpty());

    // Return accepts a plain dialog
    Ui::GeneralDialog plain(nullptr, &host);
    plain.show();
    key(&plain, Qt::Key_Return);
    EXPECT_EQ(plain.result(), QDialog::Accepted);
}

TEST_F(OverlayDialogTest, dialogCloseRequests)
{
    auto& hub = Utils::InterConnector::instance();
    Ui::GeneralDialog::Options resizeProof;
    resizeProof.ignoredInfos_ = {{0, 0}};
    Ui::GeneralDialog kept(nullptr, main_.get(), resizeProof);
    Ui::GeneralDialog plain(nullptr, main_.get());
    kept.overlay()->show();
    kept.show();
    plain.overlay()->show();
    plain.show();
    Q_EMIT hub.closeAnySemitransparentWindow({0, 0});
    EXPECT_TRUE(kept.isVisible());
    EXPECT_FALSE(plain.isVisible());

    Ui::GeneralDialog::Options fixed;
    fixed.rejectable_ = false;
    Ui::GeneralDialog stubborn(nullptr, main_.get(), fixed);
    stubborn.overlay()->show();
    stubborn.show();
    Q_EMIT hub.closeAnyPopupWindow({});
    Q_EMIT hub.closeAnySemitransparentWindow({});
    main_->setProperty("SemiwindowsTouchSwallowed", false);
    press(stubborn.overlay(), Qt::LeftButton, QPoint(2, 2));
    press(&stubborn, Qt::LeftButton, QPoint(1, 1));
    EXPECT_TRUE(stubborn.isVisible());
    key(&stubborn, Qt::Key_Escape);
    EXPECT_FALSE(stubborn.isVisible()) << "Escape still closes it";
}

TEST_F(OverlayDialogTest, executeResultsAndButtonsThatKeepTheDialogOpen)
{
    {
        Ui::GeneralDialog dialog(nullptr, main_.get());
        dialog.addButtonsPair(QStringLiteral("No"), QStringLiteral("Yes"),
                              Ui::GeneralDialog::KeepOpenOnLeftClick | Ui::GeneralDialog::KeepOpenOnRightClick);
        int left = 0;
        int right = 0;
        QObject::connect(&dialog, &Ui::GeneralDialog::leftButtonClicked, [&left] { ++left; });
        QObject::connect(&dialog, &Ui::GeneralDialog::rightButtonClicked, [&right] { ++right; });
        bool activeInside = false;
        whileRunning(
            [&](Ui::GeneralDialog* _d)
            {
                activeInside = Ui::GeneralDialog::isActive();
                const auto [r, l] = std::make_pair(_d->nextButton(), _d->findChild<Ui::DialogButton*>(QStringLiteral("left_button")));
                l->click();
                r->click();
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
                EXPECT_TRUE(_d->isVisible()) << "0xC keeps it open";
                _d->acceptDialog();
            });
        EXPECT_TRUE(dialog.execute());
        EXPECT_TRUE(activeInside);
        EXPECT_FALSE(Ui::GeneralDialog::isActive());
        EXPECT_EQ(left, 1);
        EXPECT_EQ(right, 1);
    }
    {
        Ui::GeneralDialog dialog(nullptr, main_.get());
        whileRunning([](Ui::GeneralDialog* _d) { _d->rejectDialog({}); });
        EXPECT_FALSE(dialog.execute());
    }
    {
        // destroyed during its own loop: false, and no dialog counts as running any more
        auto dialog = new Ui::GeneralDialog(nullptr, main_.get());
        whileRunning([](Ui::GeneralDialog* _d) { delete _d; });
        EXPECT_FALSE(dialog->execute());
        EXPECT_FALSE(Ui::GeneralDialog::isActive());
    }
    {
        // nested: the outer one still runs after the inner one ended
        Ui::GeneralDialog outer(nullptr, main_.get());
        bool activeAfterInner = false;
        whileRunning(
            [&](Ui::GeneralDialog* _outer)
            {
                Ui::GeneralDialog inner(nullptr, main_.get());
                whileRunning([](Ui::GeneralDialog* _d) { _d->acceptDialog(); });
                inner.execute();
                activeAfterInner = Ui::GeneralDialog::isActive();
                _outer->acceptDialog();
            });
        EXPECT_TRUE(outer.execute());
        EXPECT_TRUE(activeAfterInner);
        EXPECT_FALSE(Ui::GeneralDialog::isActive());
    }
}

TEST_F(OverlayDialogTest, dialogsLeaveNoOverlaysBehind)
{
    const auto before = main_->findChildren<Ui::SemitransparentWindowAnimated*>().size();
    for (int i = 0; i < 3; ++i)
    {
        whileRunning([](Ui::GeneralDialog* _d) { _d->acceptDialog(); });
        EXPECT_TRUE(Utils::showInfoDialog(QStringLiteral("Close"), QStringLiteral("Text"), QStringLiteral("Header")));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main_->findChildren<Ui::SemitransparentWindowAnimated*>().size(), before);
    EXPECT_EQ(main_->property("SemiwindowsCount").toInt(), 0);
}

TEST_F(OverlayDialogTest, confirmationAndMessageHelpers)
{
    Ui::GeneralDialog* seen = nullptr;
    QWidget* seenParent = nullptr;
    int headerLabels = -1;
    whileRunning(
        [&](Ui::GeneralDialog* _d)
        {
            seen = _d;
            seenParent = _d->overlay()->parentWidget();
            headerLabels = find_by_automation_name(_d, QStringLiteral("AS GeneralPopup label")).size();
            Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow({});
        });
    EXPECT_FALSE(Utils::getConfirmation(QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Sure?"), QString()));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(seenParent, main_.get()) << "all parents null: over the main window";
    EXPECT_EQ(headerLabels, 0) << "an empty header adds no label";

    int role = -1;
    whileRunning(
        [&](Ui::GeneralDialog* _d)
        {
            role = _d->nextButton()->role();
            _d->acceptDialog();
        });
    EXPECT_TRUE(
        Utils::getDeleteConfirmation(QStringLiteral("No"), QStringLiteral("Delete"), QStringLiteral("Sure?"), QStringLiteral("Delete")));
    EXPECT_EQ(role, Ui::CONFIRM_DELETE);

    QStringList buttons;
    int textPixels = 0;
    QColor textColour;
    whileRunning(
        [&](Ui::GeneralDialog* _d)
        {
            for (auto b : _d->findChildren<Ui::DialogButton*>())
                buttons << b->text();
            auto texts = find_by_automation_name(_d, QStringLiteral("AS GeneralPopup textLabel"));
            if (auto label = texts.isEmpty() ? nullptr : qobject_cast<Ui::TextUnitLabel*>(texts.last()))
            {
                textPixels = label->unit().getFont().pixelSize();
                textColour = label->unit().getColor();
            }
            _d->acceptDialog();
        });
    Utils::showTextAlert(QStringLiteral("Bot says hi"));
    EXPECT_EQ(buttons, QStringList({QStringLiteral("Ok")}));
    EXPECT_EQ(textPixels, 21);
    EXPECT_EQ(textColour, Styling::getColor(Styling::StyleVariable::TEXT_SOLID));

    QString url = QStringLiteral("https://example.org");
    whileRunning(
        [](Ui::GeneralDialog* _d)
        {
            if (auto link = qobject_cast<Ui::UrlEditDialog*>(_d))
                link->urlEdit()->setPlainText(QStringLiteral("https://changed.example"), false);
            _d->rejectDialog({});
        });
    EXPECT_FALSE(Utils::showLinkEditDialog(nullptr, QStringLiteral("link"), url));
    EXPECT_EQ(url, QStringLiteral("https://example.org"));
    whileRunning(
        [](Ui::GeneralDialog* _d)
        {
            qobject_cast<Ui::UrlEditDialog*>(_d)->urlEdit()->setPlainText(QStringLiteral("https://changed.example"), false);
            _d->accept();
        });
    EXPECT_TRUE(Utils::showLinkEditDialog(nullptr, QStringLiteral("link"), url));
    EXPECT_EQ(url, QStringLiteral("https://changed.example"));
}

TEST_F(OverlayDialogTest, urlEditDialogAcceptsOnlyOneWholeUrl)
{
    const auto errorShown = [](Ui::UrlEditDialog& _d)
    {
        for (auto label : _d.findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("Invalid url")))
                return true;
        return false;
    };
    auto dialog = Ui::UrlEditDialog::create(main_.get(), nullptr, QStringLiteral("docs"), QStringLiteral("https://old.example"));
    auto edit = dialog->urlEdit();
    EXPECT_EQ(find_one_by_automation_name(dialog.get(), QStringLiteral("AS General urlEdit")), edit);
    EXPECT_EQ(edit->textCursor().selectedText(), QStringLiteral("https://old.example")) << "typing replaces the old address";
    auto body = find_by_automation_name(dialog.get(), QStringLiteral("AS GeneralPopup textLabel"));
    ASSERT_FALSE(body.isEmpty());
    EXPECT_EQ(static_cast<Ui::TextUnitLabel*>(body.last())->text(), QStringLiteral("The link will be displayed as \"docs\""));
    dialog->overlay()->show();
    dialog->show();

    struct Case
    {
        const char* text;
        bool okEnabled;
        bool accepted;
        const char* url;
    };
    const Case cases[] = {
        {"", false, false, ""},
        {"   ", false, false, ""},
        {"just some words", true, false, "just some words"},
        {"https://example.org and more", true, false, "https://example.org and more"},
        {"see https://example.org", true, false, "see https://example.org"},
        {"  https://example.org/a?b=c  ", true, true, "https://example.org/a?b=c"},
        {"example.org", true, true, "example.org"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // as typed over the whole text
        edit->selectAll();
        edit->insertPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(dialog->nextButton()->isEnabled(), c.okEnabled);
        EXPECT_EQ(dialog->getUrl(), QString::fromUtf8(c.url));
        dialog->setResult(0);
        dialog->show();
        dialog->accept();
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(errorShown(*dialog), !c.accepted);
        if (!c.accepted)
        {
            EXPECT_TRUE(dialog->isVisible()) << "a refused address keeps the dialog open";
            // one more character takes the error away
            edit->insertPlainText(QStringLiteral("x"));
            EXPECT_FALSE(errorShown(*dialog));
        }
    }

    // a resize of the main window leaves it open; Enter in the input accepts
    dialog->show();
    dialog->overlay()->show();
    Q_EMIT Utils::InterConnector::instance().closeAnySemitransparentWindow({0, 0});
    Q_EMIT Utils::InterConnector::instance().closeAnyPopupWindow({0, 0});
    EXPECT_TRUE(dialog->isVisible());
    dialog->setResult(0);
    edit->setPlainText(QStringLiteral("https://example.org"), false);
    Q_EMIT edit->enter();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(OverlayDialogTest, errorConfirmationShowsHeaderErrorAndButtonsInOrder)
{
    KeySink host;
    host.resize(700, 500);
    host.show();
    QWidget* seenParent = nullptr;
    QStringList buttons;
    QString errorText;
    bool ignoredTextShown = true;
    std::vector<int> tops;
    whileRunning(
        [&](Ui::GeneralDialog* _d)
        {
            seenParent = _d->overlay()->parentWidget();
            for (auto b : _d->findChildren<Ui::DialogButton*>())
                buttons << b->text();
            const auto top = [_d](QWidget* _w) { return _w ? _w->mapTo(_d, QPoint()).y() : -1; };
            auto error = qobject_cast<Ui::TextEditEx*>(find_one_by_automation_name(_d, QStringLiteral("AS GeneralPopup errorText")));
            errorText = error ? error->toPlainText() : QString();
            tops = {top(find_one_by_automation_name(_d, QStringLiteral("AS GeneralPopup label"))), top(error), top(_d->nextButton())};
            ignoredTextShown = false;
            for (auto w : find_by_automation_name(_d, QStringLiteral("AS GeneralPopup textLabel")))
                ignoredTextShown = ignoredTextShown || qobject_cast<Ui::TextUnitLabel*>(w);
            _d->acceptDialog();
        });
    EXPECT_TRUE(Utils::getErrorConfirmation(QStringLiteral("Cancel"), QStringLiteral("Select a file"), QStringLiteral("ignored"),
                                            QStringLiteral("Upload photo"), QStringLiteral("Image should be at least 200x200 px"), &host));
    EXPECT_EQ(seenParent, &host);
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons.contains(QStringLiteral("Cancel")) && buttons.contains(QStringLiteral("Select a file")));
    EXPECT_EQ(errorText, QStringLiteral("Image should be at least 200x200 px"));
    EXPECT_FALSE(ignoredTextShown) << "the third text is not shown";
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_GE(tops[0], 0);
    EXPECT_LT(tops[0], tops[1]) << "header above the error";
    EXPECT_LT(tops[1], tops[2]) << "error above the buttons";

    whileRunning([](Ui::GeneralDialog* _d) { _d->rejectDialog({}); });
    EXPECT_FALSE(Utils::getErrorConfirmation(QStringLiteral("Cancel"), QStringLiteral("Retry"), QString(), QString(),
                                             QStringLiteral("disk full"), nullptr));
}
