#include <QPainter>
#include <QVariantAnimation>

#include "gui/controls/ClickableWidget.h"
#include "gui/controls/tests/controls_fixture.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/controls/tooltip/TooltipWidget.h"

using namespace controls_testing;

namespace
{
    class ClickableWidgetTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            makeWidget();
        }

        void makeWidget()
        {
            log_.clear();
            parent_ = std::make_unique<KeySink>();
            parent_->resize(200, 100);
            widget_ = new Ui::ClickableWidget(parent_.get());
            widget_->setGeometry(10, 10, 40, 30);
            const auto record = [this](const QString& _name) { return [this, _name]() { log_ << _name; }; };
            QObject::connect(widget_, &Ui::ClickableWidget::clicked, record(QStringLiteral("clicked")));
            QObject::connect(widget_, &Ui::ClickableWidget::clickedWithButton,
                             [this](Ui::ClickType _t) { log_ << QStringLiteral("clickedWith%1").arg(int(_t)); });
            QObject::connect(widget_, &Ui::ClickableWidget::pressed, record(QStringLiteral("pressed")));
            QObject::connect(widget_, &Ui::ClickableWidget::released, record(QStringLiteral("released")));
            QObject::connect(widget_, &Ui::ClickableWidget::pressChanged,
                             [this](bool _v) { log_ << QStringLiteral("pressChanged%1").arg(int(_v)); });
            QObject::connect(widget_, &Ui::ClickableWidget::hoverChanged,
                             [this](bool _v) { log_ << QStringLiteral("hoverChanged%1").arg(int(_v)); });
        }

        void TearDown() override
        {
            Tooltip::hide();
            parent_.reset();
            ControlsTest::TearDown();
        }

        std::unique_ptr<KeySink> parent_;
        Ui::ClickableWidget* widget_ = nullptr;
        QStringList log_;
    };

    struct InputCase
    {
        const char* name;
        std::function<void(Ui::ClickableWidget*)> act;
        QString signals_;
        bool pressedAfter;
    };
} // namespace

TEST_F(ClickableWidgetTest, inputEventsAgainstSignalsAndFlags)
{
    const QPoint outside(100, 100);
    const std::vector<InputCase> cases = {
        {"left click inside",
         [](auto w)
         {
             press(w);
             release(w);
         },
         "pressed,pressChanged1,hoverChanged1,clicked,clickedWith0,released,pressChanged0", false},
        {"right press and release",
         [](auto w)
         {
             press(w, Qt::RightButton);
             release(w, Qt::RightButton);
         },
         "hoverChanged1,released,pressChanged0", false},
        {"left press stays held", [](auto w) { press(w); }, "pressed,pressChanged1,hoverChanged1", true},
        {"release after the pointer left",
         [outside](auto w)
         {
             press(w);
             hover(w, false);
             release(w, Qt::LeftButton, outside);
         },
         "pressed,pressChanged1,hoverChanged1,hoverChanged0,released,pressChanged0", false},
        {"disabled click",
         [](auto w)
         {
             w->setEnabled(false);
             hover(w, true);
             press(w);
             release(w);
             w->emitClicked(Ui::ClickType::byKeyboard);
         },
         "hoverChanged1", false},
        {"emitClicked enabled", [](auto w) { w->emitClicked(Ui::ClickType::byKeyboard); }, "clicked,clickedWith1", false},
        {"setHovered with the current value",
         [](auto w)
         {
             w->setHovered(false);
             w->setHovered(true);
             w->setHovered(true);
         },
         "hoverChanged1", false},
    };
    for (const auto& c : cases)
    {
        makeWidget();
        c.act(widget_);
        EXPECT_EQ(log_.join(QLatin1Char(',')).toStdString(), c.signals_.toStdString()) << c.name;
        EXPECT_EQ(widget_->isPressed(), c.pressedAfter) << c.name;
    }
}

TEST_F(ClickableWidgetTest, returnActsOnlyWithFocusAndOtherKeysReachTheParent)
{
    parent_->show();
    key(widget_, Qt::Key_Return);
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_EQ(parent_->keys, QList<int>({Qt::Key_Return}));
    parent_->keys.clear();

    QApplication::setActiveWindow(parent_.get());
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setFocus();
    ASSERT_TRUE(widget_->hasFocus());
    log_.clear();
    EXPECT_TRUE(key(widget_, Qt::Key_Enter));
    EXPECT_EQ(log_.join(QLatin1Char(',')), QStringLiteral("clicked,clickedWith1"));

    log_.clear();
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(widget_, &other);
    EXPECT_TRUE(log_.isEmpty());
    EXPECT_EQ(parent_->keys, QList<int>({Qt::Key_A}));
}

TEST_F(ClickableWidgetTest, tooltipNeedsTextAndIsCancelledByAPressUntilReentered)
{
    parent_->show();
    widget_->setHovered(true);
    QCursor::setPos(widget_->mapToGlobal(QPoint(5, 5)));
    const bool cursorMoves = widget_->rect().contains(widget_->mapFromGlobal(QCursor::pos()));
    EXPECT_EQ(widget_->tooltipTimer().interval(), 400);
    EXPECT_TRUE(widget_->tooltipTimer().isSingleShot());

    // no text: the timer firing shows nothing
    enter(widget_);
    EXPECT_TRUE(widget_->tooltipTimer().isActive());
    widget_->onTooltipTimer();
    EXPECT_EQ(Tooltip::current(), nullptr);

    widget_->setTooltipText(QStringLiteral("Send"));
    EXPECT_TRUE(widget_->canShowTooltip());
    press(widget_);
    release(widget_);
    EXPECT_FALSE(widget_->canShowTooltip());
    widget_->onTooltipTimer();
    EXPECT_EQ(Tooltip::current(), nullptr);

    leave(widget_);
    enter(widget_);
    EXPECT_TRUE(widget_->canShowTooltip());
    if (cursorMoves)
    {
        widget_->onTooltipTimer();
        ASSERT_NE(Tooltip::current(), nullptr);
        EXPECT_EQ(Tooltip::current()->window()->isVisible() || Tooltip::current()->isShown(), true);
    }
}

TEST_F(ClickableWidgetTest, focusMarkAnimationAndNothingPaintedWithoutColours)
{
    auto animation = widget_->focusAnimation();
    EXPECT_EQ(animation->startValue().toDouble(), 0.5);
    EXPECT_EQ(animation->endValue().toDouble(), 1.0);
    EXPECT_EQ(animation->duration(), 50);
    EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::InOutSine);

    widget_->setHovered(true);
    QImage image(widget_->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget_->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;

    widget_->setHoverColor(Qt::red);
    image.fill(Qt::transparent);
    widget_->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::red));
}
