#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QJsonArray>
#include <QSignalSpy>

#include "common.shared/config/config.h"
#include "gui/controls/CustomButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LabelEx.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/DialogButton.h"
#include "gui/main_window/ForwardText.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/MuteChat.h"
#include "gui/main_window/input_widget/panels/InputPanelDisabled.h"
#include "gui/main_window/input_widget/panels/InputPanelReadonly.h"
#include "gui/main_window/input_widget/tests/input_widget_fixture.h"
#include "gui/types/chat_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/profile_domain.h"
#include "gui/utils/svg_utils.h"

using namespace input_widget_testing;
using Styling::StyleVariable;
using Ui::DisabledReason;
using Ui::InputStyleMode;
using Ui::ReadonlyPanelState;

namespace input_panels_test_detail
{
    const QString contactId = QStringLiteral("alice@example.org");
    const QString groupId = QStringLiteral("group@chat.hollis");
    const QString channelId = QStringLiteral("news@chat.hollis");

    struct StatEvent
    {
        int event = 0;
        QJsonObject props;
    };

    // Panels over the fake core with statistics switched on and chats the test describes.
    class PanelsTest : public InputWidgetTest
    {
    protected:
        void SetUp() override
        {
            InputWidgetTest::SetUp();
            auto c = std::make_shared<config::external_configuration>();
            c->feature_overrides.emplace_back(config::features::statistics, true);
            config::set_external_configuration(c, false);
            Logic::ContactListModel::Kind group;
            group.isChat = true;
            group.stamp = QStringLiteral("groupstamp");
            Logic::GetContactListModel()->setKind(groupId, group);
            Logic::ContactListModel::Kind channel;
            channel.isChat = true;
            channel.isChannel = true;
            channel.stamp = QStringLiteral("newsstamp");
            Logic::GetContactListModel()->setKind(channelId, channel);
            Ui::setMuteChatObserver([this](const QString& _chat, bool _mute) { mutes_.push_back({_chat, _mute}); });
            core_->clear_received();
        }

        void TearDown() override
        {
            Ui::setMuteChatObserver({});
            Ui::setForwardTextSeam({});
            Logic::ResetContactListModel();
            config::reset_external_configuration();
            InputWidgetTest::TearDown();
        }

        Ui::InputPanelReadonly* readonlyPanel(const QString& _chat, ReadonlyPanelState _state)
        {
            auto panel = new Ui::InputPanelReadonly(window(), _chat);
            panel->setGeometry(0, 0, 600, 52);
            panel->setAction(_state);
            window()->show();
            return panel;
        }

        static Ui::RoundButton* mainButton(QWidget* _panel)
        {
            return qobject_cast<Ui::RoundButton*>(
                testing_support::find_one_by_automation_name(_panel, QStringLiteral("AS ChatInput mainButton")));
        }

        static Ui::CustomButton* shareButton(QWidget* _panel)
        {
            return qobject_cast<Ui::CustomButton*>(
                testing_support::find_one_by_automation_name(_panel, QStringLiteral("AS ChatInput shareButton")));
        }

        void click(QWidget* _button)
        {
            controls_testing::enter(_button);
            controls_testing::press(_button);
            controls_testing::release(_button);
            flush();
        }

        std::vector<StatEvent> stats() const
        {
            std::vector<StatEvent> events;
            for (const auto& m : core_->received("stats"))
            {
                StatEvent e;
                e.event = m.collection.value("event").toInt();
                for (const auto& p : m.collection.value("props").toArray())
                    e.props.insert(p.toObject().value("name").toString(), p.toObject().value("value"));
                events.push_back(e);
            }
            return events;
        }

        // Names of the requests the panel posted, statistics left out.
        std::vector<std::string> requests() const
        {
            std::vector<std::string> names;
            for (const auto& m : core_->received())
                if (m.name != "stats")
                    names.push_back(m.name);
            return names;
        }

        std::vector<std::pair<QString, bool>> mutes_;
    };

    // ---- disabled panel

    struct DisabledStep
    {
        int reason;
        bool scheduled;
        bool visible;
        QString text;
    };

    TEST_F(PanelsTest, disabledPanelShowsTheReasonAndKeepsItsTextWhileHidden)
    {
        Ui::InputPanelDisabled panel(window());
        auto label =
            qobject_cast<Ui::LabelEx*>(testing_support::find_one_by_automation_name(&panel, QStringLiteral("AS ChatInput disabledInput")));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(panel.height(), 52);
        EXPECT_EQ(label->font().pixelSize(), 14);
        EXPECT_FALSE(label->isVisibleTo(&panel));

        const QString banned = QStringLiteral("You was banned to write in this group");
        const QString blocked = QStringLiteral("The user is blocked");
        // each step starts where the one before left the panel
        const std::vector<DisabledStep> steps = {
            {0, false, true, banned},
            {0, true, true, QStringLiteral("You was banned to write. Schedule messages cannot be sent")},
            {1, false, true, QStringLiteral("The join request has been sent to administrator")},
            {4, true, true, QStringLiteral("The limit of scheduled messages has been reached")},
            {2, false, true, blocked},
            {3, false, false, blocked},
            {7, false, false, blocked},
            {2, true, true, blocked},
            {-1, false, true, blocked},
            {5, false, true, blocked},
        };
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto& s = steps[i];
            panel.setState(DisabledReason(s.reason), s.scheduled);
            EXPECT_EQ(label->isVisibleTo(&panel), s.visible) << "step " << i;
            EXPECT_EQ(label->text(), s.text) << "step " << i;
        }
    }

    TEST_F(PanelsTest, disabledPanelColourFollowsTheStyleMode)
    {
        Ui::InputPanelDisabled panel(window());
        panel.setState(DisabledReason::Blocked, false);
        auto label =
            qobject_cast<Ui::LabelEx*>(testing_support::find_one_by_automation_name(&panel, QStringLiteral("AS ChatInput disabledInput")));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(sameRgb(label->textColor(), rgbOf(StyleVariable::BASE_PRIMARY)));
        panel.setStyleMode(InputStyleMode::CustomBg);
        EXPECT_TRUE(sameRgb(label->textColor(), rgbOf(StyleVariable::GHOST_PRIMARY_INVERSE)));
        panel.setStyleMode(InputStyleMode::Default);
        EXPECT_TRUE(sameRgb(label->textColor(), rgbOf(StyleVariable::BASE_PRIMARY)));
    }

    // ---- read-only panel: appearance

    struct LookCase
    {
        ReadonlyPanelState state;
        QString chat;
        QString text;
        StyleVariable textColor;
        const char* icon;
        StyleVariable background;
        bool share;
    };

    TEST_F(PanelsTest, readonlyPanelShowsEachAction)
    {
        const std::vector<LookCase> cases = {
            {ReadonlyPanelState::Join, groupId, "Join", StyleVariable::BASE_GLOBALWHITE, ":/input/add", StyleVariable::PRIMARY, true},
            {ReadonlyPanelState::Join, channelId, "Subscribe", StyleVariable::BASE_GLOBALWHITE, ":/input/add", StyleVariable::PRIMARY,
             true},
            {ReadonlyPanelState::EnableNotifications, channelId, "Enable notifications", StyleVariable::TEXT_PRIMARY, ":/input/unmute",
             StyleVariable::CHAT_PRIMARY, true},
            {ReadonlyPanelState::DisableNotifications, channelId, "Disable notifications", StyleVariable::TEXT_PRIMARY, ":/input/mute",
             StyleVariable::CHAT_PRIMARY, true},
            {ReadonlyPanelState::Leave, groupId, "Leave", StyleVariable::SECONDARY_ATTENTION, ":/input/delete", StyleVariable::CHAT_PRIMARY,
             false},
            {ReadonlyPanelState::CancelJoinRequest, groupId, "Cancel request", StyleVariable::SECONDARY_ATTENTION, ":/controls/close_icon",
             StyleVariable::CHAT_PRIMARY, true},
            {ReadonlyPanelState::Unblock, contactId, "Unblock", StyleVariable::SECONDARY_ATTENTION, ":/input/unlock",
             StyleVariable::CHAT_PRIMARY, false},
            {ReadonlyPanelState::Start, groupId, "Start", StyleVariable::TEXT_SOLID_PERMANENT, nullptr, StyleVariable::PRIMARY, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.text.toStdString());
            auto panel = readonlyPanel(c.chat, c.state);
            auto button = mainButton(panel);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->accessibleName(), c.text);
            const QPixmap icon = button->iconPixmap();
            EXPECT_EQ(!icon.isNull(), c.icon != nullptr);
            if (c.icon)
            {
                EXPECT_TRUE(sameRgb(tintOf(icon), rgbOf(c.textColor)));
                // the same picture as the named icon drawn in that colour at that size
                const QSize side = icon.size() / icon.devicePixelRatio();
                const QPixmap expected =
                    Utils::StyledPixmap::scaled(QString::fromLatin1(c.icon), side, Styling::ThemeColorKey(c.textColor)).actualPixmap();
                EXPECT_EQ(icon.toImage(), expected.toImage()) << c.icon;
            }
            // the pill's fill just inside its right end
            const QImage image = button->grab().toImage();
            EXPECT_TRUE(sameRgb(image.pixelColor(image.width() - 24, image.height() / 2), rgbOf(c.background)));
            EXPECT_EQ(shareButton(panel)->isVisibleTo(panel), c.share);
            delete panel;
        }
    }

    TEST_F(PanelsTest, readonlyPanelWithoutStampHidesShareAndCannotJoin)
    {
        auto panel = readonlyPanel(QStringLiteral("secret@chat.hollis"), ReadonlyPanelState::Join);
        EXPECT_FALSE(shareButton(panel)->isVisibleTo(panel));
        click(mainButton(panel));
        EXPECT_TRUE(requests().empty());
    }

    TEST_F(PanelsTest, readonlyPanelFollowsItsChatInfoOnly)
    {
        auto panel = readonlyPanel(QStringLiteral("new@chat.hollis"), ReadonlyPanelState::Join);
        EXPECT_EQ(mainButton(panel)->accessibleName(), QStringLiteral("Join"));
        EXPECT_FALSE(shareButton(panel)->isVisibleTo(panel));

        auto other = std::make_shared<Data::ChatInfo>();
        other->aimId = groupId;
        other->defaultRole = QStringLiteral("readonly");
        other->stamp = QStringLiteral("x");
        Q_EMIT dispatcher()->chatInfo(1, other, 0);
        EXPECT_EQ(mainButton(panel)->accessibleName(), QStringLiteral("Join"));
        EXPECT_FALSE(shareButton(panel)->isVisibleTo(panel));

        auto own = std::make_shared<Data::ChatInfo>(*other);
        own->aimId = QStringLiteral("new@chat.hollis");
        Q_EMIT dispatcher()->chatInfo(2, own, 0);
        EXPECT_EQ(mainButton(panel)->accessibleName(), QStringLiteral("Subscribe"));
        EXPECT_TRUE(shareButton(panel)->isVisibleTo(panel));

        // the role is compared as the server writes it
        own->defaultRole = QStringLiteral("Readonly");
        Q_EMIT dispatcher()->chatInfo(3, own, 0);
        EXPECT_EQ(mainButton(panel)->accessibleName(), QStringLiteral("Join"));
        click(mainButton(panel));
        const auto joins = core_->received("livechat/join");
        ASSERT_EQ(joins.size(), 1u);
        EXPECT_EQ(joins[0].collection.value("stamp").toString(), QStringLiteral("x"));
    }

    // ---- read-only panel: actions

    enum class Answer
    {
        None,
        Yes,
        No,
    };

    // Every text a dialog shows: header, body and buttons.
    QStringList dialogTexts(Ui::GeneralDialog* _dialog)
    {
        QStringList texts;
        for (auto label : _dialog->findChildren<Ui::TextUnitLabel*>())
            texts << label->unit().getText();
        for (auto unitWidget : _dialog->findChildren<Ui::TextWidget*>())
            texts << unitWidget->getSourceText().string();
        for (auto button : _dialog->findChildren<Ui::DialogButton*>())
            texts << button->text();
        return texts;
    }

    struct ActionCase
    {
        const char* name;
        ReadonlyPanelState state;
        QString chat;
        Answer answer;
        std::vector<std::string> requests;
        std::optional<int> stat;
        QString chatType;
        QStringList asked = {};
    };

    TEST_F(PanelsTest, readonlyPanelActionsPostTheirRequestsAndStatistics)
    {
        const std::vector<ActionCase> cases = {
            {"join", ReadonlyPanelState::Join, groupId, Answer::None, {"livechat/join"}, std::nullopt, {}},
            {"unmute", ReadonlyPanelState::EnableNotifications, channelId, Answer::None, {"dialogs/mute"}, 65004, "channel"},
            {"mute", ReadonlyPanelState::DisableNotifications, groupId, Answer::None, {"dialogs/mute"}, 65003, "group"},
            {"leave", ReadonlyPanelState::Leave, groupId, Answer::None, {"contacts/remove"}, 65001, "group"},
            {"cancel request, yes",
             ReadonlyPanelState::CancelJoinRequest,
             channelId,
             Answer::Yes,
             {"livechat/join/cancel"},
             std::nullopt,
             {},
             {"Cancel request?", "After canceling the request, the channel will disappear from the chat list", "Yes", "Cancel"}},
            {"cancel request in a group, no",
             ReadonlyPanelState::CancelJoinRequest,
             groupId,
             Answer::No,
             {},
             std::nullopt,
             {},
             {"After canceling the request, the group will disappear from the chat list"}},
            {"unblock, yes",
             ReadonlyPanelState::Unblock,
             contactId,
             Answer::Yes,
             {"contacts/ignore"},
             65002,
             "chat",
             {"Are you sure you want to delete user from ignore list?", "Yes", "Cancel"}},
            {"unblock, no", ReadonlyPanelState::Unblock, contactId, Answer::No, {}, std::nullopt, {}},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto panel = readonlyPanel(c.chat, c.state);
            core_->clear_received();
            mutes_.clear();
            QStringList shown;
            if (c.answer != Answer::None)
            {
                testing_support::while_dialog_runs(
                    [yes = c.answer == Answer::Yes, &shown](Ui::GeneralDialog* _d)
                    {
                        shown = dialogTexts(_d);
                        if (yes)
                            _d->acceptDialog();
                        else
                            _d->rejectDialog();
                    });
            }
            click(mainButton(panel));
            for (const auto& text : c.asked)
                EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(requests(), c.requests);
            const auto events = stats();
            if (c.stat)
            {
                ASSERT_EQ(events.size(), 1u);
                EXPECT_EQ(events[0].event, *c.stat);
                EXPECT_EQ(events[0].props, (QJsonObject{{"chat_type", c.chatType}}));
            }
            else
            {
                EXPECT_TRUE(events.empty());
            }
            delete panel;
        }
    }

    TEST_F(PanelsTest, readonlyPanelRequestsCarryTheChat)
    {
        auto panel = readonlyPanel(channelId, ReadonlyPanelState::EnableNotifications);
        click(mainButton(panel));
        ASSERT_EQ(mutes_.size(), 1u);
        EXPECT_EQ(mutes_[0], std::make_pair(channelId, false));
        const auto mute = core_->received("dialogs/mute");
        ASSERT_EQ(mute.size(), 1u);
        EXPECT_EQ(mute[0].collection, (QJsonObject{{"contact", channelId}, {"mute", false}}));

        panel->setAction(ReadonlyPanelState::DisableNotifications);
        click(mainButton(panel));
        ASSERT_EQ(mutes_.size(), 2u);
        EXPECT_EQ(mutes_[1], std::make_pair(channelId, true));

        panel->setAction(ReadonlyPanelState::CancelJoinRequest);
        testing_support::while_dialog_runs([](Ui::GeneralDialog* _d) { _d->acceptDialog(); });
        click(mainButton(panel));
        const auto cancel = core_->received("livechat/join/cancel");
        ASSERT_EQ(cancel.size(), 1u);
        EXPECT_EQ(cancel[0].collection, (QJsonObject{{"sn", channelId}}));

        panel->setAction(ReadonlyPanelState::Join);
        click(mainButton(panel));
        const auto join = core_->received("livechat/join");
        ASSERT_EQ(join.size(), 1u);
        EXPECT_EQ(join[0].collection, (QJsonObject{{"stamp", "newsstamp"}}));

        auto unblock = readonlyPanel(contactId, ReadonlyPanelState::Unblock);
        testing_support::while_dialog_runs([](Ui::GeneralDialog* _d) { _d->acceptDialog(); });
        click(mainButton(unblock));
        const auto ignore = core_->received("contacts/ignore");
        ASSERT_EQ(ignore.size(), 1u);
        EXPECT_EQ(ignore[0].collection, (QJsonObject{{"contact", contactId}, {"ignore", false}}));
    }

    TEST_F(PanelsTest, readonlyPanelStartsTheBot)
    {
        auto panel = readonlyPanel(QStringLiteral("bot@example.org"), ReadonlyPanelState::Start);
        QSignalSpy started(&Utils::InterConnector::instance(), &Utils::InterConnector::startBot);
        click(mainButton(panel));
        EXPECT_EQ(started.count(), 1);
        EXPECT_TRUE(core_->received().empty());
    }

    TEST_F(PanelsTest, shareForwardsTheLinkAndCountsOnlySentShares)
    {
        auto panel = readonlyPanel(channelId, ReadonlyPanelState::DisableNotifications);
        for (int chats : {0, 3})
        {
            SCOPED_TRACE(chats);
            core_->clear_received();
            QString forwarded;
            Ui::setForwardTextSeam(
                [&forwarded, chats](const QString& _text, const QString& _second, const QString& _third)
                {
                    EXPECT_TRUE(_second.isEmpty() && _third.isEmpty());
                    forwarded = _text;
                    return chats;
                });
            shareButton(panel)->click();
            flush();
            EXPECT_EQ(forwarded, QStringLiteral("https://") + Utils::getProfileDomain() + QStringLiteral("/newsstamp"));
            const auto events = stats();
            if (chats == 0)
            {
                EXPECT_TRUE(events.empty());
            }
            else
            {
                ASSERT_EQ(events.size(), 1u);
                EXPECT_EQ(events[0].event, 64001);
                EXPECT_EQ(events[0].props, (QJsonObject{{"count", "3"}}));
            }
        }
    }
} // namespace input_panels_test_detail
