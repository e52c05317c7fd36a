#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace core::tools
{
    // Size of the replacement Exif content (identifier, TIFF header, orientation, empty Exif directory).
    constexpr size_t minimal_exif_size = 50;

    // The replacement Exif content holding only the orientation (low 16 bits).
    std::vector<uint8_t> make_minimal_exif(int _orientation);

    enum class strip_exif_status
    {
        stripped,
        not_jpeg,
        failed,
    };

    // Rewrites a JPEG in memory: every APP1 (Exif, XMP), APP13 and COM segment before the image data
    // goes, a minimal Exif segment with the orientation follows the leading APP0 segments, everything
    // else (APP0, ICC profiles, tables, image data) stays byte for byte. _error says why on failure.
    strip_exif_status strip_jpeg_metadata(std::istream& _source, int _orientation, std::string& _out, std::string& _error);

    // Makes a stripped copy of a JPEG in the temporary folder, named after the source plus a dot and six
    // characters, and returns its path. A file that is not a JPEG comes back as the source path. A JPEG
    // that cannot be parsed gives an empty path (logged, with the reason in _error when given), so it
    // never goes out with its metadata; no file is left behind then.
    std::filesystem::path strip_exif(const std::filesystem::path& _source, int _orientation, std::string* _error = nullptr);

    // Reads _length - 2 content bytes of a segment whose length was just read; returns them when they
    // start with _id (4 characters), else nothing. Lengths of 5 or less read nothing.
    std::vector<uint8_t> read_jpeg_segment(std::istream& _in, uint16_t _length, std::string_view _id);

    // High byte first.
    void write_be16(std::ostream& _out, uint16_t _value);
} // namespace core::tools
