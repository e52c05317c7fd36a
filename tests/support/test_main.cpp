#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // Tests never touch the user's real data folder, registry store or runtime folder
    // (where the running messenger's locks and channel live).
    QTemporaryDir data;
    qputenv(platform::data_location_env, data.path().toUtf8());
    QTemporaryDir registry;
    qputenv(platform::registry::location_env, registry.path().toUtf8());
    // nor the user's configuration folder (the proxy import file lives there)
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QTemporaryDir runtime;
    qputenv(platform::runtime_dir_env, runtime.path().toUtf8());
    return RUN_ALL_TESTS();
}
