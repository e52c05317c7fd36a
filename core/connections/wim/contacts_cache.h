#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <rapidjson/document.h>

namespace core::wim
{
    // A named list of contacts kept on disk (favourites, blocked inviters).
    class contacts_cache
    {
    public:
        explicit contacts_cache(std::string _name) : name_(std::move(_name)) {}

        const std::string& get_name() const { return name_; }
        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        std::string name_;
        bool changed_ = false;
    };

    // Several named lists in one file (the members of one group chat by role).
    class contacts_multicache
    {
    public:
        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        bool changed_ = false;
    };
} // namespace core::wim
