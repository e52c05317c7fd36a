#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include "gui/controls/CustomButton.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/input_widget/InputWidget.h"
#include "gui/main_window/input_widget/SubmitButton.h"
#include "gui/main_window/input_widget/HistoryTextEdit.h"
#include "gui/main_window/input_widget/panels/PanelMain.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/tests/log_capture.h"

using namespace input_widget_testing;

namespace panel_main_test_detail
{
    constexpr int allFeatures = int(Ui::InputFeature::Attach) | int(Ui::InputFeature::Ptt) | int(Ui::InputFeature::Tasks);
    constexpr int noPtt = int(Ui::InputFeature::Attach);

    QString automationName(const QObject* _o)
    {
        return _o ? _o->property("automationName").toString() : QString();
    }

    // Runs an animation to its end at once.
    void finish(QAbstractAnimation* _anim)
    {
        if (_anim && _anim->state() == QAbstractAnimation::Running)
            _anim->setCurrentTime(_anim->totalDuration());
    }

    class PanelMainTest : public InputWidgetTest
    {
    protected:
        void SetUp() override
        {
            InputWidgetTest::SetUp();
            window_->resize(500, 400);
        }

        Ui::InputPanelMain* makePanel(int _features, int _mode = int(Ui::InputWidgetMode::Chat))
        {
            submit_ = new QWidget(window());
            submit_->setFixedSize(32, 32);
            submit_->setFocusPolicy(Qt::TabFocus);
            submit_->show();
            panel_ = new Ui::InputPanelMain(window(), submit_, _features, _mode);
            panel_->updatePanelHeight();
            panel_->setGeometry(0, 0, 480, panel_->height());
            panel_->show();
            showActive();
            return panel_;
        }

        Ui::HistoryTextEdit* edit() const { return panel_->getTextEdit(); }

        // Replaces the text as typing or pasting does, so that the layout reports its size.
        void setText(const QString& _text)
        {
            auto cursor = edit()->textCursor();
            cursor.select(QTextCursor::Document);
            cursor.insertText(_text);
            edit()->setTextCursor(cursor);
            settleHeight();
        }

        // Lets the document layout report its size, then ends the height animation.
        void settleHeight()
        {
            edit()->document()->documentLayout()->documentSize();
            QApplication::processEvents();
            finish(panel_->heightAnimation());
        }

        void finishFade(QWidget* _w)
        {
            if (auto effect = _w->graphicsEffect())
            {
                for (auto anim : effect->findChildren<QPropertyAnimation*>())
                    finish(anim);
            }
        }

        QWidget* submit_ = nullptr;
        Ui::InputPanelMain* panel_ = nullptr;
    };
} // namespace panel_main_test_detail
using namespace panel_main_test_detail;

TEST_F(PanelMainTest, constructionNamesTheChildrenAndStartsOneRowHigh)
{
    makePanel(allFeatures);
    EXPECT_EQ(panel_->height(), 52);
    EXPECT_EQ(panel_->currentTextHeight(), 36);
    EXPECT_EQ(panel_->currentTopWidget(), panel_->emptyTopWidget());
    EXPECT_EQ(int(edit()->document()->documentMargin()), 7);

    const std::pair<QObject*, const char*> names[] = {
        {panel_->topHost(), "AS ChatInput topHost"},
        {panel_->emptyTopWidget(), "AS ChatInput emptyTop"},
        {panel_->leftSide(), "AS ChatInput leftHost"},
        {panel_->getAttachButton(), "AS ChatInput plusButton"},
        {panel_->textViewport()->parent(), "AS ChatInput inputHost"},
        {panel_->scheduledButton(), "AS ChatInput scheduledButton"},
        {panel_->emojiButton(), "AS ChatInput emojiAndStickerPicker"},
        {edit(), "AS ChatInput input"},
        {panel_->rightSide(), "AS ChatInput pttButton"},
    };
    for (const auto& [object, name] : names)
        EXPECT_EQ(automationName(object), name);
    EXPECT_EQ(panel_->scheduledButton()->customToolTip(), "Scheduled messages");
    EXPECT_EQ(panel_->emojiButton()->customToolTip(), "Smileys and stickers");
    EXPECT_FALSE(panel_->scheduledButton()->isVisible());
    EXPECT_TRUE(panel_->emojiButton()->isCheckable());
    EXPECT_TRUE(Ui::Stickers::getCache().metaRequested());

    auto sidebar = new Ui::InputPanelMain(window(), nullptr, allFeatures, int(Ui::InputWidgetMode::ThreadSidebar));
    EXPECT_EQ(automationName(sidebar->getTextEdit()), "AS ChatInputSidebar input");
}

TEST_F(PanelMainTest, tabOrderRunsAttachEditEmojiSubmit)
{
    struct Case
    {
        int features;
        bool attach;
    };
    for (const Case c : {Case{allFeatures, true}, Case{int(Ui::InputFeature::Ptt), false}})
    {
        SCOPED_TRACE(c.attach ? "with attach" : "without attach");
        makePanel(c.features);
        EXPECT_EQ(panel_->getAttachButton() != nullptr, c.attach);
        EXPECT_EQ(panel_->leftSide()->width(), c.attach ? 52 : 20);
        // Tab from each control in turn
        std::vector<QWidget*> chain;
        if (c.attach)
            chain.push_back(panel_->getAttachButton());
        chain.insert(chain.end(), {edit(), panel_->emojiButton(), submit_});
        chain.front()->setFocus(Qt::TabFocusReason);
        for (size_t i = 0; i + 1 < chain.size(); ++i)
        {
            ASSERT_TRUE(chain[i]->hasFocus()) << i;
            QTest::keyClick(chain[i], Qt::Key_Tab);
            EXPECT_FALSE(panel_->scheduledButton()->hasFocus());
        }
        EXPECT_TRUE(submit_->hasFocus());
        if (!c.attach)
            panel_->focusAttachButton(); // nothing to focus, nothing breaks
        delete panel_;
        delete submit_;
    }
}

TEST_F(PanelMainTest, textHeightGrowsToItsMaximumAndShrinksBack)
{
    makePanel(allFeatures);
    QSignalSpy heights(panel_, &Ui::InputPanelMain::panelHeightChanged);

    QString lines = "line";
    for (int i = 0; i < 40; ++i)
        lines += "\nline";
    // pasted at once: the box grows through its animation, and the scroll bar comes at its end
    auto cursor = edit()->textCursor();
    cursor.insertText(lines);
    edit()->setTextCursor(cursor);
    edit()->document()->documentLayout()->documentSize();
    ASSERT_TRUE(panel_->heightAnimation());
    ASSERT_EQ(panel_->heightAnimation()->state(), QAbstractAnimation::Running);
    panel_->heightAnimation()->pause();
    EXPECT_EQ(panel_->heightAnimation()->duration(), 100);
    EXPECT_EQ(panel_->heightAnimation()->endValue().toInt(), 244);
    EXPECT_EQ(edit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    panel_->heightAnimation()->resume();
    settleHeight();
    EXPECT_EQ(panel_->currentTextHeight(), 244);
    EXPECT_EQ(panel_->textViewport()->height(), 244);
    EXPECT_EQ(edit()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(panel_->height(), 8 + 244 + 8);
    ASSERT_FALSE(heights.isEmpty());
    EXPECT_EQ(heights.last().at(0).toInt(), 8 + 244 + 8);

    setText("");
    EXPECT_EQ(panel_->currentTextHeight(), 36);
    EXPECT_EQ(edit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(panel_->height(), 52);
}

TEST_F(PanelMainTest, viewportMarginKeepsTheTextClearOfTheScrollBar)
{
    makePanel(allFeatures);
    EXPECT_EQ(edit()->viewportMargins().right(), 24 - 7);
    edit()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panel_->updateViewportMargins();
    EXPECT_EQ(edit()->viewportMargins().right(), 16 - 7);
}

TEST_F(PanelMainTest, typingWithinOneLineKeepsThePanelHeight)
{
    makePanel(allFeatures);
    QSignalSpy heights(panel_, &Ui::InputPanelMain::panelHeightChanged);
    setText("a");
    setText("ab");
    EXPECT_TRUE(heights.isEmpty());
}

TEST_F(PanelMainTest, quotesCollapseTheTopAndBringTheEmptyTopBack)
{
    makePanel(allFeatures);
    panel_->setTopCollapsed(true);
    EXPECT_EQ(panel_->height(), panel_->textViewport()->height() + 8);
    EXPECT_EQ(panel_->currentTopWidget(), nullptr);
    panel_->setTopCollapsed(false);
    EXPECT_EQ(panel_->currentTopWidget(), panel_->emptyTopWidget());
    EXPECT_EQ(panel_->height(), 52);
}

TEST_F(PanelMainTest, submitButtonFollowsTheTextWithoutVoice)
{
    struct Step
    {
        QString text;
        int rightState;
    };
    struct Case
    {
        const char* name;
        int features;
        bool editBar;
        bool keepSubmit;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"without voice", noPtt, false, false, {{" ", 0}, {" a", 1}, {"  ", 0}}},
        {"with voice", allFeatures, false, false, {{" ", 1}, {"a", 1}, {"", 1}}},
        {"editing with voice", allFeatures, true, false, {{"a", 1}, {"", 0}, {"b", 1}}},
        {"editing, kept visible", allFeatures, true, true, {{"a", 1}, {"", 1}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        makePanel(c.features);
        if (c.editBar)
        {
            panel_->showEdit(nullptr, 0);
            EXPECT_EQ(panel_->leftSide()->getState(), 0);
        }
        panel_->setKeepSubmitVisible(c.keepSubmit);
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE(step.text.toStdString());
            setText(step.text);
            EXPECT_EQ(panel_->rightSide()->getState(), step.rightState);
            finishFade(submit_);
            finish(panel_->rightSide()->widthAnimation());
            EXPECT_EQ(panel_->rightSide()->width(), step.rightState == 1 ? 52 : 20);
            EXPECT_EQ(submit_->isVisible(), step.rightState == 1);
            EXPECT_EQ(submit_->graphicsEffect(), nullptr);
        }
        delete panel_;
        delete submit_;
    }
}

TEST_F(PanelMainTest, fadeGrowsTheButtonAndTheLaterFadeWins)
{
    makePanel(noPtt);
    setText("  ");
    auto effect = qobject_cast<QGraphicsOpacityEffect*>(submit_->graphicsEffect());
    ASSERT_TRUE(effect);
    auto anim = effect->findChild<QPropertyAnimation*>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->duration(), 200);
    EXPECT_EQ(anim->easingCurve().type(), QEasingCurve::InOutQuad);
    EXPECT_EQ(anim->propertyName(), "opacity");

    // out, then in again before the first fade ended
    setText("a");
    finishFade(submit_);
    EXPECT_TRUE(submit_->isVisible());
    EXPECT_EQ(submit_->graphicsEffect(), nullptr);

    Ui::fadeInputButton(nullptr, true);
}

TEST_F(PanelMainTest, aFadingButtonGrowsFromTwentyToThirtyTwo)
{
    makePanel(noPtt);
    // a plain square, so the drawn side can be counted along its middle row
    submit_->setAutoFillBackground(true);
    QPalette palette = submit_->palette();
    palette.setColor(QPalette::Window, Qt::red);
    submit_->setPalette(palette);
    setText(" ");
    finishFade(submit_);
    ASSERT_FALSE(submit_->isVisible());
    setText(" a");
    auto effect = submit_->graphicsEffect();
    ASSERT_TRUE(effect);
    auto anim = effect->findChild<QPropertyAnimation*>();
    ASSERT_TRUE(anim);
    anim->pause();
    finish(panel_->rightSide()->widthAnimation());

    const auto drawnSide = [this]
    {
        const QImage image = submit_->parentWidget()->grab().toImage();
        const int y = submit_->geometry().center().y();
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            n += c.red() - c.green() > 60 && c.red() - c.blue() > 60;
        }
        return n;
    };
    const struct
    {
        int time;
        int side;
    } cases[] = {{100, 26}, {200, 32}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.time);
        anim->setCurrentTime(c.time);
        EXPECT_NEAR(drawnSide(), c.side, 2);
    }
}

TEST_F(PanelMainTest, escapeClosesTheBarsAndThePopup)
{
    makePanel(allFeatures);
    QSignalSpy editCancel(panel_, &Ui::InputPanelMain::editCancelClicked);
    QSignalSpy draftCancel(panel_, &Ui::InputPanelMain::draftVersionCancelled);

    panel_->showEdit(nullptr, 0);
    EXPECT_EQ(automationName(panel_->editBar()), "AS ChatInput edit");
    panel_->escCancel()->cancel();
    EXPECT_EQ(editCancel.count(), 1);

    panel_->showDraftVersion(nullptr);
    EXPECT_TRUE(panel_->isDraftVersionVisible());
    panel_->escCancel()->cancel();
    EXPECT_EQ(draftCancel.count(), 1);

    // another top widget drops both bars' entries
    panel_->setTopWidget(panel_->emptyTopWidget());
    panel_->escCancel()->cancel();
    EXPECT_EQ(editCancel.count(), 1);
    EXPECT_EQ(draftCancel.count(), 1);

    Q_EMIT panel_->getAttachButton()->clickedWithButton(Ui::ClickType::byMouse);
    ASSERT_TRUE(panel_->attachPopup()->isVisible());
    panel_->escCancel()->cancel();
    EXPECT_FALSE(panel_->attachPopup()->isVisible());
    EXPECT_FALSE(panel_->getAttachButton()->isActive());
}

TEST_F(PanelMainTest, barSignalsGoBackToTheEmptyTop)
{
    makePanel(allFeatures);
    QSignalSpy accepted(panel_, &Ui::InputPanelMain::draftVersionAccepted);
    QSignalSpy cancelled(panel_, &Ui::InputPanelMain::draftVersionCancelled);
    QSignalSpy editCancel(panel_, &Ui::InputPanelMain::editCancelClicked);
    QSignalSpy messageClicked(panel_, &Ui::InputPanelMain::editedMessageClicked);

    panel_->showDraftVersion(nullptr);
    EXPECT_EQ(panel_->height(), panel_->draftBar()->height() + 44);
    Q_EMIT panel_->draftBar()->accept();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(panel_->currentTopWidget(), panel_->emptyTopWidget());
    panel_->showDraftVersion(nullptr);
    Q_EMIT panel_->draftBar()->cancel();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(panel_->isDraftVersionVisible());

    panel_->showEdit(nullptr, 0);
    Q_EMIT panel_->editBar()->cancelClicked();
    Q_EMIT panel_->editBar()->messageClicked();
    EXPECT_EQ(editCancel.count(), 1);
    EXPECT_EQ(messageClicked.count(), 1);
}

TEST_F(PanelMainTest, attachPopupOpensClosesAndForwardsTheChoice)
{
    makePanel(allFeatures);
    auto button = panel_->getAttachButton();

    Q_EMIT button->clickedWithButton(Ui::ClickType::byKeyboard);
    auto popup = panel_->attachPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isOpenedByKeyboard());
    EXPECT_EQ(popup->selectedItem(), 0);
    EXPECT_TRUE(button->isActive());
    EXPECT_TRUE(edit()->hasFocus());

    // a second click closes it
    Q_EMIT button->clickedWithButton(Ui::ClickType::byMouse);
    EXPECT_FALSE(popup->isVisible());

    // typing closes it
    Q_EMIT button->clickedWithButton(Ui::ClickType::byMouse);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popup->isOpenedByKeyboard());
    QTest::keyClick(edit(), Qt::Key_A);
    EXPECT_FALSE(popup->isVisible());

    gui_testing::LogCapture log;
    QSignalSpy media(panel_, &Ui::InputPanelMain::attachMedia);
    Q_EMIT popup->itemClicked(Ui::AttachMediaType::file);
    ASSERT_EQ(media.count(), 1);
    EXPECT_EQ(media.at(0).at(0).value<Ui::AttachMediaType>(), Ui::AttachMediaType::file);
    EXPECT_TRUE(log.contains("about to attach media type 1"));
}

TEST_F(PanelMainTest, emojiButtonGivesTheEditFocusAndTellsWhereTheClickCameFrom)
{
    makePanel(allFeatures);
    QSignalSpy clicked(panel_, &Ui::InputPanelMain::emojiButtonClicked);
    panel_->focusEmojiButton();
    ASSERT_TRUE(panel_->emojiButton()->hasFocus());
    panel_->emojiButton()->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked.at(0).at(0).toBool());
    EXPECT_TRUE(edit()->hasFocus());
    panel_->emojiButton()->click();
    EXPECT_FALSE(clicked.at(1).at(0).toBool());
}

TEST_F(PanelMainTest, pressInTheStripBelowTheTextPutsTheCursorOnTheLastVisibleLine)
{
    makePanel(allFeatures);
    setText("first\nsecond");
    auto strip = panel_->clickableStrip();
    QCursor::setPos(strip->mapToGlobal(QPoint(strip->width() / 2, strip->height() - 1)));
    Q_EMIT strip->pressed();
    Q_EMIT strip->released();
    const int lastLineStart = edit()->getPlainText().indexOf("second");
    EXPECT_EQ(edit()->textCursor().position(), lastLineStart);
}

TEST_F(PanelMainTest, styleModeRecoloursTheEmojiButton)
{
    makePanel(allFeatures);
    panel_->setStyleMode(Ui::InputStyleMode::CustomBg);
    EXPECT_EQ(panel_->getAttachButton()->getStyleMode(), Ui::InputStyleMode::CustomBg);
    panel_->showEdit(nullptr, 0);
    EXPECT_EQ(panel_->editBar()->getStyleMode(), Ui::InputStyleMode::CustomBg);
}

TEST_F(PanelMainTest, aMainWindowAtItsMinimumHeightLimitsTheText)
{
    auto mainWindow = std::make_unique<Ui::MainWindow>(nullptr, false, false);
    mainWindow->resize(900, mainWindow->minimumHeight());
    ASSERT_LE(mainWindow->height() - mainWindow->getTitleHeight(), mainWindow->minimumHeight());
    makePanel(allFeatures);

    EXPECT_EQ(panel_->maxTextHeight(), 156 - (8 + 8)) << "the empty top counts as a top widget";
    panel_->showEdit(nullptr, 0);
    EXPECT_EQ(panel_->maxTextHeight(), 156 - (panel_->editBar()->height() + 8));

    // a top this tall leaves less than one line, and the maximum still wins
    QWidget tall(panel_->topHost());
    tall.setFixedHeight(130);
    panel_->setTopWidget(&tall);
    EXPECT_EQ(panel_->maxTextHeight(), 156 - 138);
    setText("a\nb");
    EXPECT_EQ(panel_->currentTextHeight(), 18);
    EXPECT_EQ(edit()->height(), 18);
    EXPECT_EQ(panel_->textViewport()->height(), 18);

    mainWindow->resize(900, mainWindow->minimumHeight() + 400);
    EXPECT_EQ(panel_->maxTextHeight(), 244);
    panel_->setTopWidget(panel_->emptyTopWidget());
}

TEST_F(PanelMainTest, stickerMetadataIsAskedForOncePerCacheInTheSizeOfTheScale)
{
    const std::pair<double, const char*> cases[] = {{1.0, "small"}, {1.25, "small"}, {1.5, "medium"}, {2.0, "large"}};
    for (const auto& [scale, size] : cases)
    {
        SCOPED_TRACE(size);
        Utils::setScaleCoefficient(scale);
        core_->clear_received();
        Ui::Stickers::Cache cache;
        cache.requestMeta();
        cache.requestMeta();
        ASSERT_TRUE(testing_support::wait_until([this] { return !core_->received("stickers/meta/get").empty(); }));
        const auto posted = core_->received("stickers/meta/get");
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted.front().collection.value("size").toString(), size);
    }
    Utils::setScaleCoefficient(1);
}

TEST_F(PanelMainTest, theChatInputHostsThePanelWithAVoiceButton)
{
    auto input =
        new Ui::InputWidget(QStringLiteral("friend@example.org"), false, window(), allFeatures, nullptr, Ui::InputWidgetMode::Chat);
    input->setGeometry(0, 0, 480, 60);
    auto panel = input->showMainPanel(allFeatures, int(Ui::InputWidgetMode::Chat));
    EXPECT_EQ(input->showMainPanel(allFeatures, int(Ui::InputWidgetMode::Chat)), panel) << "built once";
    showActive();
    auto submit = input->submitButton();
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->getState(), Ui::SubmitButton::State::Ptt);
    EXPECT_EQ(submit->size(), QSize(32, 32));
    EXPECT_TRUE(submit->circleHover());
    EXPECT_EQ(automationName(panel), "AS ChatInput panelMain");
    EXPECT_EQ(input->height(), 52);
    EXPECT_EQ(submit->geometry().right(), input->width() - 12 - 1);

    EXPECT_TRUE(input->isInputEmpty());
    panel->getTextEdit()->textCursor().insertText(QStringLiteral("  "));
    EXPECT_TRUE(input->isInputEmpty());
    panel->getTextEdit()->textCursor().insertText(QStringLiteral("hi"));
    EXPECT_FALSE(input->isInputEmpty());
}
