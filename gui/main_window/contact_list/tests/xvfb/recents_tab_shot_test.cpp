// The chat list tab as a person sees it: 20 chats from the core, 2 pinned, unread marks, a typing
// user and three folders, in the light and the dark default theme at the display's DPI. The
// screenshots are for the developer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/controls/HorScrollableView.h"
#include "gui/folders/FolderListModel.h"
#include "gui/folders/FolderManager.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/main_window/contact_list/RecentsTab.h"
#include "gui/my_info.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace recents_tab_shot_detail
{
    const char* const names[] = {"Ann Lee",      "Design team",   "Bob Stone",    "Release crew", "Carla Diaz",
                                 "Support desk", "Dmitri Volkov", "Weekend hike", "Erin Walsh",   "Announcements",
                                 "Frank Moreau", "Gina Rossi",    "Hiro Tanaka",  "Book club",    "Ivan Petrov",
                                 "Jon Snowden",  "Kim Park",      "Lena Berg",    "Mia Costa",    "Night shift"};

    QString chat(int _n)
    {
        return QStringLiteral("c%1@example.org").arg(_n, 2, 10, QLatin1Char('0'));
    }

    QJsonObject i64(qint64 _value)
    {
        return QJsonObject{{"$i64", QString::number(_value)}};
    }

    class RecentsTabShot : public styles_testing::ScreenPageTest
    {
    protected:
        void SetUp() override
        {
            ScreenPageTest::SetUp();
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::pin_chats_enabled, true);
            o->feature_overrides.emplace_back(config::features::folders_enabled, true);
            o->value_overrides.emplace_back(config::values::server_api_version, config::typed_value(int64_t(121)));
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            Logic::RecentsModel::setPinsSeam({chat(7), chat(15)});
            Logic::GetRecentsModel();
            Logic::GetContactListModel();
            feed();
        }

        void TearDown() override
        {
            folders_.reset();
            Logic::RecentsModel::setPinsSeam({});
            Logic::ResetRecentsModel();
            Logic::ResetContactListModel();
            Ui::resetMyInfo();
            config::reset_external_configuration();
            core::get_api_version_info().update();
            ScreenPageTest::TearDown();
        }

        void feed()
        {
            QJsonArray contacts;
            for (int i = 1; i <= 20; ++i)
            {
                const QString name = QString::fromUtf8(names[i - 1]);
                const bool isChat = QList<int>{2, 4, 6, 8, 10, 14, 20}.contains(i);
                contacts.push_back(QJsonObject{{"aimId", chat(i)}, {"friendly", name}, {"is_chat", isChat}, {"mute", false}});
            }
            deliver("contactlist", 0,
                    QJsonObject{{"groups", QJsonArray{QJsonObject{
                                               {"group_id", 1}, {"group_name", "General"}, {"added", true}, {"contacts", contacts}}}}});
            QJsonArray friendly;
            for (int i = 1; i <= 20; ++i)
                friendly.push_back(QJsonObject{{"sn", chat(i)}, {"friendly", QString::fromUtf8(names[i - 1])}});
            deliver("friendly/update", 0, QJsonObject{{"friendly_list", friendly}});
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            const qint64 unreads[] = {1, 42, 999, 1000};
            QJsonArray states;
            for (int i = 1; i <= 20; ++i)
            {
                const qint64 time = now - i * 600;
                states.push_back(QJsonObject{{"contact", chat(i)},
                                             {"last_msg_id", i64(100 + i)},
                                             {"unreads", i64(i <= 4 ? unreads[i - 1] : 0)},
                                             {"serialize_message", true},
                                             {"message", QJsonObject{{"id", i64(100 + i)},
                                                                     {"time", time},
                                                                     {"server_time", time},
                                                                     {"text", QStringLiteral("Message number %1 in this chat").arg(i)}}}});
            }
            deliver("dlg_states", 0, QJsonObject{{"my_aimid", "me@example.org"}, {"dlg_states", states}});
            deliver("typing", 0, QJsonObject{{"aimId", chat(5)}, {"chatterAimId", chat(5)}, {"chatterName", "Carla Diaz"}});

            folders_ = std::make_unique<Ui::FolderListModel>();
            QHash<int, Ui::FolderInfo> infos;
            infos.insert(0, Ui::FolderInfo{0, Ui::FolderListModel::All, QStringLiteral("All chats"), {}, {}});
            infos.insert(5, Ui::FolderInfo{5, Ui::FolderListModel::Custom, QStringLiteral("Work"), {chat(2), chat(4)}, {}});
            infos.insert(6, Ui::FolderInfo{6, Ui::FolderListModel::Custom, QStringLiteral("Friends"), {chat(1)}, {}});
            folders_->setFolders({0, 5, 6}, infos);
            dispatcher()->getFolderManager()->setFolderModel(folders_.get());
        }

        void shoot(const QString& _theme)
        {
            QWidget window;
            window.setWindowFlags(Qt::FramelessWindowHint);
            window.setObjectName(QStringLiteral("recentsTabWindow"));
            Utils::applyStyle(&window,
                              QStringLiteral("QWidget#recentsTabWindow, QListView, QTableView{background-color: %1; border: none;}")
                                  .arg(Styling::getColorHex(Styling::StyleVariable::BASE_GLOBALWHITE)));
            auto tab = new Ui::RecentsTab(&window);
            tab->setItemWidth(Utils::scaleValue(340));
            window.setFixedSize(Utils::scaleValue(340), Utils::scaleValue(720));
            tab->setFixedSize(window.size());
            window.move(0, 0);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
            QApplication::processEvents();
            EXPECT_TRUE(tab->getFoldersView()->isVisible());
            const auto image = window.grab().toImage();
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("recents_tab"), _theme));
        }

        std::unique_ptr<Ui::FolderListModel> folders_;
    };
} // namespace recents_tab_shot_detail
using namespace recents_tab_shot_detail;

TEST_F(RecentsTabShot, twentyChatsInBothThemes)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_EQ(Logic::GetRecentsModel()->rowCount(), 20);
    shoot(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    shoot(QStringLiteral("dark_default"));
}
