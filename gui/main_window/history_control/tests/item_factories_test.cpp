#include <QJsonObject>
#include <QSignalSpy>

#include "core/coll_helper.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/ChatEventItem.h"
#include "gui/main_window/history_control/DateInserter.h"
#include "gui/main_window/history_control/FileSharingInfo.h"
#include "gui/main_window/history_control/MessagePreview.h"
#include "gui/main_window/history_control/ServiceMessageItem.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/main_window/history_control/VoipEventItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/history/History.h"
#include "gui/main_window/history_control/history/ItemFactories.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "tests/gui_support/collection_json.h"

namespace item_factories_test_detail
{
    using Kind = Data::MessageContentType;

    const QString peer = QStringLiteral("peer@uin");
    const QString group = QStringLiteral("group@chat.hollis");
    const QString channel = QStringLiteral("news@chat.hollis");

    ::HistoryControl::VoipEventInfoSptr call(int _type, bool _incoming, int _duration = -1)
    {
        QJsonObject json{{"type", _type}, {"sender_aimid", peer}, {"is_incoming", _incoming}};
        if (_duration >= 0)
            json.insert(QStringLiteral("duration_sec"), _duration);
        const core::coll_helper coll(testing_support::collection_from_json(json), true);
        return ::HistoryControl::VoipEventInfo::make(coll, 1000);
    }

    ::HistoryControl::FileSharingInfoSptr file(const QString& _fileId)
    {
        const core::coll_helper coll(
            testing_support::collection_from_json(QJsonObject{{"uri", QString(QStringLiteral("https://files.example/get/") + _fileId)}}),
            true);
        return std::make_shared<::HistoryControl::FileSharingInfo>(coll);
    }

    Data::MessageBuddy text(const QString& _chat, const QString& _text, int64_t _id = 10)
    {
        Data::MessageBuddy m;
        m.aimId = _chat;
        m.id = _id;
        m.prev = _id - 1;
        m.setTime(1000);
        m.setDate(QDate(2026, 12, 18));
        m.setType(Kind::base);
        m.setText(_text);
        return m;
    }

    class ItemFactoriesTest : public history_testing::HistoryTest
    {
    protected:
        void SetUp() override
        {
            history_testing::HistoryTest::SetUp();
            Ui::ServiceMessageItem::setClock([] { return QDate(2026, 12, 18); });
        }

        void TearDown() override
        {
            Ui::ServiceMessageItem::setClock({});
            history_testing::HistoryTest::TearDown();
        }

        QWidget parent_;
    };

    TEST_F(ItemFactoriesTest, RecordsGiveTheirRows)
    {
        Logic::GetFriendlyContainer()->updateFriendly(QStringLiteral("ann@uin"), QStringLiteral("Ann Lee"));
        Logic::GetFriendlyContainer()->updateFriendly(channel, QStringLiteral("Daily News"));
        Logic::ContactListModel::Kind channelKind;
        channelKind.isChat = true;
        channelKind.isChannel = true;
        Logic::GetContactListModel()->setKind(channel, channelKind);

        enum class Row
        {
            None,
            Service,
            ChatEvent,
            Complex,
            Call,
        };
        struct Case
        {
            const char* name;
            Data::MessageBuddy record;
            Row row;
            QString senderName;
        };

        auto deleted = text(peer, QStringLiteral("gone"));
        deleted.setDeleted(true);
        auto noIds = text(peer, QStringLiteral("nowhere"));
        noIds.id = -1;
        auto pendingOnly = text(peer, QStringLiteral("on its way"));
        pendingOnly.id = -1;
        pendingOnly.internalId = QStringLiteral("abc-1");
        auto date = text(peer, QString());
        date.setType(Kind::serviceItem);
        date.setDate(QDate(2026, 12, 17));
        auto event = text(group, QString());
        event.setType(Kind::chatEvent);
        event.setChatEvent(std::make_shared<::HistoryControl::ChatEventInfo>());
        auto hiddenCall = text(peer, QString());
        hiddenCall.setVoipEvent(call(4, true));
        auto shownCall = text(peer, QString());
        shownCall.setVoipEvent(call(3, true, 65));
        auto groupText = text(group, QStringLiteral("hi all"));
        groupText.hasChatSender = true;
        groupText.setChatSender(QStringLiteral("ann@uin"));
        auto channelText = text(channel, QStringLiteral("headline"));
        channelText.hasChatSender = true;
        channelText.setChatSender(QStringLiteral("ann@uin"));

        const Case cases[] = {
            {"deleted", deleted, Row::None, {}},
            {"neither id nor internal id", noIds, Row::None, {}},
            {"hidden call", hiddenCall, Row::None, {}},
            {"pending", pendingOnly, Row::Complex, {}},
            {"date", date, Row::Service, {}},
            {"chat event", event, Row::ChatEvent, {}},
            {"shown call", shownCall, Row::Call, {}},
            {"group chat text", groupText, Row::Complex, QStringLiteral("Ann Lee")},
            {"channel text", channelText, Row::Complex, QStringLiteral("Daily News")},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto item = hist::makePageItem(c.record, 500, &parent_);
            if (c.row == Row::None)
            {
                EXPECT_EQ(item, nullptr);
                continue;
            }
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->parentWidget(), &parent_);
            EXPECT_EQ(item->width(), 500);
            switch (c.row)
            {
            case Row::Service:
            {
                auto service = qobject_cast<Ui::ServiceMessageItem*>(item.get());
                ASSERT_NE(service, nullptr);
                EXPECT_EQ(service->date(), QDate(2026, 12, 17));
                EXPECT_EQ(service->formatRecentsText(), QStringLiteral("Yesterday"));
                EXPECT_EQ(service->getContact(), peer);
                break;
            }
            case Row::ChatEvent:
                ASSERT_NE(qobject_cast<Ui::ChatEventItem*>(item.get()), nullptr);
                EXPECT_EQ(item->getId(), c.record.id);
                EXPECT_EQ(item->getPrevId(), c.record.prev);
                EXPECT_TRUE(item->isChat());
                EXPECT_TRUE(item->isServiceItem());
                break;
            case Row::Call:
            {
                auto voip = qobject_cast<Ui::VoipEventItem*>(item.get());
                ASSERT_NE(voip, nullptr);
                EXPECT_EQ(voip->getId(), c.record.id);
                EXPECT_EQ(voip->formatRecentsText(), QStringLiteral("Incoming call (01:05)"));
                break;
            }
            case Row::Complex:
            {
                auto complex = qobject_cast<Ui::ComplexMessage::ComplexMessageItem*>(item.get());
                ASSERT_NE(complex, nullptr);
                EXPECT_EQ(complex->getContact(), c.record.aimId);
                EXPECT_EQ(complex->getTime(), c.record.getTime());
                if (!c.senderName.isEmpty())
                    EXPECT_EQ(complex->getSenderName(), c.senderName);
                break;
            }
            case Row::None:
                break;
            }
        }
    }

    TEST_F(ItemFactoriesTest, DisplayFlagsAndFreeWidth)
    {
        auto record = text(group, QStringLiteral("flags"));
        record.setHasSenderName(true);
        record.setHasAvatar(true);
        record.setChainedToPrev(true);
        record.setChainedToNext(false);
        auto item = hist::makePageItem(record, 0, &parent_);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->hasSenderName());
        EXPECT_TRUE(item->hasAvatar());
        EXPECT_TRUE(item->isChainedToPrev());
        EXPECT_FALSE(item->isChainedToNext());
        EXPECT_TRUE(item->isChat());
        EXPECT_EQ(item->minimumWidth(), 0);
        EXPECT_EQ(item->maximumWidth(), QWIDGETSIZE_MAX);
    }

    TEST_F(ItemFactoriesTest, RemovingAPendingRowDropsItFromEveryWindowOfTheChat)
    {
        hist::History first{Utils::ContactKey(peer)};
        hist::History second{Utils::ContactKey(peer)};
        auto pending = std::make_shared<Data::MessageBuddy>(text(peer, QStringLiteral("on its way")));
        pending->id = -1;
        pending->prev = -1;
        pending->internalId = QStringLiteral("abc-7");
        pending->pendingId = 7;
        pending->outgoing = true;
        for (auto window : {&first, &second})
            window->messageBuddies({pending}, peer, Ui::MessagesBuddiesOpt::Pending, true, 0, -1);
        ASSERT_EQ(first.pendingCount(), 1u);
        ASSERT_EQ(second.pendingCount(), 1u);

        QSignalSpy removed(Ui::getDispatcher(), &Ui::core_dispatcher::removePending);
        auto item = hist::makePageItem(*pending, 500, &parent_);
        auto complex = qobject_cast<Ui::ComplexMessage::ComplexMessageItem*>(item.get());
        ASSERT_NE(complex, nullptr);
        Q_EMIT complex->removeMe();

        ASSERT_EQ(removed.count(), 1);
        EXPECT_EQ(removed.at(0).at(0).toString(), peer);
        EXPECT_EQ(removed.at(0).at(1).value<Logic::MessageKey>(), pending->toKey());
        EXPECT_EQ(first.pendingCount(), 0u);
        EXPECT_EQ(second.pendingCount(), 0u);
    }

    TEST_F(ItemFactoriesTest, NewMessagesPlateAndDateItems)
    {
        auto plate = hist::makeNewMessagesPlate(peer, 420, &parent_);
        ASSERT_NE(plate, nullptr);
        EXPECT_TRUE(plate->isNew());
        EXPECT_EQ(plate->formatRecentsText(), QStringLiteral("New messages"));
        EXPECT_EQ(plate->getContact(), peer);
        EXPECT_EQ(plate->width(), 420);

        const hist::DateInserter dates(peer, nullptr);
        auto key = text(peer, QStringLiteral("x"), 42).toKey();
        key.date = QDate(2026, 12, 18);
        auto item = dates.makeDateItem(key, 300, &parent_);
        auto service = qobject_cast<Ui::ServiceMessageItem*>(item.get());
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->formatRecentsText(), QStringLiteral("Today"));
        EXPECT_EQ(service->width(), 300);

        // a message the server has not numbered yet still gets its plate
        Logic::MessageKey pendingKey(false, -1, -1, QStringLiteral("abc-1"), 1, 1000, 2, true, 1, QDate(2026, 12, 18));
        EXPECT_NE(dates.makeDateItem(pendingKey, 300, &parent_), nullptr);
    }

    TEST_F(ItemFactoriesTest, Previews)
    {
        struct Case
        {
            const char* name;
            Data::MessageBuddy record;
            QString text;
            Ui::MediaType type;
        };
        auto gif = text(peer, QString());
        gif.setType(Kind::fileSharing);
        gif.setFileSharing(file(QStringLiteral("4abcdef")));
        auto video = text(peer, QString());
        video.setType(Kind::fileSharing);
        video.setFileSharing(file(QStringLiteral("8abcdef")));
        auto photo = text(peer, QString());
        photo.setType(Kind::fileSharing);
        photo.setFileSharing(file(QStringLiteral("0abcdef")));
        auto missed = text(peer, QString());
        missed.setVoipEvent(call(2, true));
        auto spaces = text(peer, QStringLiteral("   "));
        auto date = text(peer, QString());
        date.setType(Kind::serviceItem);
        auto plain = text(peer, QStringLiteral("see you"));

        const Case cases[] = {
            {"gif", gif, QStringLiteral("GIF"), Ui::MediaType::mediaTypeVideo},
            {"video", video, QStringLiteral("Video"), Ui::MediaType::mediaTypeVideo},
            {"photo", photo, QStringLiteral("Photo"), Ui::MediaType::mediaTypePhoto},
            {"call", missed, QStringLiteral("Missed call"), Ui::MediaType::mediaTypeVoip},
            {"spaces", spaces, QString(), Ui::MediaType::noMedia},
            {"date", date, QString(), Ui::MediaType::noMedia},
            {"text", plain, QStringLiteral("see you"), Ui::MediaType::noMedia},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            const auto preview = hist::formatPreview(c.record);
            EXPECT_EQ(preview.text, c.text);
            EXPECT_EQ(preview.kind, int(c.type));
        }
    }

    TEST(VoipEventTexts, LabelsAndDurations)
    {
        struct Case
        {
            int type;
            bool incoming;
            int duration;
            QString label;
        };
        const Case cases[] = {
            {2, true, -1, QStringLiteral("Missed call")},
            {2, false, 0, QStringLiteral("Outgoing call")},
            {3, true, 59, QStringLiteral("Incoming call (00:59)")},
            {3, false, 3725, QStringLiteral("Outgoing call (01:02:05)")},
            {5, true, 90000, QStringLiteral("Incoming call (01:00:00)")},
            {4, true, 30, QString()},
        };
        for (const auto& c : cases)
            EXPECT_EQ(call(c.type, c.incoming, c.duration)->formatItemText(), c.label) << c.type << " " << c.duration;
    }
} // namespace item_factories_test_detail
