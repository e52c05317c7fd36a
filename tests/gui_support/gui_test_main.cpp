// main of every GUI test program: a QApplication in fresh folders, with fixed time zone and
// fonts, offscreen unless the caller chose a platform (scripts/with-xvfb chooses xcb).
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "gui/utils/application/meta_types.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/support/source_tree.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    qputenv("FONTCONFIG_FILE", testing_support::source_path(QStringLiteral("tests/gui_support/fonts.conf")).toUtf8());
    // Tests never reach the user's secret store, data, registry store, configuration or runtime
    // folders.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir data;
    qputenv(platform::data_location_env, data.path().toUtf8());
    QTemporaryDir registry;
    qputenv(platform::registry::location_env, registry.path().toUtf8());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // nor its home folder (downloads and the like)
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QTemporaryDir runtime;
    qputenv(platform::runtime_dir_env, runtime.path().toUtf8());
    QApplication app(argc, argv);
    // as the application does before its first event-loop turn
    Utils::registerCustomMetaTypes();
    testing_support::use_file_credential_store();
    return RUN_ALL_TESTS();
}
