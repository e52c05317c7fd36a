// The page of the text inputs, in the light and the dark default theme at the scale of the
// display's DPI: the line edit, the rich text edit with its formats, the phone edit and the
// rounded inputs of the sign-in pages. xdotool types into them as a person would; the screenshots
// are kept for a developer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "gui/controls/BaseInput.h"
#include "gui/controls/BaseInputContainer.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/PhoneLineEdit.h"
#include "gui/controls/TextEditEx.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

using Styling::StyleVariable;

namespace
{
    class InputPage : public styles_testing::ScreenPageTest
    {
    };

    // The message input's kind of edit: formats allowed.
    class FormattingEdit : public Ui::TextEditEx
    {
    public:
        explicit FormattingEdit(QWidget* _parent)
            : TextEditEx(_parent, Fonts::appFontScaled(15), Styling::ThemeColorKey(StyleVariable::TEXT_SOLID), true, true, true)
        {
            setFormattingAllowed(true);
        }
    };

    struct Page
    {
        std::unique_ptr<QWidget> window;
        Ui::LineEditEx* lineEdit = nullptr;
        Ui::PhoneLineEdit* phoneEdit = nullptr;
        Ui::BaseInputContainer* phone = nullptr;
        Ui::BaseInputContainer* password = nullptr;
        Ui::BaseInputContainer* code = nullptr;
        FormattingEdit* richText = nullptr;
    };

    QLabel* caption(const QString& _text, QWidget* _parent)
    {
        auto label = new QLabel(_text, _parent);
        label->setFont(Fonts::appFontScaledWithWeight(13, Fonts::FontWeight::SemiBold));
        return label;
    }

    Page buildPage()
    {
        Page p;
        p.window = std::make_unique<QWidget>();
        p.window->setObjectName(QStringLiteral("inputPage"));
        Utils::applyStyle(p.window.get(),
                          QStringLiteral("QWidget#inputPage{background-color: %1;} QLabel{color: %2;}")
                              .arg(Styling::getColorHex(StyleVariable::BASE_GLOBALWHITE), Styling::getColorHex(StyleVariable::TEXT_SOLID)));
        auto columns = new QHBoxLayout(p.window.get());
        columns->setContentsMargins(Utils::scaleMargins(QMargins(24, 16, 24, 16)));
        columns->setSpacing(Utils::scaleValue(32));
        auto left = new QVBoxLayout();
        auto right = new QVBoxLayout();
        columns->addLayout(left, 1);
        columns->addLayout(right, 1);
        const auto w = p.window.get();

        left->addWidget(caption(QStringLiteral("Line edit with its own placeholder"), w));
        p.lineEdit = new Ui::LineEditEx(w);
        p.lineEdit->setFont(Fonts::appFontScaled(15));
        p.lineEdit->setCustomPlaceholder(QStringLiteral("Search"));
        p.lineEdit->setCustomPlaceholderColor(Styling::ThemeColorKey(StyleVariable::BASE_PRIMARY));
        Utils::applyStyle(p.lineEdit, Styling::getParameters().getLineEditQss(false, 40, StyleVariable::BASE_BRIGHT, 1.0));
        left->addWidget(p.lineEdit);

        left->addWidget(caption(QStringLiteral("Phone edit"), w));
        p.phoneEdit = new Ui::PhoneLineEdit(w);
        p.phoneEdit->setPhone(QStringLiteral("+4930123456"));
        left->addWidget(p.phoneEdit);

        left->addWidget(caption(QStringLiteral("Rich text edit: typed list, formatted text"), w));
        p.richText = new FormattingEdit(w);
        p.richText->setEnterKeyPolicy(Ui::TextEditEx::EnterKeyPolicy::NewLine);
        p.richText->setMentions({{QStringLiteral("ann@example.org"), QStringLiteral("Ann Lee")}});
        p.richText->setFrameStyle(QFrame::NoFrame);
        // owners give the edit their background
        p.richText->setStyleSheet(QStringLiteral("QTextBrowser{background: transparent;}"));
        left->addWidget(p.richText);
        left->addStretch();

        right->addWidget(caption(QStringLiteral("Phone"), w));
        p.phone = new Ui::BaseInputContainer(w, int(Ui::InputType::Phone));
        right->addWidget(p.phone);
        right->addWidget(caption(QStringLiteral("Password"), w));
        p.password = new Ui::BaseInputContainer(w, int(Ui::InputType::Password));
        p.password->setPlaceholderText(QStringLiteral("Password"));
        right->addWidget(p.password);
        right->addWidget(caption(QStringLiteral("Code"), w));
        p.code = new Ui::BaseInputContainer(w, int(Ui::InputType::Code));
        right->addWidget(p.code);
        right->addWidget(caption(QStringLiteral("Login"), w));
        auto login = new Ui::BaseInputContainer(w, int(Ui::InputType::Common));
        login->setPlaceholderText(QStringLiteral("Email or login"));
        right->addWidget(login);
        right->addWidget(caption(QStringLiteral("Free text"), w));
        auto feedback = new Ui::TextEditInputContainer(w, false);
        feedback->setPlaceholderText(QStringLiteral("Tell us what happened"));
        right->addWidget(feedback);
        right->addStretch();
        return p;
    }

    void settle(int _ms)
    {
        const auto until = QDateTime::currentMSecsSinceEpoch() + _ms;
        testing_support::wait_until([until] { return QDateTime::currentMSecsSinceEpoch() > until; });
    }

    // Types through the X server into the widget, which gets the X input focus first.
    void xtype(QWidget* _widget, const QString& _text)
    {
        _widget->setFocus();
        QCoreApplication::processEvents();
        const auto window = QString::number(_widget->window()->winId());
        EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}), 0);
        EXPECT_EQ(
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), _text}),
            0);
        settle(200);
    }

    QImage shootPage(const QString& _theme)
    {
        auto p = buildPage();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        p.window->resize(std::min(screen.width(), Utils::scaleValue(1000)), std::min(screen.height(), Utils::scaleValue(620)));
        p.window->move(0, 0);
        p.window->show();
        EXPECT_TRUE(testing_support::wait_until(
            [&] { return p.window->isVisible() && p.window->windowHandle() && p.window->windowHandle()->isExposed(); }));
        QApplication::setActiveWindow(p.window.get());

        // the code field completes and hands the digits after "+7" on to the number field
        auto codeEdit = p.phone->codeInput()->currentEdit();
        codeEdit->clear();
        xtype(codeEdit, QStringLiteral("+79123456789"));
        EXPECT_EQ(p.phone->getCode(), QStringLiteral("+7"));
        EXPECT_EQ(p.phone->getPhone(), QStringLiteral("9123456789"));
        EXPECT_NE(p.phone->input()->text(), p.phone->getPhone()) << "the number is grouped as it is typed";

        xtype(p.code->input()->edits().front(), QStringLiteral("123456"));
        EXPECT_EQ(p.code->text(), QStringLiteral("123456"));
        xtype(p.password->input()->currentEdit(), QStringLiteral("secret"));
        EXPECT_EQ(p.password->text(), QStringLiteral("secret"));

        xtype(p.richText, QStringLiteral("1. first item"));
        auto cursor = p.richText->textCursor();
        cursor.movePosition(QTextCursor::End);
        p.richText->setTextCursor(cursor);
        // the formatted text goes into a plain block after the list
        cursor.insertBlock(QTextBlockFormat());
        p.richText->setTextCursor(cursor);
        p.richText->insertFormattedText(
            Data::FStringView(Data::FString(QStringLiteral("Bold and a link\nA quoted line\ncode()\n@[ann@example.org] mentioned"),
                                            core::data::format{{core::data::format_type::bold, {0, 4}},
                                                               {core::data::format_type::link, {11, 4}, std::string("https://example.org")},
                                                               {core::data::format_type::quote, {16, 13}},
                                                               {core::data::format_type::pre, {30, 6}},
                                                               {core::data::format_type::mention, {37, 18}}})));
        EXPECT_TRUE(p.richText->getText().string().startsWith(QStringLiteral(" first item")));
        xtype(p.lineEdit, QString());
        settle(300);

        const auto image = p.window->grab().toImage();
        EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("input_page"), _theme));
        return image;
    }
} // namespace

TEST_F(InputPage, typedIntoInLightAndDark)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    const auto light = shootPage(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    const auto dark = shootPage(QStringLiteral("dark_default"));
    EXPECT_EQ(light.size(), dark.size());
}
