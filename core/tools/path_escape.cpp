#include "path_escape.h"

namespace core::tools
{
    namespace
    {
        constexpr char hex_digits[] = "0123456789ABCDEF";

        bool needs_escape(unsigned char _c)
        {
            return _c < 0x20 || _c == 0x7F || _c == '/' || _c == '\\' || _c == '%';
        }

        void append_escaped(std::string& _out, unsigned char _c)
        {
            _out += '%';
            _out += hex_digits[_c >> 4];
            _out += hex_digits[_c & 0x0F];
        }

        int hex_value(char _c)
        {
            if (_c >= '0' && _c <= '9')
                return _c - '0';
            if (_c >= 'A' && _c <= 'F')
                return _c - 'A' + 10;
            return -1;
        }
    } // namespace

    std::string escape_path_component(std::string_view _id)
    {
        if (_id.empty())
            return "%";
        if (_id == "." || _id == "..")
        {
            std::string out;
            for (size_t i = 0; i < _id.size(); ++i)
                append_escaped(out, '.');
            return out;
        }

        std::string out;
        out.reserve(_id.size());
        for (const char c : _id)
        {
            if (needs_escape(static_cast<unsigned char>(c)))
                append_escaped(out, static_cast<unsigned char>(c));
            else
                out += c;
        }
        return out;
    }

    std::optional<std::string> unescape_path_component(std::string_view _component)
    {
        if (_component == "%")
            return std::string();

        std::string out;
        out.reserve(_component.size());
        for (size_t i = 0; i < _component.size(); ++i)
        {
            const char c = _component[i];
            if (c != '%')
            {
                if (needs_escape(static_cast<unsigned char>(c)))
                    return std::nullopt;
                out += c;
                continue;
            }
            if (i + 2 >= _component.size())
                return std::nullopt;
            const int high = hex_value(_component[i + 1]);
            const int low = hex_value(_component[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += char(high * 16 + low);
            i += 2;
        }

        // only the forms escape_path_component makes are accepted, so the mapping stays one to one
        if (escape_path_component(out) != _component)
            return std::nullopt;
        return out;
    }
} // namespace core::tools
