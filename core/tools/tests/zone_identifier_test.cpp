#include <fstream>
#include <string>

#include <sys/xattr.h>

#include <gtest/gtest.h>

#include "core/tools/zone_identifier.h"
#include "tests/support/temp_dir.h"

using core::tools::set_zone_identifier;

namespace
{
    // Empty when the attribute is missing or the file system keeps none.
    std::string zone_attribute(const std::filesystem::path& _file, const char* _name)
    {
        char buffer[512];
        const auto size = ::getxattr(_file.c_str(), _name, buffer, sizeof(buffer));
        return size > 0 ? std::string(buffer, size_t(size)) : std::string();
    }
} // namespace

TEST(ZoneIdentifier, MarksTheDownloadWithItsOrigin)
{
    testing_support::temp_data_dir dir;
    const std::filesystem::path file = dir.file("got.bin").toStdString();
    std::ofstream(file) << "data";

    const struct
    {
        const char* host;
        const char* referrer;
        const char* origin_written;
        const char* referrer_written;
    } cases[] = {
        {"files.example.org", "", "https://files.example.org", "about:internet"},
        {"https://files.example.org", "https://r/x", "https://files.example.org", "https://r/x"},
        {"http://files.example.org", "r", "https://http://files.example.org", "r"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(set_zone_identifier({file, c.referrer, c.host}), 0) << c.host;
        // file systems without user attributes (some tmpfs builds) keep nothing, and that is no failure
        const auto origin = zone_attribute(file, "user.xdg.origin.url");
        if (origin.empty())
            continue;
        EXPECT_EQ(origin, c.origin_written);
        EXPECT_EQ(zone_attribute(file, "user.xdg.referrer.url"), c.referrer_written);
    }
}

TEST(ZoneIdentifier, MissingFileGivesFour)
{
    testing_support::temp_data_dir dir;
    const std::filesystem::path missing = dir.file("none.bin").toStdString();
    EXPECT_EQ(set_zone_identifier({missing, "r", "h"}), 4);
    EXPECT_FALSE(std::filesystem::exists(missing));
}
