#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/data_location.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // Tests never touch the user's real data folder.
    QTemporaryDir data;
    qputenv(platform::data_location_env, data.path().toUtf8());
    return RUN_ALL_TESTS();
}
