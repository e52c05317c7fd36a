#include "antivirus_check.h"

#include "json_helper.h"

namespace core::antivirus
{
    void check::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const
    {
        const auto mode_text = mode_to_string(mode);
        const auto result_text = result_to_string(result);
        // Names and wire texts are constants: the document refers to them without copying.
        _node.AddMember("check_mode", rapidjson::StringRef(mode_text.data(), mode_text.size()), _allocator);
        _node.AddMember("check_result", rapidjson::StringRef(result_text.data(), result_text.size()), _allocator);
    }

    void check::unserialize(const rapidjson::Value& _node)
    {
        if (const auto text = common::json::get_string_view_value(_node, "check_mode"))
            mode = mode_from_string(*text);
        if (const auto text = common::json::get_string_view_value(_node, "check_result"))
            result = result_from_string(*text);
    }

    enum check::result result_from_string(std::string_view _text)
    {
        if (_text == "safe")
            return check::result::safe;
        if (_text == "unsafe")
            return check::result::unsafe;
        if (_text == "unknown")
            return check::result::unknown;
        return check::result::unchecked; // also "unchecked" and "uncheckable"
    }

    std::string_view result_to_string(enum check::result _result)
    {
        switch (_result)
        {
        case check::result::safe:
            return "safe";
        case check::result::unsafe:
            return "unsafe";
        case check::result::unknown:
            return "unknown";
        default:
            return "unchecked";
        }
    }

    enum check::mode mode_from_string(std::string_view _text)
    {
        return _text == "sync" ? check::mode::sync : check::mode::async;
    }

    std::string_view mode_to_string(enum check::mode _mode)
    {
        return _mode == check::mode::sync ? "sync" : "async";
    }
} // namespace core::antivirus
