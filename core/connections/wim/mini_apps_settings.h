#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // The organisation's mini-app policy as last received. The list of mini apps stays opaque JSON text:
    // the core stores it, compares versions and hands it to the GUI.
    class mini_apps_settings
    {
    public:
        // 0 on success; 15 when the value is not an object with "inc_id" (64-bit integer), "policy_id"
        // (string) and "miniapps"; the record is left untouched then.
        int32_t unserialize(const rapidjson::Value& _node);
        // The same from JSON text.
        int32_t unserialize_from_text(std::string_view _text);

        // Adds the policy's "miniapps" value to _node.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _allocator) const;
        // The GUI body: "miniAppsSettings" when a policy is held.
        void serialize(coll_helper& _coll) const;

        // True when a policy with another id and a higher increment arrives.
        bool is_newer(std::string_view _policy_id, int64_t _inc_id) const;

        void clear();

        bool is_loaded() const { return is_loaded_; }
        bool need_save() const { return need_save_; }
        void set_need_save(bool _need_save) { need_save_ = _need_save; }

        const std::string& miniapps() const { return miniapps_; }
        const std::string& policy_id() const { return policy_id_; }
        int64_t inc_id() const { return inc_id_; }

    private:
        std::string miniapps_;
        std::string policy_id_;
        int64_t inc_id_ = 0;
        bool is_loaded_ = false;
        bool need_save_ = false;
    };
} // namespace core::wim
