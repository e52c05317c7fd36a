#include <gtest/gtest.h>

#include <functional>

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/controls/TextEditEx.h"
#include "gui/fonts.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/utils/svg_utils.h"

using namespace input_widget_testing;
using Styling::StyleVariable;
using State = Ui::SubmitButton::State;
using Ui::InputStyleMode;

namespace submit_button_test_detail
{
    const QString chat = QStringLiteral("chat@example");

    // A composer stand-in with a text edit, the submit button on it and a second focusable widget.
    class SubmitButtonTest : public InputWidgetTest
    {
    protected:
        void SetUp() override
        {
            InputWidgetTest::SetUp();
            input_ = new Ui::InputWidget(window(), chat);
            input_->setGeometry(0, 0, 300, 200);
            edit_ = new Ui::TextEditEx(input_, Fonts::appFontScaled(15), Styling::ThemeColorKey(StyleVariable::TEXT_SOLID), true, false);
            edit_->setGeometry(10, 10, 200, 40);
            input_->setTextEdit(edit_);
            button_ = new Ui::SubmitButton(input_);
            button_->setGeometry(220, 100, 32, 32);
            showActive();
        }

        void TearDown() override
        {
            Logic::ResetContactListModel();
            Logic::updateRemoteConfigText("{}");
            config::reset_external_configuration();
            core::get_api_version_info().update();
            InputWidgetTest::TearDown();
        }

        static void enableScheduling()
        {
            auto c = std::make_shared<config::external_configuration>();
            c->value_overrides.emplace_back(config::values::server_api_version, int64_t(125));
            config::set_external_configuration(c, false);
            core::get_api_version_info().update();
            Logic::updateRemoteConfigText(R"({"scheduled-messages": {"enabled": true, "config": {"options": [1]}}})");
        }

        static QColor pixelAt(const QPixmap& _pixmap, int _x, int _y) { return unpremultiplied(_pixmap).pixelColor(_x, _y); }

        static bool hasPixelOf(const QPixmap& _pixmap, const QColor& _rgb)
        {
            const QImage image = unpremultiplied(_pixmap);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) > 200 && sameRgb(image.pixelColor(x, y), _rgb, 48))
                        return true;
            return false;
        }

        QImage rendered() const
        {
            QImage image(button_->size(), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            button_->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            return image;
        }

        Ui::InputWidget* input_ = nullptr;
        Ui::TextEditEx* edit_ = nullptr;
        Ui::SubmitButton* button_ = nullptr;
    };
} // namespace submit_button_test_detail
using namespace submit_button_test_detail;

TEST_F(SubmitButtonTest, statesAndStyleModes)
{
    EXPECT_EQ(button_->getState(), State::Send);
    struct Case
    {
        State state;
        InputStyleMode mode;
        // the icon's tint in the normal, hover and pressed pixmaps; INVALID: drawn on a disc
        StyleVariable normal, hover, pressed;
        // the disc's colour, read left of the icon
        StyleVariable disc;
        QString tooltip;
        const char* icon;
    };
    const Case cases[] = {
        {State::Ptt, InputStyleMode::Default, StyleVariable::BASE_PRIMARY, StyleVariable::BASE_PRIMARY_HOVER,
         StyleVariable::BASE_PRIMARY_ACTIVE, StyleVariable::INVALID, QStringLiteral("Voice message"), ":/send_ptt"},
        {State::Ptt, InputStyleMode::CustomBg, StyleVariable::GHOST_PRIMARY_INVERSE, StyleVariable::GHOST_PRIMARY_INVERSE_HOVER,
         StyleVariable::GHOST_PRIMARY_INVERSE_ACTIVE, StyleVariable::INVALID, QStringLiteral("Voice message"), ":/send_ptt"},
        {State::Send, InputStyleMode::Default, StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE,
         StyleVariable::INVALID, QStringLiteral("Send"), ":/send"},
        {State::Send, InputStyleMode::CustomBg, StyleVariable::INVALID, StyleVariable::INVALID, StyleVariable::INVALID,
         StyleVariable::PRIMARY, QStringLiteral("Send"), ":/send"},
        {State::Edit, InputStyleMode::Default, StyleVariable::INVALID, StyleVariable::INVALID, StyleVariable::INVALID,
         StyleVariable::TEXT_SOLID_PERMANENT, QStringLiteral("Edit"), ":/apply_edit"},
        {State::Scheduled, InputStyleMode::Default, StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE,
         StyleVariable::INVALID, QStringLiteral("Right click to send later"), ":/scheduled_icon"},
        {State::Scheduled, InputStyleMode::CustomBg, StyleVariable::INVALID, StyleVariable::INVALID, StyleVariable::INVALID,
         StyleVariable::PRIMARY, QStringLiteral("Right click to send later"), ":/scheduled_icon"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.state) << " mode " << int(c.mode));
        button_->setStyleMode(c.mode);
        button_->setState(c.state, true);
        EXPECT_EQ(button_->getTooltipText(), c.tooltip);
        const QPixmap* pixmaps[] = {&button_->normalPixmap(), &button_->hoverPixmap(), &button_->pressedPixmap()};
        for (const auto px : pixmaps)
            EXPECT_EQ(px->size(), QSize(32, 32));
        if (c.disc == StyleVariable::INVALID)
        {
            EXPECT_TRUE(sameRgb(tintOf(button_->normalPixmap()), rgbOf(c.normal), 4));
            EXPECT_TRUE(sameRgb(tintOf(button_->hoverPixmap()), rgbOf(c.hover), 4));
            EXPECT_TRUE(sameRgb(tintOf(button_->pressedPixmap()), rgbOf(c.pressed), 4));
            // the named icon itself, drawn at the button's size
            EXPECT_EQ(button_->normalPixmap().toImage(),
                      Utils::renderSvg(QString::fromLatin1(c.icon), QSize(32, 32), Styling::getColor(c.normal)).toImage());
            // no disc round the icon
            EXPECT_EQ(qAlpha(unpremultiplied(button_->normalPixmap()).pixel(3, 16)), 0);
            continue;
        }
        const bool edit = c.state == State::Edit;
        EXPECT_TRUE(sameRgb(pixelAt(button_->normalPixmap(), edit ? 7 : 3, 16), rgbOf(c.disc), 4));
        {
            // the named icon's solid strokes show over the disc: the tick at full size, the others at 20 x 20
            const QColor tint = Styling::getColor(edit ? StyleVariable::PRIMARY : StyleVariable::BASE_GLOBALWHITE);
            const QColor disc = Styling::getColor(c.disc);
            const QImage icon = Utils::renderSvg(QString::fromLatin1(c.icon), edit ? QSize(32, 32) : QSize(20, 20), tint).toImage();
            const QImage drawn = unpremultiplied(button_->normalPixmap());
            const int offset = edit ? 0 : 6;
            const auto distance = [](const QColor& _a, const QColor& _b)
            { return std::abs(_a.red() - _b.red()) + std::abs(_a.green() - _b.green()) + std::abs(_a.blue() - _b.blue()); };
            int solid = 0;
            int shown = 0;
            for (int y = 0; y < icon.height(); ++y)
            {
                for (int x = 0; x < icon.width(); ++x)
                {
                    if (qAlpha(icon.pixel(x, y)) < 200)
                        continue;
                    ++solid;
                    const QColor there(drawn.pixel(x + offset, y + offset));
                    shown += distance(there, tint) < distance(there, disc);
                }
            }
            EXPECT_GT(solid, 0);
            EXPECT_EQ(shown, solid) << c.icon;
        }
        if (edit)
        {
            // a disc of width / sqrt(2.5), about 20, centred; the tick in the primary colour over it
            EXPECT_EQ(qAlpha(unpremultiplied(button_->normalPixmap()).pixel(4, 16)), 0);
            EXPECT_TRUE(hasPixelOf(button_->normalPixmap(), rgbOf(StyleVariable::PRIMARY)));
        }
        else
        {
            EXPECT_TRUE(hasPixelOf(button_->normalPixmap(), rgbOf(StyleVariable::BASE_GLOBALWHITE)));
            EXPECT_TRUE(sameRgb(pixelAt(button_->hoverPixmap(), 3, 16), rgbOf(StyleVariable::PRIMARY_HOVER), 4));
        }
    }
}

TEST_F(SubmitButtonTest, anAnimatedChangeAndOneInterruptingIt)
{
    button_->setState(State::Ptt, true);
    const QImage ptt = button_->normalPixmap().toImage();
    button_->setState(State::Send, false);
    ASSERT_EQ(button_->transition()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(button_->transition()->duration(), 100);
    EXPECT_EQ(button_->transition()->easingCurve().type(), QEasingCurve::InOutSine);
    EXPECT_EQ(button_->normalPixmap().toImage(), ptt);
    const auto sendPixmaps = Ui::SubmitButton::makePixmaps(int(State::Send), InputStyleMode::Default);
    EXPECT_EQ(button_->nextPixmap().toImage(), sendPixmaps[0].toImage());
    EXPECT_EQ(button_->hoverPixmap().toImage(), sendPixmaps[1].toImage());

    // the second change starts again from the old icon
    button_->setState(State::Edit, false);
    EXPECT_EQ(button_->transition()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(button_->normalPixmap().toImage(), ptt);
    const auto editPixmaps = Ui::SubmitButton::makePixmaps(int(State::Edit), InputStyleMode::Default);
    EXPECT_EQ(button_->nextPixmap().toImage(), editPixmaps[0].toImage());

    // the same state again without immediate is no change
    button_->setState(State::Edit, false);
    EXPECT_EQ(button_->normalPixmap().toImage(), ptt);

    // a hover shows the target at once
    controls_testing::hover(button_, true);
    EXPECT_NE(button_->transition()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(button_->normalPixmap().toImage(), editPixmaps[0].toImage());

    // as do a press, the focus and a new style mode
    struct Interrupt
    {
        const char* name;
        std::function<void()> act;
    };
    const Interrupt interrupts[] = {
        {"press", [this] { controls_testing::press(button_); }},
        {"focus", [this] { button_->setFocus(Qt::TabFocusReason); }},
        {"restyle", [this] { button_->setStyleMode(InputStyleMode::CustomBg); }},
    };
    State target = State::Ptt;
    for (const auto& i : interrupts)
    {
        SCOPED_TRACE(i.name);
        target = target == State::Ptt ? State::Send : State::Ptt;
        button_->setState(target, false);
        ASSERT_EQ(button_->transition()->state(), QAbstractAnimation::Running);
        i.act();
        EXPECT_NE(button_->transition()->state(), QAbstractAnimation::Running);
        EXPECT_EQ(button_->normalPixmap().toImage(), Ui::SubmitButton::makePixmaps(int(target), button_->getStyleMode())[0].toImage());
    }
    controls_testing::release(button_);
    button_->setStyleMode(InputStyleMode::Default);

    // and so does the end of the transition
    button_->setState(State::Scheduled, false);
    button_->transition()->setCurrentTime(100);
    EXPECT_EQ(button_->normalPixmap().toImage(),
              Ui::SubmitButton::makePixmaps(int(State::Scheduled), InputStyleMode::Default)[0].toImage());
}

TEST_F(SubmitButtonTest, mousePressesAndLongTaps)
{
    QSignalSpy clicks(button_, &Ui::SubmitButton::clicked);
    QSignalSpy longTaps(button_, &Ui::SubmitButton::longTapped);
    controls_testing::hover(button_, true);

    // a short press: the click and no long tap
    controls_testing::press(button_);
    EXPECT_TRUE(button_->longTapTimer().isActive());
    EXPECT_EQ(button_->longTapTimer().interval(), 250);
    controls_testing::release(button_);
    EXPECT_FALSE(button_->longTapTimer().isActive());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(longTaps.count(), 0);

    // held long enough over the button
    controls_testing::press(button_);
    controls_testing::fire(&button_->longTapTimer());
    EXPECT_EQ(longTaps.count(), 1);
    controls_testing::release(button_);

    // the cursor left first
    controls_testing::press(button_);
    controls_testing::leave(button_);
    controls_testing::hover(button_, false);
    EXPECT_FALSE(button_->longTapTimer().isActive());
    controls_testing::fire(&button_->longTapTimer());
    EXPECT_EQ(longTaps.count(), 1);
    controls_testing::release(button_);

    // the right button never starts it
    controls_testing::press(button_, Qt::RightButton);
    EXPECT_FALSE(button_->longTapTimer().isActive());
    controls_testing::release(button_, Qt::RightButton);
}

TEST_F(SubmitButtonTest, enterHeldAndShort)
{
    button_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button_->hasFocus());
    QSignalSpy clicks(button_, &Ui::SubmitButton::clicked);
    QSignalSpy longPresses(button_, &Ui::SubmitButton::longPressed);
    const auto keyEvent = [this](QEvent::Type _type, bool _repeat, int _key = Qt::Key_Return)
    {
        QKeyEvent e(_type, _key, Qt::NoModifier, QString(), _repeat);
        QApplication::sendEvent(button_, &e);
        return e.isAccepted();
    };

    // a short press clicks on release only
    EXPECT_FALSE(keyEvent(QEvent::KeyPress, false));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(keyEvent(QEvent::KeyRelease, false));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(longPresses.count(), 0);

    // held: the first auto-repeat starts the timer, which gives one long press
    keyEvent(QEvent::KeyPress, false);
    keyEvent(QEvent::KeyRelease, true);
    EXPECT_TRUE(button_->keyLongPressTimer().isActive());
    EXPECT_EQ(button_->keyLongPressTimer().interval(), 250);
    controls_testing::fire(&button_->keyLongPressTimer());
    button_->keyLongPressTimer().stop();
    EXPECT_TRUE(button_->isKeyLongPress());
    keyEvent(QEvent::KeyPress, true);
    EXPECT_TRUE(keyEvent(QEvent::KeyRelease, true));
    EXPECT_FALSE(button_->keyLongPressTimer().isActive());
    // another key's release does not end it
    EXPECT_FALSE(keyEvent(QEvent::KeyRelease, false, Qt::Key_A));
    EXPECT_TRUE(button_->isKeyLongPress());
    keyEvent(QEvent::KeyRelease, false);
    EXPECT_EQ(longPresses.count(), 1);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_FALSE(button_->isKeyLongPress());
}

TEST_F(SubmitButtonTest, tabAndTheFocusRingWithTheCircleHover)
{
    button_->setState(State::Ptt, true);
    button_->setCircleHover(std::make_unique<Ui::CircleHover>());
    button_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button_->hasFocus());
    button_->focusAnimation()->setCurrentTime(button_->focusAnimation()->duration());
    button_->focusAnimation()->stop();

    // the ring: primary at alpha 0.2 above the icon
    const QColor ring = rendered().pixelColor(16, 2);
    const QColor primary = Styling::getColor(StyleVariable::PRIMARY);
    EXPECT_TRUE(sameRgb(ring, primary, 4));
    EXPECT_NEAR(ring.alphaF(), 0.2, 0.02);

    button_->enableCircleHover(true);
    EXPECT_EQ(rendered().pixelColor(16, 2).alpha(), 0);
    QTest::keyClick(button_, Qt::Key_Tab);
    EXPECT_TRUE(button_->hasFocus());

    // while a key long press runs, Tab moves on
    button_->enableCircleHover(false);
    EXPECT_NEAR(rendered().pixelColor(16, 2).alphaF(), 0.2, 0.02);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(button_, &press);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(button_, &repeat);
    controls_testing::fire(&button_->keyLongPressTimer());
    button_->enableCircleHover(true);
    // switching it on does not end the long press; only switching it off does
    EXPECT_TRUE(button_->isKeyLongPress());
    QTest::keyClick(button_, Qt::Key_Tab);
    EXPECT_FALSE(button_->hasFocus());
    button_->enableCircleHover(false);
    EXPECT_FALSE(button_->isKeyLongPress());
}

TEST_F(SubmitButtonTest, whenSchedulingIsOffered)
{
    const QString me = QStringLiteral("me@example");
    Ui::getMyInfo()->setAimId(me);
    struct Case
    {
        const char* name;
        bool feature;
        State state;
        QString text;
        Logic::ContactListModel::Kind kind;
        QString contact;
        int scheduled;
        bool offered;
    };
    Logic::ContactListModel::Kind plain;
    Logic::ContactListModel::Kind bot;
    bot.isBot = true;
    Logic::ContactListModel::Kind thread;
    thread.isThread = true;
    const Case cases[] = {
        {"send", true, State::Send, QStringLiteral("hi"), plain, chat, 0, true},
        {"scheduled page", true, State::Scheduled, QStringLiteral("hi"), plain, chat, 99, true},
        {"feature off", false, State::Send, QStringLiteral("hi"), plain, chat, 0, false},
        {"voice", true, State::Ptt, QStringLiteral("hi"), plain, chat, 0, false},
        {"empty input", true, State::Send, QString(), plain, chat, 0, false},
        {"only spaces", true, State::Send, QStringLiteral("   "), plain, chat, 0, false},
        {"bot", true, State::Send, QStringLiteral("hi"), bot, chat, 0, false},
        {"thread", true, State::Send, QStringLiteral("hi"), thread, chat, 0, false},
        {"own chat", true, State::Send, QStringLiteral("hi"), plain, me, 0, false},
        {"100 scheduled", true, State::Send, QStringLiteral("hi"), plain, chat, 100, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Logic::ResetContactListModel();
        Logic::updateRemoteConfigText("{}");
        config::reset_external_configuration();
        core::get_api_version_info().update();
        if (c.feature)
            enableScheduling();
        Ui::InputWidget input(window(), c.contact);
        Ui::TextEditEx edit(&input, Fonts::appFontScaled(15), Styling::ThemeColorKey(StyleVariable::TEXT_SOLID), true, false);
        edit.setPlainText(c.text, false);
        input.setTextEdit(&edit);
        Ui::SubmitButton button(&input);
        Logic::GetContactListModel()->setKind(c.contact, c.kind);
        Logic::GetContactListModel()->onScheduledMessagesCount(c.contact, c.scheduled);
        button.setState(c.state, true);
        EXPECT_EQ(button.canScheduleMessages(), c.offered);
        if (c.state == State::Send)
        {
            EXPECT_EQ(button.getTooltipText(), c.offered ? QStringLiteral("Right click to send later") : QStringLiteral("Send"));
        }
    }
    // not on a composer
    Ui::SubmitButton orphan(window());
    EXPECT_FALSE(orphan.canScheduleMessages());
}

TEST_F(SubmitButtonTest, aRightClickOpensTheScheduleMenu)
{
    enableScheduling();
    Logic::GetContactListModel()->onScheduledMessagesCount(chat, 0);
    edit_->setPlainText(QStringLiteral("later"), false);
    button_->setState(State::Send, true);
    ASSERT_TRUE(button_->canScheduleMessages());
    QSignalSpy scheduled(button_, &Ui::SubmitButton::scheduledDialogSetTime);

    QString menuName;
    QStringList actions;
    QTimer::singleShot(0,
                       [&]
                       {
                           auto menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           ASSERT_NE(menu, nullptr);
                           menuName = menu->property("automationName").toString();
                           for (auto a : menu->actions())
                               actions.push_back(a->text());
                           menu->actions().front()->trigger();
                           menu->close();
                       });
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), button_->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button_, &e);
    EXPECT_EQ(menuName, QStringLiteral("AS Scheduled messages menu"));
    EXPECT_EQ(actions, QStringList{QStringLiteral("Schedule message")});
    EXPECT_EQ(scheduled.count(), 1);

    // with nothing typed no menu opens (a modal menu would hang here)
    edit_->clear();
    QApplication::sendEvent(button_, &e);
    EXPECT_EQ(scheduled.count(), 1);
}
