#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QPixmap>
#include <QTimer>

#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/MessageStateWidget.h"
#include "gui/my_info.h"
#include "gui/tests/log_capture.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/features.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace message_state_test_detail
{
    const QString me = QStringLiteral("me@example.org");
    const QString peer = QStringLiteral("ann@example.org");
    const QString group = QStringLiteral("42@chat.example.org");

    // A chat whose last message is our own and already on the server.
    Data::DlgState outgoingState(const QString& _aimId)
    {
        Data::DlgState s;
        s.aimId = _aimId;
        s.outgoing = true;
        s.lastMsgId = 100;
        s.lastMessage = std::make_shared<Data::MessageBuddy>();
        s.lastMessage->id = 100;
        s.lastMessage->outgoing = true;
        return s;
    }

    class MessageStateTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 0);
            Ui::getMyInfo()->setAimId(me);
            Logic::ContactListModel::Kind chat;
            chat.isChat = true;
            Logic::GetContactListModel()->setKind(group, chat);
        }
        void TearDown() override
        {
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 0);
            Ui::resetMyInfo();
            Logic::ResetContactListModel();
        }

        // Paints the widget once and returns what it drew, left to right.
        static std::string paint(Ui::MessageStateWidget& _w)
        {
            if (_w.width() > 0)
            {
                QPixmap target(_w.size());
                target.fill(Qt::transparent);
                _w.render(&target);
            }
            return _w.paintedMarks().join(QStringLiteral(", ")).toStdString();
        }
    };

    TEST_F(MessageStateTest, marksAndWidthByState)
    {
        struct Case
        {
            const char* name;
            bool archive;
            int view;
            std::function<Data::DlgState()> state;
            bool showHeads;
            QStringList marks;
            int width;
        };
        const auto unread = [](int64_t _count)
        {
            return [_count]
            {
                Data::DlgState s;
                s.aimId = peer;
                s.unreadCount = _count;
                return s;
            };
        };
        const Case cases[] = {
            {"unread with attention",
             false,
             0,
             []
             {
                 Data::DlgState s;
                 s.aimId = peer;
                 s.unreadCount = 5;
                 s.attention = true;
                 return s;
             },
             false,
             {QStringLiteral("5")},
             20},
            {"unread with attention, archive form",
             true,
             0,
             []
             {
                 Data::DlgState s;
                 s.aimId = peer;
                 s.unreadCount = 5;
                 s.attention = true;
                 return s;
             },
             false,
             {QStringLiteral(":/unread_mark_icon")},
             20},
            {"compact draft, attention and mentions",
             false,
             2,
             []
             {
                 Data::DlgState s;
                 s.aimId = peer;
                 s.attention = true;
                 s.unreadMentionsCount = 2;
                 s.draft.message.setText(QStringLiteral("later"));
                 return s;
             },
             false,
             {QStringLiteral(":/pencil_icon"), QStringLiteral(":/unread_mark_icon"), QStringLiteral(":/mention_icon_with_bg")},
             16 + 4 + 20 + 4 + 20},
            {"999", false, 0, unread(999), false, {QStringLiteral("999")}, 32},
            {"1000", false, 0, unread(1000), false, {QStringLiteral("1k")}, 28},
            {"9999", false, 0, unread(9999), false, {QStringLiteral("9k")}, 28},
            {"10000", false, 0, unread(10000), false, {QStringLiteral("9k+")}, 32},
            {"group read by five",
             false,
             0,
             []
             {
                 auto s = outgoingState(group);
                 for (int i = 1; i <= 5; ++i)
                     s.heads.emplace_back(QStringLiteral("u%1@example.org").arg(i), QStringLiteral("User %1").arg(i));
                 return s;
             },
             true,
             {QStringLiteral("avatar:u1@example.org"), QStringLiteral("avatar:u2@example.org"), QStringLiteral("avatar:u3@example.org")},
             40},
            {"one-to-one read by the peer",
             false,
             0,
             []
             {
                 auto s = outgoingState(peer);
                 s.theirsLastRead = 100;
                 s.theirsLastDelivered = 100;
                 return s;
             },
             false,
             {QStringLiteral("avatar:") + peer},
             14},
            {"favourites read shows delivery",
             false,
             0,
             []
             {
                 auto s = outgoingState(me);
                 s.theirsLastRead = 100;
                 s.theirsLastDelivered = 100;
                 return s;
             },
             false,
             {QStringLiteral(":/delivery/delivered")},
             16},
            {"no server id yet",
             false,
             0,
             []
             {
                 auto s = outgoingState(peer);
                 s.hasLastMsgId = false;
                 return s;
             },
             false,
             {QStringLiteral(":/delivery/sending")},
             16},
            {"one-to-one not yet delivered",
             false,
             0,
             []
             {
                 auto s = outgoingState(peer);
                 s.theirsLastDelivered = 99;
                 return s;
             },
             false,
             {QStringLiteral(":/delivery/sent")},
             16},
            {"group not yet delivered",
             false,
             0,
             []
             {
                 auto s = outgoingState(group);
                 s.theirsLastDelivered = -1;
                 return s;
             },
             false,
             {QStringLiteral(":/delivery/delivered")},
             16},
            {"incoming last message",
             false,
             0,
             []
             {
                 auto s = outgoingState(peer);
                 s.outgoing = false;
                 s.lastMessage->outgoing = false;
                 s.theirsLastRead = 100;
                 return s;
             },
             false,
             {},
             14},
        };

        ASSERT_TRUE(Utils::isDraftEnabled());
        for (const auto& c : cases)
        {
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), c.view);
            Ui::MessageStateWidget w(nullptr, c.archive);
            w.setShowHeads(c.showHeads);
            w.setDlgState(c.state());
            EXPECT_EQ(w.width(), c.width) << c.name;
            EXPECT_EQ(paint(w), c.marks.join(QStringLiteral(", ")).toStdString()) << c.name;
            EXPECT_EQ(w.hasContent(), !c.marks.isEmpty()) << c.name;
        }
    }

    TEST_F(MessageStateTest, ignoreMarkFollowsTheCounter)
    {
        Ui::MessageStateWidget w(nullptr, false);
        w.setShowIgnoreMark(true);
        Data::DlgState s;
        s.aimId = peer;
        s.unreadCount = 3;
        s.unreadMentionsCount = 1;
        w.setDlgState(s);
        EXPECT_EQ(w.width(), 20 + 4 + 20);
        // the mention mark gives way to the ignore mark
        EXPECT_EQ(paint(w), "3, :/ignore_icon");
        EXPECT_EQ(w.ignoreMarkRect(), QRect(24, 0, 20, 20));
        EXPECT_TRUE(w.draftMarkRect().isNull());
    }

    TEST_F(MessageStateTest, draftOutsideCompactHidesTheStatus)
    {
        auto s = outgoingState(peer);
        s.draft.message.setText(QStringLiteral("later"));
        Ui::MessageStateWidget w(nullptr, false);
        w.setDlgState(s);
        EXPECT_EQ(w.lastStatus(), 2);
        EXPECT_FALSE(w.hasContent()) << "the row shows the draft text instead";

        Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), 2);
        w.setDlgState(s);
        EXPECT_TRUE(w.hasContent());
        EXPECT_EQ(w.draftMarkRect(), QRect(0, 0, 20, 20));
        EXPECT_EQ(paint(w), ":/pencil_icon") << "no status beside the pencil";
    }

    TEST_F(MessageStateTest, counterLogLineOncePerSecond)
    {
        const QString line = QStringLiteral("Draw Unread Counter for chat %1 unread count 7").arg(peer);
        Ui::MessageStateWidget w(nullptr, false);
        Data::DlgState s;
        s.aimId = peer;
        s.unreadCount = 7;
        w.setDlgState(s);

        gui_testing::LogCapture log;
        paint(w);
        paint(w);
        EXPECT_EQ(log.count(line), 1);

        auto timer = w.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 1000);
        EXPECT_TRUE(timer->isSingleShot());
        QMetaObject::invokeMethod(timer, "timeout");
        paint(w);
        EXPECT_EQ(log.count(line), 2);
    }

    TEST(MarkIcons, renderAtTheirSizes)
    {
        EXPECT_EQ(Ui::getUnreadMarkPixmap(false).actualPixmap().size(), QSize(20, 20));
        EXPECT_EQ(Ui::getMentionMarkPixmap(true).actualPixmap().size(), QSize(20, 20));
        EXPECT_EQ(Ui::getMentionMarkPixmap(false, QSize(20, 20), true).actualPixmap().size(), QSize(20, 20));
        EXPECT_EQ(Ui::getDraftPencilPixmap(false).actualPixmap().size(), QSize(16, 16));
        EXPECT_EQ(Ui::getIgnoreMarkPixmap(true).actualPixmap().size(), QSize(20, 20));
    }

    TEST(MediaTypeIcons, tableOfTypes)
    {
        const QString video = QStringLiteral(":/message_type_video_icon");
        const QString photo = QStringLiteral(":/message_type_photo_icon");
        const QString expected[] = {QString(),
                                    QStringLiteral(":/message_type_sticker_icon"),
                                    video,
                                    photo,
                                    video,
                                    QStringLiteral(":/message_type_audio_icon"),
                                    QStringLiteral(":/message_type_phone_icon"),
                                    QStringLiteral(":/message_type_file_icon"),
                                    QStringLiteral(":/message_type_contact_icon"),
                                    QStringLiteral(":/message_type_geo_icon"),
                                    QStringLiteral(":/message_type_poll_icon"),
                                    video,
                                    photo,
                                    video,
                                    QStringLiteral(":/message_type_task_icon"),
                                    QString()};
        for (int type = 0; type < 16; ++type)
        {
            EXPECT_EQ(Ui::getMediaTypeIconPath(type), expected[type]) << type;
            const auto pixmap = Ui::getMediaTypePixmap(type, type % 2 == 0).actualPixmap();
            if (expected[type].isEmpty())
                EXPECT_TRUE(pixmap.isNull()) << type;
            else
                EXPECT_EQ(pixmap.size(), QSize(16, 16)) << type;
        }
        EXPECT_TRUE(Ui::getMediaTypePixmap(-1, false).actualPixmap().isNull());
    }

    TEST(MediaTypeWidget, typeZeroHidesButKeepsTheIcon)
    {
        Ui::MediaTypeWidget w(nullptr);
        EXPECT_EQ(w.size(), QSize(20, 20));
        EXPECT_FALSE(w.hasMediaType());
        w.setMediaType(3);
        EXPECT_TRUE(w.hasMediaType());
        const auto photo = w.currentPixmap();
        ASSERT_FALSE(photo.isNull());
        w.setSelected(true);
        EXPECT_NE(w.currentPixmap().cacheKey(), photo.cacheKey()) << "the selected icon is another picture";
        w.setSelected(false);

        w.setMediaType(0);
        EXPECT_FALSE(w.hasMediaType());
        EXPECT_EQ(w.currentPixmap().toImage(), photo.toImage());
    }
} // namespace message_state_test_detail
