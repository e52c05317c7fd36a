#include <gtest/gtest.h>

#include <memory>

#include <QDateTime>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTimer>

#include "gui/cache/FriendlyContainer.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/controls/tooltip/Tooltip.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/LocalPIN.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/MessageStateWidget.h"
#include "gui/main_window/contact_list/RecentItemWidget.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/TimeWidget.h"
#include "gui/my_info.h"
#include "gui/remote_config.h"
#include "gui/types/dlg_state.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace recent_item_test_detail
{
    const QString me = QStringLiteral("me@example.org");
    const QString ann = QStringLiteral("ann@example.org");
    const QString bob = QStringLiteral("bob@example.org");
    const QString group = QStringLiteral("42@chat.example.org");
    constexpr int rowWidth = 320;

    Data::DlgState chatState(const QString& _aimId, const QString& _text)
    {
        Data::DlgState s;
        s.aimId = _aimId;
        s.lastMsgId = 10;
        s.time = int32_t(QDateTime::currentDateTime().toSecsSinceEpoch());
        s.lastMessage = std::make_shared<Data::MessageBuddy>();
        s.lastMessage->id = 10;
        s.lastMessage->setText(_text);
        return s;
    }

    Data::DlgState groupState(const QString& _sender, const QString& _text, int _mediaType = 0)
    {
        auto s = chatState(group, _text);
        s.senderAimId = _sender;
        s.previewKind = _mediaType;
        return s;
    }

    Logic::TypingFires typer(const QString& _id, const QString& _name)
    {
        Logic::TypingFires t;
        t.aimId = group;
        t.chatterAimId = _id;
        t.chatterName = _name;
        return t;
    }

    QString source(const Ui::TextWidget* _w)
    {
        return _w->getSourceText().string();
    }

    class RecentItemTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setView(0);
            Ui::getMyInfo()->setAimId(me);
            Logic::ContactListModel::Kind chat;
            chat.isChat = true;
            Logic::GetContactListModel()->setKind(group, chat);
            Logic::GetFriendlyContainer()->updateFriendly(ann, QStringLiteral("Ann Lee"));
            Logic::GetFriendlyContainer()->updateFriendly(bob, QStringLiteral("Bob Stone"));
            Logic::GetFriendlyContainer()->updateFriendly(group, QStringLiteral("Team"));
            Logic::updateRemoteConfigText(R"({"draft_enabled":true,"long_path_tooltip_enabled":true,"pin-chats-enabled":true})");
        }
        void TearDown() override
        {
            setView(0);
            Logic::updateRemoteConfigText("{}");
            Logic::RecentsModel::setPinsSeam({});
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            if (auto pin = Ui::LocalPIN::instance())
                pin->setLocked(false);
        }

        static void setView(int _mode) { Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), _mode); }

        static void fill(Ui::RecentItemWidget& _w, const Data::DlgState& _state, int _rowState = 0)
        {
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, rowWidth, 72);
            _w.updateFromState(_state, option, Ui::RecentRowParams(), _rowState);
        }

        static QPoint mapped(const QWidget* _child, const Ui::RecentItemWidget& _row) { return _child->mapTo(&_row, QPoint(0, 0)); }
    };

    TEST_F(RecentItemTest, densities)
    {
        struct Case
        {
            int view;
            int height;
            int left;
            bool timeShown;
            bool marksInRow;
        };
        const Case cases[] = {{0, 72, 70, true, false}, {1, 60, 60, true, false}, {2, 48, 52, false, true}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.view);
            setView(c.view);
            Ui::RecentItemWidget w(false, false);
            auto s = chatState(ann, QStringLiteral("hello"));
            s.unreadCount = 3;
            fill(w, s);
            EXPECT_EQ(w.height(), c.height);
            EXPECT_EQ(w.width(), rowWidth);
            EXPECT_EQ(w.contentsMargins().left(), c.left);
            EXPECT_EQ(w.nameWidget()->unit().getFont().pixelSize(), Fonts::appFontScaled(16).pixelSize());
            EXPECT_EQ(source(w.nameWidget()), QStringLiteral("Ann Lee"));
            EXPECT_EQ(w.timeAndPinWidget()->isVisibleTo(&w), c.timeShown);
            EXPECT_EQ(w.stateWidget()->parentWidget() == &w, c.marksInRow);
            EXPECT_TRUE(w.stateWidget()->isVisibleTo(&w));
            EXPECT_EQ(w.textBlock()->isVisibleTo(&w), c.view != 2);
            if (c.marksInRow)
            {
                // beside the name, right of it, on the same line
                const QRect name(mapped(w.nameWidget(), w), w.nameWidget()->size());
                const QRect marks(mapped(w.stateWidget(), w), w.stateWidget()->size());
                EXPECT_GE(marks.left(), name.right());
                EXPECT_LT(marks.top(), name.bottom());
                EXPECT_GT(marks.bottom(), name.top());
            }
        }
    }

    TEST_F(RecentItemTest, aChangeOfDensityRelaysLiveRows)
    {
        Ui::RecentItemWidget w(false, false);
        fill(w, chatState(ann, QStringLiteral("hello")));
        ASSERT_EQ(w.height(), 72);
        setView(2);
        EXPECT_EQ(w.height(), 48);
        EXPECT_EQ(w.contentsMargins().left(), 52);
        EXPECT_FALSE(w.textBlock()->isVisibleTo(&w));
        setView(1);
        EXPECT_EQ(w.height(), 60);
        EXPECT_EQ(w.contentsMargins().left(), 60);
    }

    TEST_F(RecentItemTest, senderAndMessageTexts)
    {
        struct Case
        {
            const char* name;
            int view;
            Data::DlgState state;
            QString sender;
            bool senderShown;
            QString message;
            bool messageShown;
        };
        auto own = groupState(me, QStringLiteral("sent it"));
        own.outgoing = true;
        own.lastMessage->outgoing = true;
        auto event = groupState(ann, QStringLiteral("Ann joined"));
        event.lastMessage->type = Data::MessageContentType::chatEvent;
        auto oneTyper = groupState(ann, QStringLiteral("hello"));
        oneTyper.typings = {typer(ann, QStringLiteral("Ann Lee"))};
        auto twoTypers = oneTyper;
        twoTypers.typings.push_back(typer(bob, QStringLiteral("Bob Stone")));
        const Case cases[] = {
            {"extended, no media: one text", 0, groupState(ann, QStringLiteral("hello there")), QStringLiteral("Ann: "), false,
             QStringLiteral("Ann: hello there"), true},
            {"extended, media: sender alone", 0, groupState(ann, QStringLiteral("Photo"), 3), QStringLiteral("Ann: "), true,
             QStringLiteral("Photo"), true},
            {"standard: sender on the line", 1, groupState(ann, QStringLiteral("hello")), QStringLiteral("Ann: "), true,
             QStringLiteral("hello"), true},
            {"own message", 1, own, QStringLiteral("Me: "), true, QStringLiteral("sent it"), true},
            {"chat event", 1, event, QString(), false, QStringLiteral("Ann joined"), true},
            {"one typer", 0, oneTyper, QStringLiteral("Ann: "), false, QStringLiteral("Ann is typing..."), true},
            {"two typers", 0, twoTypers, QStringLiteral("Ann: "), false, QStringLiteral("Ann, Bob are typing..."), true},
            {"one-to-one chat", 0, chatState(ann, QStringLiteral("hi")), QString(), false, QStringLiteral("hi"), true},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            setView(c.view);
            Ui::RecentItemWidget w(false, false);
            fill(w, c.state);
            EXPECT_EQ(source(w.senderWidget()), c.sender);
            EXPECT_EQ(w.senderWidget()->isVisibleTo(&w), c.senderShown);
            EXPECT_EQ(source(w.messageWidget()), c.message);
            EXPECT_EQ(w.messageWidget()->isVisibleTo(&w), c.messageShown);
        }
    }

    TEST_F(RecentItemTest, extendedLayout)
    {
        Ui::RecentItemWidget w(false, false);
        fill(w, groupState(ann, QStringLiteral("a long message that goes on and on so that it needs both of the row's lines to show")));
        // the sender flows into the message's two lines
        EXPECT_GE(w.messageWidget()->height(), 40);
        EXPECT_LE(w.messageWidget()->mapTo(&w, QPoint(0, w.messageWidget()->height())).y(), w.height());
        EXPECT_FALSE(w.mediaTypeWidget()->isVisibleTo(&w));

        fill(w, groupState(ann, QStringLiteral("Photo"), 3));
        EXPECT_TRUE(w.mediaTypeWidget()->isVisibleTo(&w));
        EXPECT_GE(w.messageWidget()->height(), 20);
        EXPECT_LT(w.messageWidget()->height(), 40);
        EXPECT_LE(w.messageWidget()->mapTo(&w, QPoint(0, w.messageWidget()->height())).y(), w.height());
        // the icon and the text stand below the sender
        EXPECT_GE(mapped(w.messageContainer(), w).y(), mapped(w.senderWidget(), w).y() + w.senderWidget()->height());
        EXPECT_GE(mapped(w.messageWidget(), w).x(), mapped(w.mediaTypeWidget(), w).x() + w.mediaTypeWidget()->width());
    }

    TEST_F(RecentItemTest, standardElidesALongSender)
    {
        setView(1);
        const QString longId = QStringLiteral("long@example.org");
        Logic::GetFriendlyContainer()->updateFriendly(
            longId, QStringLiteral("Bartholomew-Maximilian-Alexandrovich-Konstantinopolsky-Wolfeschlegelstein"));
        Ui::RecentItemWidget w(false, false);
        fill(w, groupState(longId, QStringLiteral("hidden message")));
        EXPECT_TRUE(w.isSenderElided());
        EXPECT_TRUE(source(w.senderWidget()).endsWith(QStringLiteral(": ")));
        EXPECT_TRUE(w.senderWidget()->isVisibleTo(&w));
        EXPECT_LE(w.senderWidget()->width(), w.textBlock()->width());
        EXPECT_FALSE(w.messageWidget()->isVisibleTo(&w));

        // a short one keeps its width and the message shares the line
        fill(w, groupState(ann, QStringLiteral("shown")));
        EXPECT_FALSE(w.isSenderElided());
        EXPECT_TRUE(w.messageWidget()->isVisibleTo(&w));
        EXPECT_EQ(mapped(w.messageContainer(), w).y(), mapped(w.senderWidget(), w).y());
        EXPECT_GE(mapped(w.messageContainer(), w).x(), mapped(w.senderWidget(), w).x() + w.senderWidget()->width());
    }

    TEST_F(RecentItemTest, draft)
    {
        auto s = groupState(ann, QStringLiteral("Photo"), 3);
        s.draft.message.setText(QStringLiteral("not sent yet"));
        s.draftText = QStringLiteral("not sent yet");
        Ui::RecentItemWidget w(false, false);
        fill(w, s);
        EXPECT_TRUE(w.dataFlags() & Ui::RecentItemBase::HasDraft);
        EXPECT_EQ(source(w.messageWidget()), QStringLiteral("Draft: not sent yet"));
        EXPECT_FALSE(w.mediaTypeWidget()->isVisibleTo(&w));
        EXPECT_FALSE(w.senderWidget()->isVisibleTo(&w));
        EXPECT_FALSE(w.timeAndPinWidget()->timeWidget()->isVisibleTo(&w));

        // in the compact row only the pencil tells of it
        setView(2);
        fill(w, s);
        EXPECT_TRUE(w.stateWidget()->isVisibleTo(&w));
        EXPECT_TRUE(w.stateWidget()->isDraftMarkShown());
    }

    TEST_F(RecentItemTest, dragTargetShowsOnlyQuickSend)
    {
        auto s = chatState(ann, QStringLiteral("hello"));
        s.unreadCount = 2;
        Ui::RecentItemWidget w(false, false);
        fill(w, s, Ui::RowDragTarget);
        EXPECT_FALSE(w.messageArea()->isVisibleTo(&w));
        EXPECT_FALSE(w.stateWidget()->isVisibleTo(&w));
        fill(w, s, 0);
        EXPECT_TRUE(w.messageArea()->isVisibleTo(&w));
        EXPECT_TRUE(w.stateWidget()->isVisibleTo(&w));
    }

    TEST_F(RecentItemTest, timeAndPin)
    {
        Logic::RecentsModel::setPinsSeam({ann});
        Ui::RecentItemWidget w(false, false);
        auto s = chatState(ann, QStringLiteral("hello"));
        s.time = 0;
        fill(w, s);
        // the pin comes from the chat list model
        EXPECT_TRUE(w.timeAndPinWidget()->isPinned());
        EXPECT_TRUE(w.timeAndPinWidget()->timeText().isEmpty());
        EXPECT_EQ(w.timeAndPinWidget()->width(), 20);

        s = chatState(bob, QStringLiteral("hello"));
        s.time = int32_t(QDateTime::currentDateTime().addDays(-1).toSecsSinceEpoch());
        fill(w, s);
        EXPECT_FALSE(w.timeAndPinWidget()->isPinned());
        EXPECT_EQ(w.timeAndPinWidget()->timeText(), QStringLiteral("yesterday"));
        // the name leaves room for the time
        EXPECT_LE(mapped(w.nameWidget(), w).x() + w.nameWidget()->width(), mapped(w.timeAndPinWidget(), w).x());
    }

    class RecentItemTooltipTest : public RecentItemTest
    {
    protected:
        void SetUp() override
        {
            RecentItemTest::SetUp();
            model_.setRowCount(2);
            model_.setColumnCount(1);
        }

        // A mouse move at _pos of the row at _row, handed over as the delegate does.
        static void hover(Ui::RecentItemWidget& _w, const QModelIndex& _index, const QPoint& _pos)
        {
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, rowWidth, _w.height());
            QMouseEvent move(QEvent::MouseMove, _pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            _w.processEvent(&move, _index, option, nullptr);
        }

        static QPoint centre(const QWidget* _child, const Ui::RecentItemWidget& _row)
        {
            return _child->mapTo(&_row, _child->rect().center());
        }

        QStandardItemModel model_;
    };

    TEST_F(RecentItemTooltipTest, elidedNameGivesTheFullName)
    {
        const QString longName = QStringLiteral("A group with a name far too long for any chat row to show whole");
        Logic::GetFriendlyContainer()->updateFriendly(group, longName);
        Ui::RecentItemWidget w(false, false);
        fill(w, groupState(ann, QStringLiteral("hi")));
        ASSERT_TRUE(w.nameWidget()->unit().isElided());

        hover(w, model_.index(0, 0), centre(w.nameWidget(), w));
        ASSERT_NE(w.tooltipTimer(), nullptr);
        EXPECT_TRUE(w.tooltipTimer()->isActive());
        EXPECT_EQ(w.tooltipTimer()->interval(), 400);
        EXPECT_EQ(w.tooltipText().string(), longName);

        // leaving the name cancels it; another row's pending tip is not shown for the old one
        hover(w, model_.index(0, 0), QPoint(2, 2));
        EXPECT_FALSE(w.tooltipTimer()->isActive());
        EXPECT_FALSE(w.tooltipIndex().isValid());

        hover(w, model_.index(0, 0), centre(w.nameWidget(), w));
        hover(w, model_.index(1, 0), centre(w.nameWidget(), w));
        EXPECT_EQ(w.tooltipIndex(), model_.index(1, 0));
        w.tooltipTimer()->setInterval(0);
        QMetaObject::invokeMethod(w.tooltipTimer(), "timeout", Qt::DirectConnection);
        EXPECT_EQ(Tooltip::text().string(), longName);

        // a name that fits gives none
        Logic::GetFriendlyContainer()->updateFriendly(group, QStringLiteral("Team"));
        fill(w, groupState(ann, QStringLiteral("hi")));
        hover(w, model_.index(0, 0), centre(w.nameWidget(), w));
        EXPECT_FALSE(w.tooltipIndex().isValid());
    }

    TEST_F(RecentItemTooltipTest, compactDraftPencil)
    {
        setView(2);
        auto s = chatState(ann, QStringLiteral("hello"));
        // an emoji across the cut: the tooltip keeps both of its halves or neither
        const QString draft = QString(51, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("tail");
        s.draft.message.setText(draft);
        s.draftText = draft;
        Ui::RecentItemWidget w(false, false);
        fill(w, s);
        ASSERT_TRUE(w.stateWidget()->isVisibleTo(&w));
        QRect pencil = w.stateWidget()->draftMarkRect();
        if (pencil.isNull())
            pencil = w.stateWidget()->rect();
        hover(w, model_.index(0, 0), w.stateWidget()->mapTo(&w, pencil.center()));
        ASSERT_NE(w.tooltipTimer(), nullptr);
        ASSERT_TRUE(w.tooltipTimer()->isActive());
        const auto text = w.tooltipText().string();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Draft\n\""))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("...\""))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0xD83D)) && !text.contains(QString::fromUtf8("\xF0\x9F\x98\x80")));
        QMetaObject::invokeMethod(w.tooltipTimer(), "timeout", Qt::DirectConnection);
        EXPECT_EQ(Tooltip::text().string(), text);
    }

    TEST_F(RecentItemTest, notificationForm)
    {
        Ui::RecentItemWidget w(true, false);
        EXPECT_EQ(w.height(), 100);
        EXPECT_EQ(w.contentsMargins().left(), 100);
        fill(w, groupState(ann, QStringLiteral("secret")));
        EXPECT_EQ(source(w.senderWidget()), QStringLiteral("Ann Lee"));
        EXPECT_EQ(source(w.messageWidget()), QStringLiteral("secret"));
        EXPECT_FALSE(w.stateWidget()->isVisibleTo(&w));

        Ui::LocalPIN::instance()->setLocked(true);
        fill(w, groupState(ann, QStringLiteral("secret")));
        EXPECT_TRUE(source(w.messageWidget()).isEmpty());
        EXPECT_EQ(source(w.senderWidget()), QStringLiteral("Ann Lee"));
        Ui::LocalPIN::instance()->setLocked(false);

        Logic::updateRemoteConfigText(R"({"force-hide-notification-all-data":true})");
        fill(w, groupState(ann, QStringLiteral("secret")));
        EXPECT_TRUE(source(w.senderWidget()).isEmpty());
        EXPECT_TRUE(source(w.messageWidget()).isEmpty());
        EXPECT_NE(source(w.nameWidget()), QStringLiteral("Team"));
    }

    TEST_F(RecentItemTest, archiveForm)
    {
        Ui::ArchiveItemWidget w;
        EXPECT_EQ(w.getAimId(), QStringLiteral("~archive~"));
        EXPECT_EQ(w.timeAndPinWidget(), nullptr);
        fill(w, groupState(ann, QString(400, QLatin1Char('y'))));
        EXPECT_FALSE(w.senderWidget()->isVisibleTo(&w));
        EXPECT_TRUE(w.messageWidget()->isVisibleTo(&w));
        EXPECT_TRUE(source(w.messageWidget()).endsWith(QStringLiteral("...")));
    }
} // namespace recent_item_test_detail
