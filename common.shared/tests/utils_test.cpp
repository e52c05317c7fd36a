#include <cctype>

#include <QRegularExpression>
#include <unistd.h>
#include <gtest/gtest.h>

#include "common.shared/utils/paths.h"
#include "common.shared/utils/system_utils.h"
#include "platform/data_location.h"

using namespace common::utils;
namespace utils_detail = common::utils::detail;

TEST(SharedUtils, GuidTextHasTheFixedUpperCaseForm)
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const auto first = new_guid_text();
    const auto second = new_guid_text();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}

TEST(SharedUtils, FingerprintFoldsAndEndsWithTheHostName)
{
    EXPECT_EQ(utils_detail::fold_volume_serial(0), 0);
    EXPECT_EQ(utils_detail::fold_volume_serial(0x12345678u), 0x68AC);
    EXPECT_EQ(utils_detail::fold_volume_serial(0xFFFFFFFFu), 0xFFFE);
    // vendor "GenuineIntel" with highest leaf 0x16
    EXPECT_EQ(utils_detail::fold_cpu_id({0x16u, 0x756E6547u, 0x6C65746Eu, 0x49656E69u}), 0x736C);

    const auto fingerprint = get_machine_fingerprint();
    EXPECT_EQ(fingerprint, get_machine_fingerprint());
    char host[1024] = {};
    ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);
    const std::string name(host);
    ASSERT_GT(fingerprint.size(), name.size());
    EXPECT_EQ(fingerprint.substr(fingerprint.size() - name.size()), name);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(fingerprint.front())));
}

TEST(SharedUtils, OsProductNameFallsBackToTypeAndVersion)
{
    EXPECT_EQ(
        utils_detail::os_product_name(QStringLiteral("Debian GNU/Linux 12 (bookworm)"), QStringLiteral("debian"), QStringLiteral("12")),
        QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(utils_detail::os_product_name(QStringLiteral("unknown"), QStringLiteral("debian"), QStringLiteral("12")),
              QStringLiteral("debian 12"));
    EXPECT_EQ(utils_detail::os_product_name(QString(), QStringLiteral("debian"), QStringLiteral("12")), QStringLiteral("debian 12"));
    EXPECT_FALSE(get_os_product_name().isEmpty());
    EXPECT_EQ(common::search_results_limit(), 100u);
}

TEST(SharedUtils, ProductFoldersLieUnderTheDataRoot)
{
    const auto root = platform::app_data_root();
    EXPECT_EQ(getProductDataPath(), root + QStringLiteral("/Palvex"));
    EXPECT_EQ(getReportsPath(), root + QStringLiteral("/Palvex/reports"));
}
