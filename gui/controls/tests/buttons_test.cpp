#include <cmath>

#include <QPainter>

#include "gui/controls/CustomButton.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/styles/ThemeParameters.h"

using namespace controls_testing;
using Styling::StyleVariable;

namespace
{
    const QString iconPath = QStringLiteral(":/controls/close_icon");

    QImage renderOf(QWidget* _w)
    {
        QImage image(_w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        _w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }

    bool anyOpaque(const QImage& _image, QRect _area)
    {
        for (int y = _area.top(); y <= _area.bottom(); ++y)
            for (int x = _area.left(); x <= _area.right(); ++x)
                if (qAlpha(_image.pixel(x, y)) != 0)
                    return true;
        return false;
    }

    class ButtonsTest : public ControlsTest
    {
    protected:
        void TearDown() override
        {
            Tooltip::hide();
            ControlsTest::TearDown();
        }
    };

    // Each state image in its own colour, so the painted pixmap tells which rule chose it.
    struct StatefulButton
    {
        explicit StatefulButton(QWidget* _parent) : button(new Ui::CustomButton(_parent, iconPath, QSize(12, 12), QColor(1, 0, 0)))
        {
            button->setHoverImage(iconPath, QColor(2, 0, 0));
            button->setActiveImage(iconPath, QColor(3, 0, 0));
            button->setDisabledImage(iconPath, QColor(4, 0, 0));
            button->setPressedImage(iconPath, QColor(5, 0, 0));
            button->setSpinnerImage(iconPath, QColor(6, 0, 0));
            button->resize(20, 20);
        }

        // the red channel of the darkest painted pixel of the chosen pixmap
        int chosen()
        {
            renderOf(button);
            const auto image = button->currentPixmap().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) == 255)
                        return qRed(image.pixel(x, y));
            return -1;
        }

        Ui::CustomButton* button;
    };
} // namespace

TEST_F(ButtonsTest, customButtonIconRulesInOrder)
{
    QWidget parent;
    struct Case
    {
        const char* name;
        bool spinning, forceHover, disabled, pressed, active, hovered;
        int expected;
    };
    const Case cases[] = {
        {"all states: spinning wins", true, true, true, true, true, true, 6},
        {"force hover", false, true, true, true, true, true, 2},
        {"disabled", false, false, true, true, true, true, 4},
        {"pressed", false, false, false, true, true, true, 5},
        {"active", false, false, false, false, true, true, 3},
        {"hovered", false, false, false, false, false, true, 2},
        {"default", false, false, false, false, false, false, 1},
    };
    for (const auto& c : cases)
    {
        StatefulButton b(&parent);
        if (c.hovered)
            enter(b.button);
        if (c.pressed)
            press(b.button);
        b.button->setActive(c.active);
        b.button->setForceHover(c.forceHover);
        b.button->setSpinning(c.spinning);
        b.button->setDisabled(c.disabled);
        EXPECT_EQ(b.chosen(), c.expected) << c.name;
        delete b.button;
    }
}

TEST_F(ButtonsTest, customButtonSizesSpinnerAndSquare)
{
    QWidget parent;
    Ui::CustomButton bare(&parent);
    EXPECT_EQ(bare.minimumSize(), QSize(0, 0));

    Ui::CustomButton sized(&parent, iconPath, QSize(12, 12));
    EXPECT_EQ(sized.minimumSize(), QSize(12, 12));

    // the spinner pixmap shows only while spinning; each tick turns 6 degrees
    StatefulButton b(&parent);
    EXPECT_EQ(b.chosen(), 1);
    EXPECT_EQ(b.button->spinnerTimer()->interval(), 16);
    b.button->setSpinning(true);
    EXPECT_EQ(b.chosen(), 6);
    fire(b.button->spinnerTimer());
    fire(b.button->spinnerTimer());
    EXPECT_EQ(b.button->rotation(), 12);
    b.button->setSpinning(false);
    EXPECT_EQ(b.chosen(), 1);

    Ui::CustomButton square(&parent, iconPath, QSize(40, 40));
    square.setFillMode(Ui::CustomButton::IconSquare);
    square.resize(60, 60);
    parent.show();
    const int side = int(40 / std::sqrt(2.5));
    EXPECT_EQ(square.backgroundRect().size(), QSize(side, side));
    EXPECT_EQ(side, 25);
}

TEST_F(ButtonsTest, customButtonTextColoursTooltipAndKeys)
{
    QWidget parent;
    Ui::CustomButton b(&parent);
    b.resize(40, 20);
    b.setNormalTextColor(QColor(Qt::blue));
    b.setHoveredTextColor(QColor(Qt::green));
    b.setPressedTextColor(QColor(Qt::red));
    EXPECT_EQ(b.currentTextColor(), QColor(Qt::blue));
    press(&b);
    EXPECT_EQ(b.currentTextColor(), QColor(Qt::red));
    enter(&b);
    EXPECT_EQ(b.currentTextColor(), QColor(Qt::red)) << "a pressed colour stays while hovering";
    release(&b);
    EXPECT_EQ(b.currentTextColor(), QColor(Qt::blue)) << "release returns the normal colour, still hovered";

    // the same colour again changes nothing
    int repaints = 0;
    struct Counter : QObject
    {
        int* n;
        bool eventFilter(QObject*, QEvent* _e) override
        {
            if (_e->type() == QEvent::UpdateRequest || _e->type() == QEvent::Paint)
                ++*n;
            return false;
        }
    } counter;
    counter.n = &repaints;
    parent.show();
    QCoreApplication::processEvents();
    b.installEventFilter(&counter);
    parent.installEventFilter(&counter);
    b.setTextColor(QColor(Qt::blue));
    QCoreApplication::processEvents();
    EXPECT_EQ(repaints, 0);

    // Return with focus clicks, Space does nothing
    int clicks = 0;
    QObject::connect(&b, &Ui::CustomButton::clicked, [&clicks](bool _checked) { clicks += _checked ? 100 : 1; });
    QApplication::setActiveWindow(&parent);
    b.setFocusPolicy(Qt::StrongFocus);
    b.setFocus();
    ASSERT_TRUE(b.hasFocus());
    key(&b, Qt::Key_Return);
    key(&b, Qt::Key_Space);
    key(&b, Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, customButtonPressDisarmsTheTooltipUntilReentered)
{
    QWidget parent;
    parent.resize(100, 100);
    Ui::CustomButton b(&parent, iconPath, QSize(20, 20));
    b.setGeometry(10, 10, 30, 30);
    b.setCustomToolTip(QStringLiteral("Close"), Tooltip::Up);
    parent.show();
    enter(&b);
    fire(&b.tooltipTimer());
    ASSERT_NE(Tooltip::current(), nullptr);
    EXPECT_TRUE(Tooltip::current()->isShown());
    press(&b);
    EXPECT_EQ(Tooltip::current(), nullptr);
    fire(&b.tooltipTimer());
    EXPECT_EQ(Tooltip::current(), nullptr) << "no tooltip until the pointer leaves and enters";
    leave(&b);
    enter(&b);
    fire(&b.tooltipTimer());
    EXPECT_NE(Tooltip::current(), nullptr);
}

TEST_F(ButtonsTest, roundButtonRadiusIconAndNoPillWithoutColours)
{
    QWidget parent;
    Ui::RoundButton defaultRadius(&parent);
    EXPECT_EQ(defaultRadius.radius(), Utils::scaleValue(18));
    Ui::RoundButton ownRadius(&parent, 7);
    EXPECT_EQ(ownRadius.radius(), 7);

    Ui::RoundButton b(&parent);
    b.resize(120, 52);
    b.setIcon(iconPath, 0);
    EXPECT_EQ(b.iconPixmap().size(), Utils::scaleSize(QSize(32, 32)));

    // no colours: no pill and no shadow, only the icon in the middle
    const auto plain = renderOf(&b);
    EXPECT_FALSE(anyOpaque(plain, QRect(0, 0, 40, 52)));
    EXPECT_FALSE(anyOpaque(plain, QRect(80, 0, 40, 52)));
    EXPECT_TRUE(anyOpaque(plain, QRect(44, 10, 32, 32)));

    b.setColors(StyleVariable::PRIMARY, StyleVariable::PRIMARY_HOVER, StyleVariable::PRIMARY_ACTIVE);
    const auto pill = renderOf(&b);
    EXPECT_EQ(pill.pixelColor(20, 26).rgb(), Styling::getColor(StyleVariable::PRIMARY).rgb());
    EXPECT_EQ(qAlpha(pill.pixel(60, 2)), 0) << "inset by 8 at the top";
    EXPECT_NE(qAlpha(pill.pixel(60, 44 + 1)), 0) << "the shadow below the pill";
}

namespace
{
    struct RoleColours
    {
        int role;
        StyleVariable bg[3];
        StyleVariable border[3];
        StyleVariable text[3];
    };
    constexpr auto T = StyleVariable::INVALID; // transparent: the role leaves the fill alone
} // namespace

TEST_F(ButtonsTest, dialogButtonRolesAgainstTheNineColours)
{
    using V = StyleVariable;
    const RoleColours table[] = {
        {Ui::CANCEL,
         {T, T, T},
         {V::BASE_SECONDARY, V::BASE_SECONDARY_HOVER, V::BASE_SECONDARY_ACTIVE},
         {V::BASE_SECONDARY, V::BASE_SECONDARY_HOVER, V::BASE_SECONDARY_ACTIVE}},
        {Ui::CONFIRM,
         {V::PRIMARY, V::PRIMARY_HOVER, V::PRIMARY_ACTIVE},
         {V::PRIMARY, V::PRIMARY_HOVER, V::PRIMARY_ACTIVE},
         {V::BASE_GLOBALWHITE, V::BASE_GLOBALWHITE, V::BASE_GLOBALWHITE}},
        {Ui::CONFIRM_DELETE,
         {V::SECONDARY_ATTENTION, V::SECONDARY_ATTENTION, V::SECONDARY_ATTENTION},
         {V::SECONDARY_ATTENTION, V::SECONDARY_ATTENTION, V::SECONDARY_ATTENTION},
         {V::BASE_GLOBALWHITE, V::BASE_GLOBALWHITE, V::BASE_GLOBALWHITE}},
        {Ui::DISABLED,
         {V::BASE_SECONDARY, V::BASE_SECONDARY, V::BASE_SECONDARY},
         {V::BASE_SECONDARY, V::BASE_SECONDARY, V::BASE_SECONDARY},
         {V::BASE_GLOBALWHITE, V::BASE_GLOBALWHITE, V::BASE_GLOBALWHITE}},
        {Ui::PRIMARY_OUTLINE,
         {T, T, T},
         {V::PRIMARY, V::PRIMARY_HOVER, V::PRIMARY_ACTIVE},
         {V::TEXT_PRIMARY, V::TEXT_PRIMARY, V::TEXT_PRIMARY}},
        {Ui::CUSTOM, {T, T, T}, {T, T, T}, {T, T, T}},
    };
    const auto colour = [](StyleVariable _v) { return _v == T ? QColor(Qt::transparent) : Styling::getColor(_v); };
    QWidget parent;
    for (const auto& row : table)
    {
        Ui::DialogButton b(&parent, QStringLiteral("Go"), row.role);
        for (int state = 0; state < 3; ++state)
        {
            EXPECT_EQ(b.background(state), colour(row.bg[state])) << row.role << " background " << state;
            EXPECT_EQ(b.border(state), colour(row.border[state])) << row.role << " border " << state;
            EXPECT_EQ(b.textColor(state), colour(row.text[state])) << row.role << " text " << state;
        }
    }
}

TEST_F(ButtonsTest, dialogButtonDisabledIsARole)
{
    QWidget parent;
    Ui::DialogButton b(&parent, QStringLiteral("Send"), Ui::CONFIRM);
    b.resize(100, 32);
    int clicks = 0;
    QObject::connect(&b, &QPushButton::clicked, [&clicks] { ++clicks; });

    b.setEnabled(false);
    EXPECT_FALSE(b.isEnabled());
    EXPECT_TRUE(b.QWidget::isEnabled()) << "Qt's own state stays";
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(b.currentBackground(), Styling::getColor(StyleVariable::BASE_SECONDARY));
    EXPECT_EQ(b.currentText(), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
    press(&b);
    release(&b);
    EXPECT_EQ(clicks, 0);

    b.setEnabled(true);
    EXPECT_TRUE(b.isEnabled());
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(b.currentBackground(), Styling::getColor(StyleVariable::PRIMARY));
    press(&b);
    release(&b);
    EXPECT_EQ(clicks, 1);

    // the initial role comes back, not the last one
    b.changeRole(Ui::CONFIRM_DELETE);
    b.setEnabled(false);
    b.setEnabled(true);
    EXPECT_EQ(b.role(), Ui::CONFIRM);

    // an outlined role after a filled one is outlined again
    Ui::DialogButton cancel(&parent, QStringLiteral("Cancel"), Ui::CANCEL);
    cancel.setEnabled(false);
    cancel.setEnabled(true);
    EXPECT_EQ(cancel.background(0), QColor(Qt::transparent));
}

TEST_F(ButtonsTest, dialogButtonSizesBorderKeysAndStyle)
{
    QWidget parent;
    Ui::DialogButton empty(&parent, QString(), Ui::CANCEL);
    EXPECT_GE(empty.minimumWidth(), Utils::scaleValue(80));
    EXPECT_EQ(empty.height(), Utils::scaleValue(32));
    EXPECT_EQ(empty.minimumHeight(), Utils::scaleValue(32));

    // the proxy style widens push buttons by 40
    QPushButton plain(QStringLiteral("Remove"), &parent);
    plain.setFont(empty.font());
    Ui::DialogButton styled(&parent, QStringLiteral("Remove"), Ui::CANCEL);
    QStyleOptionButton option;
    option.initFrom(&styled);
    const QSize contents(50, 20);
    EXPECT_EQ(styled.style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, &styled).width(),
              QApplication::style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, &styled).width() + Utils::scaleValue(40));
    EXPECT_EQ(styled.style()->sizeFromContents(QStyle::CT_CheckBox, &option, contents, &styled),
              QApplication::style()->sizeFromContents(QStyle::CT_CheckBox, &option, contents, &styled));

    // a hidden border: the fill covers the whole widget
    Ui::DialogButton filled(&parent, QStringLiteral("Go"), Ui::CONFIRM);
    filled.resize(120, 32);
    filled.setBorderVisible(false);
    const auto image = renderOf(&filled);
    EXPECT_EQ(image.pixelColor(60, 0).rgb(), Styling::getColor(StyleVariable::PRIMARY).rgb());
    EXPECT_EQ(image.pixelColor(60, 31).rgb(), Styling::getColor(StyleVariable::PRIMARY).rgb());

    // other keys are swallowed; Return activates and its release ends the pressed look
    KeySink dialog;
    Ui::DialogButton focused(&dialog, QStringLiteral("Go"), Ui::CONFIRM);
    int clicks = 0;
    QObject::connect(&focused, &QPushButton::clicked, [&clicks] { ++clicks; });
    key(&focused, Qt::Key_A);
    key(&focused, Qt::Key_Tab);
    EXPECT_TRUE(dialog.keys.isEmpty());
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(focused.isPressedLook());
    key(&focused, Qt::Key_Space);
    EXPECT_TRUE(focused.isPressedLook());
    key(&focused, Qt::Key_Space, QEvent::KeyRelease);
    EXPECT_FALSE(focused.isPressedLook());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, customDialogButtonKeepsItsColoursAfterAThemeChange)
{
    QWidget parent;
    Ui::DialogButton b(&parent, QStringLiteral("Go"), Ui::CUSTOM);
    b.setBackgroundColors(StyleVariable::SECONDARY_RAINBOW_BLUE, StyleVariable::SECONDARY_RAINBOW_BLUE,
                          StyleVariable::SECONDARY_RAINBOW_BLUE);
    b.setTextColors(StyleVariable::TEXT_SOLID, StyleVariable::TEXT_SOLID, StyleVariable::TEXT_SOLID);
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    EXPECT_EQ(b.background(0), Styling::getColor(StyleVariable::SECONDARY_RAINBOW_BLUE));
    EXPECT_EQ(b.textColor(0), Styling::getColor(StyleVariable::TEXT_SOLID));

    // a filled role is set again from the new theme
    Ui::DialogButton confirm(&parent, QStringLiteral("Go"), Ui::CONFIRM);
    EXPECT_EQ(confirm.background(0), Styling::getColor(StyleVariable::PRIMARY));
}
