#include "strip_exif.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace core::tools
{
    namespace
    {
        constexpr uint8_t marker_soi = 0xD8;
        constexpr uint8_t marker_eoi = 0xD9;
        constexpr uint8_t marker_sos = 0xDA;
        constexpr uint8_t marker_app0 = 0xE0;
        constexpr uint8_t marker_app1 = 0xE1;
        constexpr uint8_t marker_app13 = 0xED;
        constexpr uint8_t marker_com = 0xFE;

        void put_be16(std::vector<uint8_t>& _out, uint16_t _value)
        {
            _out.push_back(uint8_t(_value >> 8));
            _out.push_back(uint8_t(_value));
        }

        void put_be32(std::vector<uint8_t>& _out, uint32_t _value)
        {
            put_be16(_out, uint16_t(_value >> 16));
            put_be16(_out, uint16_t(_value));
        }

        bool read_be16(std::istream& _in, uint16_t& _value)
        {
            unsigned char bytes[2];
            if (!_in.read(reinterpret_cast<char*>(bytes), 2))
                return false;
            _value = uint16_t((bytes[0] << 8) | bytes[1]);
            return true;
        }

        // Markers that stand alone, without a length.
        bool is_standalone(uint8_t _code)
        {
            return _code == 0x01 || (_code >= 0xD0 && _code <= 0xD7);
        }

        bool dropped(uint8_t _code)
        {
            return _code == marker_app1 || _code == marker_app13 || _code == marker_com;
        }
    } // namespace

    std::vector<uint8_t> make_minimal_exif(int _orientation)
    {
        std::vector<uint8_t> block = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M'};
        put_be16(block, 42);
        put_be32(block, 8);      // first directory
        put_be16(block, 2);      // entries
        put_be16(block, 0x0112); // Orientation
        put_be16(block, 3);      // SHORT
        put_be32(block, 1);
        put_be16(block, uint16_t(_orientation));
        put_be16(block, 0);
        put_be16(block, 0x8769); // Exif sub-directory
        put_be16(block, 4);      // LONG
        put_be32(block, 1);
        put_be32(block, 38);
        put_be32(block, 0); // no next directory
        put_be16(block, 0); // empty sub-directory
        put_be32(block, 0);
        return block;
    }

    std::vector<uint8_t> read_jpeg_segment(std::istream& _in, uint16_t _length, std::string_view _id)
    {
        if (_length <= 5)
            return {};
        std::vector<uint8_t> content(_length - 2u);
        if (!_in.read(reinterpret_cast<char*>(content.data()), std::streamsize(content.size())))
            return {};
        if (_id.size() < 4 || std::memcmp(content.data(), _id.data(), 4) != 0)
            return {};
        return content;
    }

    void write_be16(std::ostream& _out, uint16_t _value)
    {
        const char bytes[2] = {char(_value >> 8), char(_value & 0xFF)};
        _out.write(bytes, 2);
    }

    strip_exif_status strip_jpeg_metadata(std::istream& _source, int _orientation, std::string& _out, std::string& _error)
    {
        uint16_t soi = 0;
        if (!read_be16(_source, soi) || soi != 0xFF00 + marker_soi)
            return strip_exif_status::not_jpeg;

        std::ostringstream out(std::ios::binary);
        write_be16(out, 0xFF00 + marker_soi);

        bool exif_written = false;
        const auto write_exif = [&out, &exif_written, _orientation]()
        {
            if (exif_written)
                return;
            const auto block = make_minimal_exif(_orientation);
            write_be16(out, 0xFF00 + marker_app1);
            write_be16(out, uint16_t(block.size() + 2));
            out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
            exif_written = true;
        };

        for (;;)
        {
            int byte = _source.get();
            if (byte != 0xFF)
            {
                _error = byte == EOF ? "the file ends before its image data" : "a segment does not start with a marker";
                return strip_exif_status::failed;
            }
            while (byte == 0xFF) // fill bytes
                byte = _source.get();
            if (byte == EOF || byte == 0)
            {
                _error = "a segment does not start with a marker";
                return strip_exif_status::failed;
            }
            const auto code = uint8_t(byte);
            if (code == marker_soi || code == marker_eoi)
            {
                _error = "unexpected marker before the image data";
                return strip_exif_status::failed;
            }
            if (is_standalone(code))
            {
                write_exif();
                write_be16(out, uint16_t(0xFF00 + code));
                continue;
            }

            uint16_t length = 0;
            if (!read_be16(_source, length) || length < 2)
            {
                _error = "a segment length is broken";
                return strip_exif_status::failed;
            }
            std::string content(length - 2u, '\0');
            if (!_source.read(content.data(), std::streamsize(content.size())))
            {
                _error = "a segment runs past the end of the file";
                return strip_exif_status::failed;
            }
            if (dropped(code))
                continue;
            // APP0 (JFIF and its extensions) must stay first; the new Exif goes right after it.
            if (code != marker_app0)
                write_exif();
            write_be16(out, uint16_t(0xFF00 + code));
            write_be16(out, length);
            out.write(content.data(), std::streamsize(content.size()));

            if (code == marker_sos)
            {
                out << _source.rdbuf();
                break;
            }
        }
        _out = std::move(out).str();
        return strip_exif_status::stripped;
    }

    std::filesystem::path strip_exif(const std::filesystem::path& _source, int _orientation, std::string* _error)
    {
        std::string error;
        const auto fail = [&](const std::string& _reason)
        {
            error = _reason;
            qWarning("strip exif: %s: %s", _source.u8string().c_str(), error.c_str());
            if (_error)
                *_error = error;
            return std::filesystem::path();
        };

        std::ifstream in(_source, std::ios::binary);
        if (!in)
            return fail("cannot open the file");

        std::string stripped;
        switch (strip_jpeg_metadata(in, _orientation, stripped, error))
        {
        case strip_exif_status::not_jpeg:
            return _source;
        case strip_exif_status::failed:
            return fail(error);
        case strip_exif_status::stripped:
            break;
        }

        const QString name = QFile::decodeName(_source.filename().c_str());
        QTemporaryFile copy(QDir(QDir::tempPath()).filePath((name.isEmpty() ? QStringLiteral("file") : name) + QStringLiteral(".XXXXXX")));
        // Removed again on every failure below.
        copy.setAutoRemove(true);
        if (!copy.open())
            return fail("cannot create the copy: " + copy.errorString().toStdString());
        if (copy.write(stripped.data(), qint64(stripped.size())) != qint64(stripped.size()) || !copy.flush())
            return fail("cannot write the copy: " + copy.errorString().toStdString());
        copy.setAutoRemove(false);
        const std::filesystem::path result = QFile::encodeName(copy.fileName()).toStdString();
        copy.close();
        return result;
    }
} // namespace core::tools
