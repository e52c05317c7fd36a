// The dispatcher with the real core on a fresh data folder; the protocol session stays inert.
#include <gtest/gtest.h>

#include <QStringList>

#include "core/connections/im_container.h"
#include "core/connections/null_im.h"
#include "core/icore_interface.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/support/temp_dir.h"

namespace
{
    class RealCore : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            core::im_container::set_session_factory([](const core::im_login_id& _id, auto _voip, auto _stats)
                                                    { return std::make_shared<core::null_im>(_id, std::move(_voip), std::move(_stats)); });
        }

        void TearDown() override
        {
            Ui::destroyDispatcher();
            core::im_container::set_session_factory({});
        }

        // Starts the dispatcher on the real core and waits for the core's logins; the names of
        // the start messages the GUI saw, in order.
        QStringList start(core::icore_interface** _instance = nullptr)
        {
            Ui::createDispatcher({[_instance](core::icore_interface** _out)
                                  {
                                      const bool ok = core::create_core_instance(_out);
                                      if (ok && *_out && _instance)
                                      {
                                          (*_out)->add_ref();
                                          *_instance = *_out;
                                      }
                                      return ok;
                                  },
                                  {}});
            QStringList seen;
            auto d = Ui::getDispatcher();
            QObject::connect(d, &Ui::core_dispatcher::appConfig, [&seen] { seen.append(QStringLiteral("app_config")); });
            QObject::connect(d, &Ui::core_dispatcher::guiSettings, [&seen] { seen.append(QStringLiteral("gui_settings")); });
            QObject::connect(d, &Ui::core_dispatcher::getUserProxy, [&seen] { seen.append(QStringLiteral("proxy_change")); });
            QObject::connect(d, &Ui::core_dispatcher::coreLogins, [&seen] { seen.append(QStringLiteral("core/logins")); });
            EXPECT_TRUE(testing_support::wait_until([&seen] { return seen.contains(QStringLiteral("core/logins")); }));
            return seen;
        }

        testing_support::temp_data_dir data_;
    };
} // namespace

TEST_F(RealCore, startMessagesArriveInOrderAndSettingsPersist)
{
    core::icore_interface* instance = nullptr;
    EXPECT_EQ(start(&instance), (QStringList{QStringLiteral("app_config"), QStringLiteral("gui_settings"), QStringLiteral("proxy_change"),
                                             QStringLiteral("core/logins")}));
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(Ui::getGuiSettings()->isLoaded());

    Ui::getGuiSettings()->setIntValue(QStringLiteral("real_core_test_value"), 4242);
    Ui::getGuiSettings()->save();
    Ui::destroyDispatcher();
    // unlinked: the core no longer holds the GUI's connector
    EXPECT_EQ(instance->get_gui_connector(), nullptr);
    instance->release();

    Ui::getGuiSettings()->clear();
    start();
    EXPECT_EQ(Ui::getGuiSettings()->getIntValue("real_core_test_value", 0), 4242);
}
