#include "file_sharing_uri.h"

namespace core::tools
{
    std::optional<std::string> file_id_from_uri(std::string_view _uri)
    {
        // Query and fragment never hold the id.
        _uri = _uri.substr(0, _uri.find_first_of("?#"));
        if (const auto scheme = _uri.find("://"); scheme != std::string_view::npos)
            _uri.remove_prefix(scheme + 3);

        // Skip the host; then walk the path segments.
        const auto slash = _uri.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        std::string_view path = _uri.substr(slash + 1);
        while (!path.empty())
        {
            const auto end = path.find('/');
            if (end == std::string_view::npos)
                break;
            const auto segment = path.substr(0, end);
            path.remove_prefix(end + 1);
            if (segment == "files" || segment == "get")
                return std::string(path.substr(0, path.find('/')));
        }
        return std::nullopt;
    }

    bool content_type_from_file_id(std::string_view _file_id, int32_t& _type, int32_t& _subtype)
    {
        if (_file_id.empty())
            return false;

        // Checked in this order: "4" and "5" are audio before the digit range is looked at.
        const char c = _file_id.front();
        if (c == '4' || c == '5')
        {
            _type = 3;
            _subtype = c == '5' ? 2 : 1;
        }
        else if (c == 'I' || c == 'J')
        {
            _type = 5;
            _subtype = 1;
        }
        else if (c == 'L')
        {
            _type = 6;
            _subtype = 2;
        }
        else if (c >= '0' && c <= '7')
        {
            _type = 2;
            _subtype = c == '2' ? 2 : 1;
        }
        else if ((c >= '8' && c <= '9') || (c >= 'A' && c <= 'F'))
        {
            _type = 4;
            _subtype = c == 'D' ? 2 : 1;
        }
        else
        {
            _type = 1;
            _subtype = 1;
        }
        return true;
    }

    bool content_type_from_uri(std::string_view _uri, int32_t& _type, int32_t& _subtype)
    {
        const auto id = file_id_from_uri(_uri);
        return id && content_type_from_file_id(*id, _type, _subtype);
    }
} // namespace core::tools
