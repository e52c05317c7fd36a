#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "core/tools/strip_exif.h"

namespace
{
    using namespace std::string_literals;
    using bytes = std::vector<uint8_t>;

    bytes segment(uint8_t _code, const std::string& _content)
    {
        bytes out = {0xFF, _code, uint8_t((_content.size() + 2) >> 8), uint8_t(_content.size() + 2)};
        out.insert(out.end(), _content.begin(), _content.end());
        return out;
    }

    bytes join(std::initializer_list<bytes> _parts)
    {
        bytes out;
        for (const auto& part : _parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    const bytes soi = {0xFF, 0xD8};
    const bytes jfif = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    const bytes exif_gps = segment(0xE1, std::string("Exif\0\0MM\0\x2A GPS 55.75N 37.61E camera serial 1234", 46));
    const bytes xmp = segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta>GPSLatitude</x:xmpmeta>");
    const bytes iptc = segment(0xED, "Photoshop 3.0\0 8BIM caption");
    const bytes comment = segment(0xFE, "shot at home");
    const bytes icc = segment(0xE2, std::string("ICC_PROFILE\0\x01\x01 profile", 22));
    const bytes dqt = segment(0xDB, std::string(65, '\x10'));
    // Start of scan, entropy-coded data (with a stuffed FF 00 and a COM-looking byte pair), end of image.
    const bytes scan = join({segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)), {0x12, 0xFF, 0x00, 0xFE, 0x34, 0xFF, 0xD9}});

    std::string text(const bytes& _b)
    {
        return std::string(_b.begin(), _b.end());
    }

    core::tools::strip_exif_status strip(const bytes& _source, std::string& _out, int _orientation = 1)
    {
        std::istringstream in(text(_source));
        std::string error;
        const auto status = core::tools::strip_jpeg_metadata(in, _orientation, _out, error);
        if (status == core::tools::strip_exif_status::failed)
        {
            EXPECT_FALSE(error.empty());
        }
        return status;
    }

    std::string new_exif(int _orientation)
    {
        const auto block = core::tools::make_minimal_exif(_orientation);
        return "\xFF\xE1\x00\x34"s + text(block);
    }

    TEST(strip_exif_test, MinimalBlockLayout)
    {
        const auto block = core::tools::make_minimal_exif(6);
        ASSERT_EQ(block.size(), core::tools::minimal_exif_size);
        const bytes expected = {'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0,  2, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0,
                                6,   0,   0,   0x87, 0x69, 0, 4,   0,   0, 0,  1, 0, 0, 0, 38, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(block, expected);
        EXPECT_EQ(core::tools::make_minimal_exif(0x10003)[24], 0) << "low 16 bits";
        EXPECT_EQ(core::tools::make_minimal_exif(0x10003)[25], 3);
    }

    TEST(strip_exif_test, ExifFirstSource)
    {
        std::string out;
        ASSERT_EQ(strip(join({soi, exif_gps, dqt, scan}), out, 6), core::tools::strip_exif_status::stripped);
        EXPECT_EQ(out, "\xFF\xD8"s + new_exif(6) + text(dqt) + text(scan));
        EXPECT_EQ(out.substr(0, 6), "\xFF\xD8\xFF\xE1\x00\x34"s);
        EXPECT_EQ(out.substr(6 + 24, 2), "\x00\x06"s);
        EXPECT_EQ(out.find("GPS"), std::string::npos);
    }

    TEST(strip_exif_test, JfifFirstSourceDropsEveryMetadataSegmentBeforeTheScan)
    {
        std::string out;
        ASSERT_EQ(strip(join({soi, jfif, exif_gps, icc, xmp, comment, iptc, dqt, comment, scan}), out),
                  core::tools::strip_exif_status::stripped);
        EXPECT_EQ(out, "\xFF\xD8"s + text(jfif) + new_exif(1) + text(icc) + text(dqt) + text(scan));
        for (const char* gone : {"GPS", "xmpmeta", "8BIM", "shot at home"})
            EXPECT_EQ(out.find(gone), std::string::npos) << gone;
    }

    TEST(strip_exif_test, JpegWithoutExifStillGetsTheOrientation)
    {
        std::string out;
        ASSERT_EQ(strip(join({soi, jfif, comment, dqt, scan}), out, 8), core::tools::strip_exif_status::stripped);
        EXPECT_EQ(out, "\xFF\xD8"s + text(jfif) + new_exif(8) + text(dqt) + text(scan));
    }

    TEST(strip_exif_test, BrokenOrForeignFiles)
    {
        std::string out;
        const bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_EQ(strip(png, out), core::tools::strip_exif_status::not_jpeg);
        EXPECT_EQ(strip({}, out), core::tools::strip_exif_status::not_jpeg);

        const auto full = join({soi, exif_gps, dqt, scan});
        struct case_t
        {
            const char* what;
            bytes source;
        };
        const std::vector<case_t> broken = {
            {"no scan at all", join({soi, exif_gps, dqt})},
            {"cut inside the Exif segment", bytes(full.begin(), full.begin() + 20)},
            {"garbage instead of a marker", join({soi, {0x00, 0x11}, scan})},
            {"length below 2", join({soi, {0xFF, 0xE1, 0x00, 0x01}, scan})},
            {"end of image before the scan", join({soi, exif_gps, {0xFF, 0xD9}})},
        };
        for (const auto& c : broken)
            EXPECT_EQ(strip(c.source, out), core::tools::strip_exif_status::failed) << c.what;
    }

    class strip_exif_file_test : public ::testing::Test
    {
    protected:
        std::filesystem::path write(const std::string& _name, const bytes& _content)
        {
            const auto path = std::filesystem::path(dir_.path().toStdString()) / _name;
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(_content.data()), std::streamsize(_content.size()));
            return path;
        }

        static QStringList temp_files(const QString& _prefix)
        {
            return QDir(QDir::tempPath()).entryList({_prefix + QStringLiteral(".*")}, QDir::Files);
        }

        QTemporaryDir dir_;
    };

    TEST_F(strip_exif_file_test, CopyLandsInTheTemporaryFolder)
    {
        const auto source = write("photo-t4a.jpg", join({soi, jfif, exif_gps, dqt, scan}));
        std::string error;
        const auto copy = core::tools::strip_exif(source, 3, &error);
        ASSERT_FALSE(copy.empty()) << error;
        const QFileInfo info(QString::fromStdString(copy.string()));
        EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("photo-t4a.jpg.")));
        EXPECT_EQ(info.fileName().size(), QStringLiteral("photo-t4a.jpg.").size() + 6);

        std::ifstream in(copy, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "\xFF\xD8"s + text(jfif) + new_exif(3) + text(dqt) + text(scan));
        std::filesystem::remove(copy);
    }

    TEST_F(strip_exif_file_test, NotAJpegIsReturnedAsItIsAndBrokenOnesFailWithoutLeftovers)
    {
        const auto png = write("picture-t4a.png", {0x89, 'P', 'N', 'G'});
        EXPECT_EQ(core::tools::strip_exif(png, 1), png);

        const auto before = temp_files(QStringLiteral("broken-t4a.jpg"));
        const auto broken = write("broken-t4a.jpg", join({soi, exif_gps, dqt}));
        std::string error;
        EXPECT_TRUE(core::tools::strip_exif(broken, 1, &error).empty());
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(temp_files(QStringLiteral("broken-t4a.jpg")), before);

        EXPECT_TRUE(core::tools::strip_exif(dir_.path().toStdString() + "/missing.jpg", 1).empty());
    }

    TEST(strip_exif_test, SegmentHelpers)
    {
        std::ostringstream out;
        core::tools::write_be16(out, 0xFFE1);
        EXPECT_EQ(out.str(), "\xFF\xE1"s);

        std::istringstream exif("Exif\0\0rest"s);
        EXPECT_EQ(core::tools::read_jpeg_segment(exif, 12, "Exif").size(), 10u);
        std::istringstream other("JFIF\0\0rest"s);
        EXPECT_TRUE(core::tools::read_jpeg_segment(other, 12, "Exif").empty());
        std::istringstream tiny("Exi"s);
        EXPECT_TRUE(core::tools::read_jpeg_segment(tiny, 5, "Exif").empty());
        EXPECT_EQ(tiny.tellg(), 0) << "nothing read";
    }
} // namespace
