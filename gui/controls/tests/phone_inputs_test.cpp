#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "gui/controls/BaseInput.h"
#include "gui/controls/BaseInputContainer.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LabelEx.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/PhoneCodePicker.h"
#include "gui/controls/PhoneLineEdit.h"
#include "gui/main_window/login/RotatingSpinner.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace
{
    template <typename T> struct Shown
    {
        QWidget window;
        T* widget;

        template <typename... Args> explicit Shown(Args... _args)
        {
            auto layout = new QVBoxLayout(&window);
            widget = new T(&window, _args...);
            layout->addWidget(widget);
            window.resize(500, 200);
            window.show();
            window.activateWindow();
            QApplication::processEvents();
        }
    };

    void typeInto(QWidget* _edit, const char* _text)
    {
        _edit->setFocus();
        QTest::keyClicks(_edit, _text);
    }
} // namespace

TEST(PhoneLineEdit, codeFieldTyping)
{
    {
        Shown<Ui::PhoneLineEdit> w;
        auto code = w.widget->codeEdit();
        code->clear();
        QSignalSpy changes(code, &QLineEdit::textChanged);
        typeInto(code, "7");
        EXPECT_EQ(code->text(), QStringLiteral("+7"));
        EXPECT_EQ(changes.count(), 1);
        // Kazakhstan and Russia share it: the focus stays
        EXPECT_TRUE(code->hasFocus());

        typeInto(code, "9");
        EXPECT_EQ(code->text(), QStringLiteral("+7"));
        EXPECT_EQ(w.widget->phoneEdit()->text(), QStringLiteral("9"));
        EXPECT_TRUE(w.widget->phoneEdit()->hasFocus());
    }
    {
        Shown<Ui::PhoneLineEdit> w;
        auto code = w.widget->codeEdit();
        code->clear();
        typeInto(code, "+38");
        EXPECT_TRUE(code->hasFocus());
        typeInto(code, "0");
        EXPECT_EQ(code->text(), QStringLiteral("+380"));
        EXPECT_TRUE(w.widget->phoneEdit()->hasFocus());
    }
}

TEST(PhoneLineEdit, numberFieldAndSetPhone)
{
    Shown<Ui::PhoneLineEdit> w;
    w.widget->phoneEdit()->setText(QStringLiteral("(912) 345-67-89"));
    EXPECT_EQ(w.widget->getPhone(), QStringLiteral("9123456789"));

    const std::tuple<const char*, bool, const char*, const char*> cases[] = {
        {"+12681234567", true, "+1268", "1234567"}, // Antigua and Barbuda comes before Canada
        {"+15551234567", true, "+1", "5551234567"},
        {"+79123456789", true, "+7", "9123456789"},
        {"0000", false, "+7", "9123456789"},
    };
    for (const auto& [input, ok, code, number] : cases)
    {
        w.widget->codeEdit()->setFocus();
        EXPECT_EQ(w.widget->setPhone(QString::fromLatin1(input)), ok) << input;
        EXPECT_EQ(w.widget->codeEdit()->text(), QString::fromLatin1(code)) << input;
        EXPECT_EQ(w.widget->phoneEdit()->text(), QString::fromLatin1(number)) << input;
    }

    // a full number announced by a validator is split into both fields
    Q_EMIT Utils::InterConnector::instance().fullPhoneNumber(QStringLiteral("+380"), QStringLiteral("441234567"));
    EXPECT_EQ(w.widget->getFullPhone(), QStringLiteral("+380441234567"));
}

TEST(PhoneLineEdit, countryListOpensAndCloses)
{
    Shown<Ui::PhoneLineEdit> w;
    auto popup = w.widget->completer()->popup();
    w.widget->phoneEdit()->clear();
    w.widget->phoneEdit()->setFocus();
    QTest::keyClick(w.widget->phoneEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(w.widget->codeEdit()->hasFocus());
    EXPECT_TRUE(popup->isVisible());
    Q_EMIT Utils::InterConnector::instance().applicationDeactivated();
    EXPECT_FALSE(popup->isVisible());

    EXPECT_EQ(w.widget->phoneEdit()->width(), Utils::scaleValue(242));
    EXPECT_EQ(w.widget->phoneEdit()->placeholderText(), QStringLiteral("phone number"));
    EXPECT_EQ(w.widget->codeEdit()->width(), Utils::scaleValue(62));
    EXPECT_EQ(popup->width(), Utils::scaleValue(296));
    EXPECT_EQ(w.widget->completer()->maxVisibleItems(), 6);

    // the list is the sized view: name and code keep their shares of its width
    auto sized = qobject_cast<Ui::SizedView*>(popup);
    ASSERT_NE(sized, nullptr);
    EXPECT_TRUE(sized->header()->isHidden());
    EXPECT_EQ(sized->selectionBehavior(), QAbstractItemView::SelectRows);
    QImage image(sized->size(), QImage::Format_ARGB32);
    sized->render(&image);
    EXPECT_EQ(sized->header()->sectionSize(0), int(0.65 * sized->width()));
    EXPECT_EQ(sized->header()->sectionSize(1), int(0.3 * sized->width()));
}

TEST(PhoneCodePicker, flagOrReceiver)
{
    testing_support::initEmojiCatalogue();
    Ui::PhoneCodePicker picker(nullptr);
    picker.setCode(QStringLiteral("+49"));
    EXPECT_TRUE(picker.isKnownCode(QString()));
    const QImage germany = picker.flag();
    picker.setCode(QStringLiteral("+999"));
    EXPECT_FALSE(picker.isKnownCode(QString()));
    EXPECT_TRUE(picker.isKnownCode(QStringLiteral("+7")));
    // an unknown country shows the telephone receiver, not the flag
    EXPECT_FALSE(picker.flag().isNull());
    EXPECT_NE(picker.flag(), germany);
}

TEST(CodeInput, normalisesTheCode)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"8", "+7", true}, {"7", "+7", false}, {"+380", "+380", true}, {"", "", true}, {"380", "+380", true}, {"+380", "+380", false},
    };
    Ui::CodeInput input(nullptr, QString());
    QSignalSpy changed(&input, &Ui::CodeInput::codeChanged);
    for (const auto& [typed, shown, emits] : cases)
    {
        const int before = changed.count();
        input.setText(QString::fromLatin1(typed));
        EXPECT_EQ(input.text(), QString::fromLatin1(shown)) << typed;
        EXPECT_EQ(changed.count() - before, emits ? 1 : 0) << typed;
    }
}

TEST(InputContainer, phoneCodeSplitsIntoTheNumber)
{
    Shown<Ui::BaseInputContainer> w(int(Ui::InputType::Phone));
    auto code = w.widget->codeInput();
    code->setFocus();
    code->currentEdit()->setText(QStringLiteral("+7"));
    Q_EMIT code->textEdited();
    EXPECT_EQ(w.widget->getCode(), QStringLiteral("+7"));

    // "912" arrives at once after the accepted code, as a paste does
    code->currentEdit()->setCursorPosition(2);
    QApplication::clipboard()->setText(QStringLiteral("912"));
    code->currentEdit()->paste();
    EXPECT_EQ(w.widget->getCode(), QStringLiteral("+7"));
    EXPECT_EQ(w.widget->getPhone(), QStringLiteral("912"));
    EXPECT_TRUE(w.widget->input()->currentEdit()->hasFocus());

    // a lone "+" changes nothing
    code->currentEdit()->setFocus();
    code->currentEdit()->setText(QStringLiteral("+"));
    EXPECT_EQ(w.widget->getCode(), QStringLiteral("+"));
    EXPECT_TRUE(code->currentEdit()->hasFocus());

    // the number: digits, blanks and hyphens, at most 18
    EXPECT_EQ(w.widget->input()->currentEdit()->maxLength(), 18);
    EXPECT_EQ(w.widget->height(), Utils::scaleValue(62));
    auto shadow = qobject_cast<QGraphicsDropShadowEffect*>(w.widget->graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->blurRadius(), Utils::scaleValue(21));
    EXPECT_EQ(shadow->offset(), QPointF(0, Utils::scaleValue(1)));
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 56));
    for (auto name : {"AS General phoneCodePicker", "AS General phoneCodeInput", "AS General phoneInput"})
        EXPECT_NE(testing_support::find_one_by_automation_name(&w.window, QString::fromLatin1(name)), nullptr) << name;
}

TEST(InputContainer, codeBoxes)
{
    Shown<Ui::BaseInputContainer> w(int(Ui::InputType::Code));
    auto input = w.widget->input();
    ASSERT_EQ(input->edits().size(), 6u);
    EXPECT_NE(testing_support::find_one_by_automation_name(&w.window, QStringLiteral("AS General code")), nullptr);

    const auto boxes = [input]
    {
        QStringList texts;
        for (auto e : input->edits())
            texts << e->text();
        return texts.join(u'|');
    };
    const auto paste = [input](const char* _text)
    {
        input->clear();
        input->edits()[0]->setFocus();
        QApplication::clipboard()->setText(QString::fromLatin1(_text));
        input->edits()[0]->paste();
    };
    paste("123456");
    EXPECT_EQ(boxes(), QStringLiteral("1|2|3|4|5|6"));
    paste("1234567");
    EXPECT_EQ(boxes(), QStringLiteral("1|2|3|4|5|7"));

    // Backspace in an empty box clears the one to its left and moves there
    paste("123");
    input->edits()[3]->setFocus();
    QTest::keyClick(input->edits()[3], Qt::Key_Backspace);
    EXPECT_EQ(boxes(), QStringLiteral("1|2||||"));
    EXPECT_EQ(input->current(), 2);

    // Home and Ctrl+Left to the first box, End and Ctrl+Right to the last filled one
    const std::tuple<int, Qt::KeyboardModifiers, int> moves[] = {{Qt::Key_Home, Qt::NoModifier, 0},
                                                                 {Qt::Key_End, Qt::NoModifier, 1},
                                                                 {Qt::Key_Left, Qt::ControlModifier, 0},
                                                                 {Qt::Key_Right, Qt::ControlModifier, 1}};
    for (const auto& [key, mods, expected] : moves)
    {
        QTest::keyClick(input->currentEdit(), Qt::Key(key), mods);
        EXPECT_EQ(input->current(), expected) << key;
    }

    // select all and Backspace clears every box
    QTest::keyClick(input->currentEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input->currentEdit(), Qt::Key_Backspace);
    EXPECT_EQ(boxes(), QStringLiteral("|||||"));
    EXPECT_EQ(input->current(), 0);

    w.widget->startSpinner();
    EXPECT_TRUE(w.widget->spinner()->isVisible());
    w.widget->stopSpinner();
    EXPECT_FALSE(w.widget->spinner()->isVisible());
}

TEST(InputContainer, automationNames)
{
    Shown<Ui::BaseInputContainer> password(int(Ui::InputType::Password));
    EXPECT_EQ(password.widget->input()->currentEdit()->echoMode(), QLineEdit::Password);
    EXPECT_NE(testing_support::find_one_by_automation_name(&password.window, QStringLiteral("AS General passwordInput")), nullptr);
    Shown<Ui::BaseInputContainer> common(int(Ui::InputType::Common));
    EXPECT_NE(testing_support::find_one_by_automation_name(&common.window, QStringLiteral("AS General commonInput")), nullptr);
    Shown<Ui::TextEditInputContainer> text(false);
    EXPECT_NE(testing_support::find_one_by_automation_name(&text.window, QStringLiteral("AS input textEdit")), nullptr);
    text.widget->setText(QStringLiteral("a\nb"));
    EXPECT_EQ(text.widget->text(), QStringLiteral("a\nb"));
}

TEST(PhoneCodePicker, countryDialogChoosesOrCancels)
{
    testing_support::initEmojiCatalogue();
    Shown<Ui::PhoneCodePicker> w;
    QSignalSpy selected(w.widget, &Ui::PhoneCodePicker::countrySelected);
    struct Seen
    {
        QStringList labels;
        QStringList buttons;
    };
    // Acts on the country dialog once its loop runs and notes its texts.
    const auto onDialog = [](Seen& _seen, bool _choose)
    {
        auto timer = new QTimer();
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout,
                         [timer, &_seen, _choose]
                         {
                             auto dialog = Ui::GeneralDialog::getVisibleDialog();
                             if (!Ui::GeneralDialog::isActive() || !dialog)
                                 return;
                             timer->stop();
                             timer->deleteLater();
                             for (auto label : dialog->findChildren<QLabel*>())
                                 _seen.labels << label->text();
                             for (auto button : dialog->findChildren<Ui::DialogButton*>())
                                 _seen.buttons << button->text();
                             auto list = qobject_cast<QListWidget*>(
                                 testing_support::find_one_by_automation_name(dialog, QStringLiteral("AS SelectContacts countryList")));
                             if (_choose && list)
                             {
                                 const auto rows = list->findItems(QStringLiteral("Germany"), Qt::MatchStartsWith);
                                 list->setCurrentItem(rows.value(0));
                                 Q_EMIT list->itemActivated(rows.value(0));
                             }
                             else
                             {
                                 dialog->rejectDialog({});
                             }
                         });
        timer->start();
    };

    Seen cancelled;
    onDialog(cancelled, false);
    w.widget->showCountryPicker();
    EXPECT_TRUE(cancelled.labels.contains(QStringLiteral("Choose country")));
    EXPECT_EQ(cancelled.buttons, QStringList({QStringLiteral("Cancel")}));
    EXPECT_EQ(selected.count(), 0);

    w.widget->setCode(QStringLiteral("+999"));
    const QImage receiver = w.widget->flag();
    Seen chosen;
    onDialog(chosen, true);
    w.widget->showCountryPicker();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("+49"));
    EXPECT_NE(w.widget->flag(), receiver) << "the flag follows the chosen country";
}
