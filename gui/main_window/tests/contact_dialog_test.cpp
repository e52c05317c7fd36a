#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>

#include "common.shared/utils/testing.h"
#include "gui/main_window/ContactDialog.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/history_control/HistoryControl.h"
#include "gui/main_window/history_control/HistoryControlPage.h"
#include "gui/utils/InterConnector.h"
#include "tests/gui_support/gui_test_support.h"

namespace contact_dialog_detail_test
{
    using Ui::PageKey;

    QString automationName(const QObject* _object)
    {
        return _object->property("automationName").toString();
    }

    // The dialog's reaction to its history control's top-widget signals, as the control emits them.
    struct TopWidgetStep
    {
        enum
        {
            Set,
            Remove,
            Hide
        } op;
        PageKey key;
        int widget = -1; // index of the test's widgets, -1 for none
        bool isHistoryPage = false;
        bool isCurrent = false;
    };

    // The dialog's history control makes the chat list's models; they go with each test.
    class ContactDialogTest : public ::testing::Test
    {
    protected:
        void TearDown() override
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
        }
    };

    struct TopWidgetCase
    {
        const char* name;
        std::vector<TopWidgetStep> steps;
        bool stackExists;
        bool stackVisible;
        int current; // index of the widget the stack shows, -1 for none
        int stackCount;
        QStringList closed; // dialogClosed emitted, "id:isCurrent"
    };

    TEST_F(ContactDialogTest, topWidgets)
    {
        const PageKey a("a@example.org", false, PageKey::History);
        const PageKey b("b@example.org", false, PageKey::History);
        const PageKey gallery("a@example.org", false, PageKey::Gallery);
        const std::vector<TopWidgetCase> cases = {
            {"a second widget for a key shows the first again",
             {{TopWidgetStep::Set, a, 0}, {TopWidgetStep::Set, b, 1}, {TopWidgetStep::Set, a, 2}},
             true,
             true,
             0,
             2,
             {}},
            {"a null widget is ignored", {{TopWidgetStep::Set, a, -1}}, false, false, -1, 0, {}},
            {"removing before any widget does nothing at all", {{TopWidgetStep::Remove, a, -1, true, true}}, false, false, -1, 0, {}},
            {"hiding before the stack exists does nothing", {{TopWidgetStep::Hide, a}}, false, false, -1, 0, {}},
            {"removing the only widget hides the stack and reports the chat closed",
             {{TopWidgetStep::Set, a, 0}, {TopWidgetStep::Remove, a, -1, true, true}},
             true,
             false,
             -1,
             0,
             {"a@example.org:1"}},
            {"a key without an entry still hides an empty stack and reports",
             {{TopWidgetStep::Set, a, 0}, {TopWidgetStep::Remove, a, -1, false, false}, {TopWidgetStep::Remove, b, -1, true, false}},
             true,
             false,
             -1,
             0,
             {"b@example.org:0"}},
            {"a gallery page going away is not a chat closed",
             {{TopWidgetStep::Set, gallery, 0}, {TopWidgetStep::Remove, gallery, -1, false, true}},
             true,
             false,
             -1,
             0,
             {}},
            {"another widget left keeps the stack shown",
             {{TopWidgetStep::Set, a, 0}, {TopWidgetStep::Set, b, 1}, {TopWidgetStep::Remove, b, -1, true, true}},
             true,
             true,
             0,
             1,
             {"b@example.org:1"}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            Ui::ContactDialog dialog;
            dialog.resize(800, 600);
            dialog.show();
            std::vector<QPointer<QLabel>> widgets;
            for (int i = 0; i < 3; ++i)
                widgets.emplace_back(new QLabel(QString::number(i)));
            QStringList closed;
            QObject::connect(&Utils::InterConnector::instance(), &Utils::InterConnector::dialogClosed, &dialog,
                             [&closed](const QString& _aimId, bool _current)
                             { closed.push_back(_aimId + ':' + QString::number(_current)); });
            auto control = dialog.historyControl();
            for (const auto& s : c.steps)
            {
                if (s.op == TopWidgetStep::Set)
                    Q_EMIT control->setTopWidget(s.key, s.widget < 0 ? nullptr : widgets[s.widget].data());
                else if (s.op == TopWidgetStep::Remove)
                    Q_EMIT control->removeTopWidget(s.key, s.isHistoryPage, s.isCurrent);
                else
                    dialog.hideTopWidget();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto stack = dialog.topWidgetStack();
            ASSERT_EQ(stack != nullptr, c.stackExists);
            EXPECT_EQ(closed, c.closed);
            if (stack)
            {
                EXPECT_EQ(stack->isVisible(), c.stackVisible);
                EXPECT_EQ(stack->count(), c.stackCount);
                EXPECT_EQ(stack->currentWidget(), c.current < 0 ? nullptr : widgets[c.current].data());
                EXPECT_EQ(stack->height(), 56);
                EXPECT_EQ(automationName(stack), "AS Dialog topWidget");
                for (int i = 0; i < stack->count(); ++i)
                    EXPECT_EQ(automationName(stack->widget(i)), "AS Dialog widget");
            }
            // a widget never added stays the caller's
            for (auto& w : widgets)
            {
                if (w && !w->parent())
                    delete w.data();
            }
        }
    }

    TEST_F(ContactDialogTest, forwardsToTheHistoryControl)
    {
        Ui::ContactDialog dialog;
        EXPECT_EQ(automationName(dialog.historyControl()), "AS Dialog historyControlWidget");
        EXPECT_EQ(dialog.getFrameCountMode(), 0);
        dialog.setFrameCountMode(2);
        EXPECT_EQ(dialog.getFrameCountMode(), 2);

        dialog.onContactSelected("someone@example.org", 42, {"word"});
        EXPECT_EQ(dialog.currentContactKey(), Utils::ContactKey("someone@example.org"));
        EXPECT_EQ(dialog.shownName(), "someone@example.org") << "an unknown chat is named by its id";
        EXPECT_EQ(dialog.lastSelection().messageId, 42);
        auto page = qobject_cast<Ui::HistoryControlPage*>(dialog.historyControl()->currentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->messageHighlights(), Ui::highlightsV{"word"});
        ASSERT_NE(dialog.topWidgetStack(), nullptr);
        EXPECT_EQ(dialog.topWidgetStack()->currentWidget(), page->getTopWidget()) << "the chat's header stands above it";

        QSignalSpy ptt(&Utils::InterConnector::instance(), &Utils::InterConnector::stopPttRecord);
        page->clearCallsForTests();
        dialog.notifyUIActive(false);
        EXPECT_EQ(ptt.count(), 0);
        dialog.notifyApplicationWindowActive(true);
        EXPECT_EQ(ptt.count(), 0);
        dialog.notifyApplicationWindowActive(false);
        EXPECT_EQ(ptt.count(), 1);
        EXPECT_EQ(page->callsForTests(), (QStringList{"uiInactive", "updateItemsVisibility", "suspendVisibleItems"}));

        dialog.setGoBackVisible(true);
        EXPECT_TRUE(page->isPrevChatButtonVisible());
        EXPECT_TRUE(dialog.threadOriginChat("~threads~", "thread@example.org").isEmpty()) << "no feed page";
    }
} // namespace contact_dialog_detail_test
