#include <gtest/gtest.h>

#include <memory>

#include <QImage>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/controls/FederationIconWidget.h"
#include "gui/main_window/contact_list/Common.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/FavoritesUtils.h"
#include "gui/main_window/contact_list/MessageStateWidget.h"
#include "gui/main_window/contact_list/ServiceContacts.h"
#include "gui/main_window/history_control/LastStatusAnimation.h"
#include "gui/my_info.h"
#include "gui/types/dlg_state.h"
#include "gui/utils/features.h"

// named, so that the unity build cannot mix these helpers and tests with another test file's
namespace chat_list_services_detail
{
    // The split mute counter switched on or off through the organisation's configuration.
    class SplitCounter
    {
    public:
        explicit SplitCounter(bool _on)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::mute_counter_split, _on);
            o->value_overrides.emplace_back(config::values::server_api_version, config::typed_value(int64_t(106)));
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
        }
        ~SplitCounter()
        {
            config::reset_external_configuration();
            core::get_api_version_info().update();
            Logic::ResetContactListModel();
        }
    };

    // The dominant opaque colour of a picture, to tell a tinted icon from an empty one.
    QColor opaqueColour(const QPixmap& _pixmap)
    {
        const auto image = _pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 255)
                    return c;
            }
        }
        return QColor();
    }

    TEST(ChatListServices, favouritesIsTheOwnChat)
    {
        EXPECT_FALSE(Favorites::isFavorites(QString())) << "no own id before sign-in";
        Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
        EXPECT_TRUE(Favorites::isFavorites(QStringLiteral("me@example.org")));
        EXPECT_FALSE(Favorites::isFavorites(QStringLiteral("ann@example.org")));
        EXPECT_FALSE(Favorites::isFavorites(QString()));
        EXPECT_EQ(Favorites::aimId(), QStringLiteral("me@example.org"));
        EXPECT_EQ(Favorites::name(), QStringLiteral("Favorites"));
        Ui::resetMyInfo();
    }

    TEST(ChatListServices, serviceContacts)
    {
        using namespace Logic::ServiceContacts;
        EXPECT_EQ(threadsId(), QStringLiteral("~threads~"));
        EXPECT_TRUE(isServiceContact(threadsId()));
        EXPECT_TRUE(isServiceContact(QStringLiteral("~tasks~")));
        for (const char* id : {"", "~archive~", "~unknowns~", "threads", "12345"})
            EXPECT_FALSE(isServiceContact(QString::fromLatin1(id))) << id;
        EXPECT_EQ(getServiceName(ContactType::ThreadsFeed), QStringLiteral("Threads"));
        EXPECT_EQ(getServiceName(ContactType::Tasks), QStringLiteral("Tasks"));
    }

    TEST(ChatListServices, whichUnreadsCount)
    {
        struct Case
        {
            bool split;
            bool listed;
            bool muted;
            bool counterEnabled;
            bool counted;
        };
        const Case cases[] = {
            // without the split only muting matters
            {false, true, false, false, true},
            {false, true, true, true, false},
            {false, false, false, false, true},
            // with it only a listed chat with its counter on counts, muted or not
            {true, true, false, true, true},
            {true, true, true, true, true},
            {true, true, false, false, false},
            {true, false, false, false, false},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "split " << c.split << " listed " << c.listed << " muted " << c.muted << " counter "
                                            << c.counterEnabled);
            SplitCounter split(c.split);
            ASSERT_EQ(Utils::isMuteCounterSplitEnabled(), c.split);
            if (c.listed)
            {
                Logic::ContactListModel::Kind kind;
                kind.isChat = true;
                kind.isMuted = c.muted;
                kind.isCounterEnabled = c.counterEnabled;
                Logic::GetContactListModel()->setKind(QStringLiteral("7@chat.agent"), kind);
            }
            Data::DlgState state;
            state.aimId = QStringLiteral("7@chat.agent");
            EXPECT_EQ(Logic::isUnreadCounted(state), c.counted);
            // a counted chat's badge is drawn in the accent colour
            EXPECT_EQ(Ui::isCounterHighlighted(state), c.counted);
        }
    }

    TEST(ChatListServices, deliveryIconsAreTintedAndKeptPerColour)
    {
        using Getter = QPixmap (*)(const QColor&);
        const Getter getters[] = {Ui::getPendingPixmap, Ui::getDeliveredToServerPixmap, Ui::getDeliveredToPeerPixmap};
        const QColor red(200, 0, 0);
        const QColor blue(0, 0, 200);
        qint64 keys[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const auto first = getters[i](red);
            ASSERT_FALSE(first.isNull()) << "the icon exists";
            EXPECT_EQ(first.size(), QSize(16, 16));
            EXPECT_EQ(opaqueColour(first), red);
            EXPECT_EQ(getters[i](red).cacheKey(), first.cacheKey()) << "drawn once per colour";
            const auto other = getters[i](blue);
            EXPECT_NE(other.cacheKey(), first.cacheKey());
            EXPECT_EQ(opaqueColour(other), blue);
            keys[i] = first.cacheKey();
        }
        EXPECT_NE(keys[0], keys[1]);
        EXPECT_NE(keys[1], keys[2]);
    }

    TEST(ChatListServices, placeHolders)
    {
        Ui::FederationIconWidget icon;
        EXPECT_EQ(icon.size(), QSize(20, 20));
        EXPECT_EQ(Utils::getDigitalAssistantAimId(), Utils::getDigitalAssistantBotAimId());
    }
} // namespace chat_list_services_detail
