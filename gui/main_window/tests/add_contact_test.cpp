// The add-contact prompt and the "New contact" form against the fake core.
#include <QSignalSpy>
#include <QTest>

#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/MultipleOptionsWidget.h"
#include "gui/controls/PhoneLineEdit.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/AddContactDialogs.h"
#include "gui/main_window/contact_list/AddNewContactWidget.h"
#include "gui/main_window/tests/sign_in_fixture.h"
#include "gui/utils/InterConnector.h"

namespace add_contact_detail
{
    using Initiator = Utils::AddContactDialogs::Initiator;
    using SV = Styling::StyleVariable;

    class AddContactTest : public gui_testing::SignInTest
    {
    protected:
        // The form with buttons of its own, as the dialog hands them in.
        struct Form
        {
            Form()
                : buttons(new Ui::DialogButton(&host, QStringLiteral("Add"), Ui::CONFIRM),
                          new Ui::DialogButton(&host, QStringLiteral("Cancel"), Ui::CANCEL)),
                  widget(new Ui::AddNewContactStackedWidget(&host))
            {
                widget->setButtons(buttons);
                host.show();
            }
            QWidget host;
            std::pair<Ui::DialogButton*, Ui::DialogButton*> buttons;
            Ui::AddNewContactStackedWidget* widget;
            Ui::AddNewContactWidget* form() const { return widget->form(); }
            bool okEnabled() const { return buttons.first->isEnabled(); }
        };

        // Types a number into the form and answers its last "phoneinfo" with _info.
        void typeNumber(Form& _f, const QString& _code, const QString& _number, const QJsonObject& _info)
        {
            core_->clear_received();
            auto phone = _f.form()->phoneEdit();
            phone->codeEdit()->setText(_code);
            phone->phoneEdit()->setText(_number);
            flush();
            const auto asked = sent("phoneinfo");
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.back().collection.value("phone").toString(), _code + _number);
            deliver("phoneinfo/result", asked.back().seq, _info);
        }

        static QJsonObject info(const QString& _number, const QJsonArray& _lengths, bool _valid,
                                const QString& _prefix = QStringLiteral("+49"))
        {
            // the core sends the lengths as 64-bit numbers
            QJsonArray remaining;
            for (const auto& v : _lengths)
                remaining.push_back(QJsonObject{{"$i64", v}});
            const auto _remaining = remaining;
            return {{"modified_phone_number", QString(_prefix + _number)},
                    {"modified_prefix", _prefix},
                    {"remaining_lengths", _remaining},
                    {"is_phone_valid", _valid}};
        }

        std::vector<int> statIds() const
        {
            std::vector<int> out;
            for (const auto& m : core_->received("stats"))
                out.push_back(m.collection.value(QStringLiteral("event")).toInt());
            return out;
        }

        static Ui::DialogButton* buttonOf(Ui::GeneralDialog* _dialog, const QString& _text)
        {
            for (auto b : _dialog->findChildren<Ui::DialogButton*>())
            {
                if (b->text() == _text)
                    return b;
            }
            return nullptr;
        }
    };
} // namespace add_contact_detail
using namespace add_contact_detail;

TEST_F(AddContactTest, theNumberAnalysisDrivesTheHintAndTheAddButton)
{
    struct Case
    {
        const char* name;
        QJsonArray remaining;
        bool valid;
        const char* hint;
        SV colour;
        bool phoneValid;
    };
    const Case cases[] = {
        {"three left", {3}, false, "3 digits left", SV::PRIMARY, false},
        {"one left", {1, 2}, false, "1 digit left", SV::PRIMARY, false},
        {"one extra", {-1}, false, "1 extra digit", SV::SECONDARY_ATTENTION, false},
        {"two extra", {-2}, false, "2 extra digits", SV::SECONDARY_ATTENTION, false},
        {"none left marks it valid", {0}, false, "", SV::PRIMARY, true},
        {"valid", {2}, true, "", SV::PRIMARY, true},
        // no lengths: the hint is cleared but the number stays unconfirmed
        {"no lengths", {}, false, "", SV::PRIMARY, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Form f;
        f.form()->firstNameEdit()->setText(QStringLiteral("Ann"));
        typeNumber(f, QStringLiteral("+49"), QStringLiteral("1701234"), info(QStringLiteral("1701234"), c.remaining, c.valid));
        EXPECT_EQ(f.form()->hintText(), QString::fromLatin1(c.hint));
        EXPECT_EQ(f.form()->hintColor().style(), c.colour);
        EXPECT_EQ(f.form()->isPhoneValid(), c.phoneValid);
        EXPECT_EQ(f.okEnabled(), c.phoneValid);
    }
}

TEST_F(AddContactTest, shortNumbersAndStrayAnswersChangeNothing)
{
    Form f;
    f.form()->firstNameEdit()->setText(QStringLiteral("Ann"));
    auto phone = f.form()->phoneEdit();
    phone->codeEdit()->setText(QStringLiteral("+"));
    phone->phoneEdit()->clear();
    flush();
    EXPECT_TRUE(sent("phoneinfo").empty()) << "two characters are not worth asking";
    EXPECT_TRUE(f.form()->hintText().isEmpty());
    EXPECT_FALSE(f.okEnabled());

    // an answer to a request the form never made
    deliver("phoneinfo/result", 9999, info(QString(), {0}, true));
    EXPECT_FALSE(f.form()->isPhoneValid());
    EXPECT_FALSE(f.okEnabled());
}

TEST_F(AddContactTest, aCorrectedNumberGoesBackIntoTheEditor)
{
    Form f;
    // the core's rewrite of the number (a trunk zero dropped) replaces what was typed
    typeNumber(f, QStringLiteral("+49"), QStringLiteral("01701234"), info(QStringLiteral("1701234"), {3}, false));
    EXPECT_EQ(f.form()->phoneEdit()->getPhone(), QStringLiteral("1701234"));
    EXPECT_TRUE(f.form()->hintText().isEmpty());
    EXPECT_FALSE(f.form()->isPhoneValid());
}

TEST_F(AddContactTest, theFirstNameAndAValidNumberAreNeededToAdd)
{
    Form f;
    typeNumber(f, QStringLiteral("+49"), QStringLiteral("1701234567"), info(QStringLiteral("1701234567"), {0}, true));
    EXPECT_TRUE(f.form()->isPhoneValid());
    EXPECT_FALSE(f.okEnabled()) << "no first name yet";
    f.form()->lastNameEdit()->setText(QStringLiteral("Lee"));
    EXPECT_FALSE(f.okEnabled()) << "the last name is optional, the first is not";
    QTest::keyClick(f.form(), Qt::Key_Return);
    flush();
    EXPECT_TRUE(sent("addressbook/sync").empty());

    f.form()->firstNameEdit()->setText(QStringLiteral("Ann"));
    EXPECT_TRUE(f.okEnabled());
    f.form()->lastNameEdit()->clear();
    QTest::keyClick(f.form(), Qt::Key_Return);
    flush();
    const auto synced = sent("addressbook/sync");
    ASSERT_EQ(synced.size(), 1u);
    EXPECT_EQ(synced[0].collection.value("name").toString(), QStringLiteral("Ann ")) << "the blank stays after the first name";
    EXPECT_EQ(synced[0].collection.value("phones").toArray(), (QJsonArray{"+491701234567"}));
    EXPECT_FALSE(f.okEnabled()) << "one submission at a time";

    // no answer from the core: an edit makes the form sufficient again and Add posts once more
    f.form()->lastNameEdit()->setText(QStringLiteral("L"));
    ASSERT_TRUE(f.okEnabled());
    f.buttons.first->click();
    flush();
    EXPECT_EQ(sent("addressbook/sync").size(), 2u);
    EXPECT_EQ(sent("addressbook/sync")[1].collection.value("name").toString(), QStringLiteral("Ann L"));

    QSignalSpy finished(f.widget, &Ui::AddNewContactStackedWidget::finished);
    deliver("addressbook/sync/update", 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(f.widget->isNotSynchronized());
    EXPECT_EQ(stats(54000).size(), 1u);
}

TEST_F(AddContactTest, aPhoneWithoutAKnownCodeGoesIntoThePlainField)
{
    Form f;
    f.widget->setName(QStringLiteral("Bob"));
    f.widget->setPhone(QStringLiteral("0000 1234"));
    EXPECT_FALSE(f.form()->phoneEdit()->isVisibleTo(f.form()));
    EXPECT_TRUE(f.form()->plainPhoneEdit()->isVisibleTo(f.form()));
    EXPECT_EQ(f.form()->getFormData(), std::make_tuple(QStringLiteral("0000 1234"), QString(), QStringLiteral("Bob")));
    const auto asked = sent("phoneinfo");
    ASSERT_EQ(asked.size(), 1u) << "the plain field is analysed too";
    EXPECT_EQ(asked[0].collection.value("phone").toString(), QStringLiteral("0000 1234"));

    Form known;
    known.widget->setPhone(QStringLiteral("+491701234"));
    EXPECT_TRUE(known.form()->phoneEdit()->isVisibleTo(known.form()));
    EXPECT_EQ(std::get<0>(known.form()->getFormData()), QStringLiteral("+491701234"));
}

TEST_F(AddContactTest, theDialogClosesOnSyncAndOnlyThenRunsTheCallback)
{
    int called = 0;
    bool calledWhileOpen = false;
    testing_support::while_dialog_runs(
        [&](Ui::GeneralDialog* _dialog)
        {
            auto content = _dialog->findChild<Ui::AddNewContactStackedWidget*>();
            ASSERT_NE(content, nullptr);
            EXPECT_EQ(content->form()->firstNameEdit()->text(), QStringLiteral("Ann"));
            auto phone = content->form()->phoneEdit();
            phone->codeEdit()->setText(QStringLiteral("+49"));
            phone->phoneEdit()->setText(QStringLiteral("1701234567"));
            flush();
            deliver("phoneinfo/result", sent("phoneinfo").back().seq, info(QStringLiteral("1701234567"), {0}, true));
            auto add = buttonOf(_dialog, QStringLiteral("Add"));
            ASSERT_NE(add, nullptr);
            ASSERT_TRUE(add->isEnabled());
            add->click();
            flush();
            ASSERT_EQ(sent("addressbook/sync").size(), 1u);
            EXPECT_TRUE(_dialog->isVisible()) << "Add alone does not close the dialog";
            calledWhileOpen = called > 0;
            deliver("addressbook/sync/update", sent("addressbook/sync")[0].seq);
        });
    Utils::showAddNewContactDialog(
        QStringLiteral("Ann"), QString(), [&called] { ++called; }, Utils::AddContactDialogs::From_Recents);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(calledWhileOpen);
}

TEST_F(AddContactTest, openingSendsItsStatisticsAndCancelSendsNothingElse)
{
    struct Case
    {
        int initiator;
        std::vector<int> ids;
        QStringList props;
    };
    const Case cases[] = {
        {0, {37001, 54000}, {}},
        {1, {37001, 54001}, {"from=contacts"}},
        {2, {37001, 54001}, {"from=chats"}},
        {7, {37001}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.initiator);
        core_->clear_received();
        bool called = false;
        size_t statsWhileOpen = 0;
        testing_support::while_dialog_runs(
            [&](Ui::GeneralDialog* _dialog)
            {
                // a second request while the form is open only counts
                Utils::showAddNewContactDialog(QString(), QString(), {}, Initiator(c.initiator));
                statsWhileOpen = core_->received("stats").size();
                buttonOf(_dialog, QStringLiteral("Cancel"))->click();
            });
        Utils::showAddNewContactDialog(
            QString(), QString(), [&called] { called = true; }, Initiator(c.initiator));
        auto expected = c.ids;
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(statIds(), expected);
        EXPECT_EQ(statsWhileOpen, expected.size());
        if (c.ids.size() > 1)
            EXPECT_EQ(props(core_->received("stats")[1]), c.props);
        EXPECT_TRUE(sent("addressbook/sync").empty());
        EXPECT_FALSE(called);
    }
}

TEST_F(AddContactTest, thePromptOffersPhoneOrEmail)
{
    Ui::MainWindow window(nullptr, true, false);
    window.show();
    QSignalSpy byNick(&Utils::InterConnector::instance(), &Utils::InterConnector::addByNick);

    // cancelled: nothing opens, nothing is counted
    QStringList options;
    testing_support::while_dialog_runs(
        [&options](Ui::GeneralDialog* _dialog)
        {
            for (auto row : _dialog->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^option\\d$"))))
                options.push_back(row->accessibleName());
            _dialog->reject();
        });
    window.onShowAddContactDialog(Utils::AddContactDialogs::From_ContactList);
    EXPECT_EQ(options, (QStringList{"Phone number", "Email"})) << "the built-in configuration has no nicknames";
    EXPECT_TRUE(core_->received("stats").empty());
    EXPECT_EQ(byNick.count(), 0);

    // the second option hands over to the search
    testing_support::while_dialog_runs(
        [](Ui::GeneralDialog* _dialog)
        {
            auto row = _dialog->findChild<QWidget*>(QStringLiteral("option1"));
            ASSERT_NE(row, nullptr);
            QTest::mouseClick(row, Qt::LeftButton);
        });
    Ui::showAddContactPrompt(Utils::AddContactDialogs::From_ContactList);
    EXPECT_EQ(byNick.count(), 1);
    EXPECT_TRUE(core_->received("stats").empty());

    // the first opens the form with the initiator
    bool formShown = false;
    testing_support::while_dialog_runs(
        [&formShown](Ui::GeneralDialog* _dialog)
        {
            testing_support::while_dialog_runs(
                [&formShown](Ui::GeneralDialog* _form)
                {
                    formShown = _form->findChild<Ui::AddNewContactStackedWidget*>() != nullptr;
                    _form->reject();
                });
            QTest::mouseClick(_dialog->findChild<QWidget*>(QStringLiteral("option0")), Qt::LeftButton);
        });
    Ui::showAddContactPrompt(Utils::AddContactDialogs::From_ContactList);
    EXPECT_TRUE(formShown);
    EXPECT_EQ(statIds(), (std::vector<int>{37001, 54001}));
    EXPECT_EQ(byNick.count(), 1);
}
