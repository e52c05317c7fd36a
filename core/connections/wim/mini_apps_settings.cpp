#include "mini_apps_settings.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QtGlobal>

#include "../../coll_helper.h"

namespace core::wim
{
    namespace
    {
        constexpr int32_t wrong_format = 15;
    }

    int32_t mini_apps_settings::unserialize(const rapidjson::Value& _node)
    {
        if (!_node.IsObject())
            return wrong_format;

        const auto inc_id = _node.FindMember("inc_id");
        if (inc_id == _node.MemberEnd() || !inc_id->value.IsInt64())
            return wrong_format;

        const auto policy_id = _node.FindMember("policy_id");
        if (policy_id == _node.MemberEnd() || !policy_id->value.IsString())
            return wrong_format;

        const auto miniapps = _node.FindMember("miniapps");
        if (miniapps == _node.MemberEnd())
            return wrong_format;

        rapidjson::StringBuffer buffer(nullptr, 256);
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        miniapps->value.Accept(writer);

        inc_id_ = inc_id->value.GetInt64();
        policy_id_.assign(policy_id->value.GetString(), policy_id->value.GetStringLength());
        miniapps_.assign(buffer.GetString(), buffer.GetSize());

        qInfo("[GROUP POLICY]: Unserialized policy with INC ID: %lld POLICY ID: %s", static_cast<long long>(inc_id_), policy_id_.c_str());

        is_loaded_ = true;
        need_save_ = true;
        return 0;
    }

    int32_t mini_apps_settings::unserialize_from_text(std::string_view _text)
    {
        rapidjson::Document doc;
        if (doc.Parse(_text.data(), _text.size()).HasParseError())
            return wrong_format;
        return unserialize(doc);
    }

    void mini_apps_settings::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const
    {
        rapidjson::Document doc(&_allocator);
        if (miniapps_.empty() || doc.Parse(miniapps_.data(), miniapps_.size()).HasParseError())
            return;
        rapidjson::Value value(doc, _allocator);
        _node.AddMember("miniapps", value, _allocator);
    }

    void mini_apps_settings::serialize(coll_helper& _coll) const
    {
        if (!miniapps_.empty())
            _coll.set_value_as_string("miniAppsSettings", miniapps_);
    }

    bool mini_apps_settings::is_newer(std::string_view _policy_id, int64_t _inc_id) const
    {
        return _policy_id != policy_id_ && _inc_id > inc_id_;
    }

    void mini_apps_settings::clear()
    {
        miniapps_.clear();
        policy_id_.clear();
        inc_id_ = 0;
        is_loaded_ = false;
        need_save_ = false;
    }
} // namespace core::wim
