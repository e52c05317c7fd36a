#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace core::wim
{
    // One chat of the recents list.
    class active_dialog
    {
    public:
        active_dialog() = default;
        explicit active_dialog(std::string _aimid) : aimid_(std::move(_aimid)) {}

        const std::string& get_aimid() const { return aimid_; }

    private:
        std::string aimid_;
    };

    // The chats shown in the recents list, most recently touched first. Core thread only.
    class active_dialogs
    {
    public:
        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        // Moves the dialog to the front (adding it when it is new).
        void update(const active_dialog& _dialog);
        // Drops the first entry of the id; nothing changes when there is none.
        void remove(std::string_view _aimid);
        bool contains(std::string_view _aimid) const;
        // From the least recent entry to the most recent one.
        void enumerate(const std::function<void(const active_dialog&)>& _callback) const;
        size_t size() const { return dialogs_.size(); }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // -1 when "dialogs" is missing or not an array; appends to what is there.
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        bool changed_ = false;
        std::list<active_dialog> dialogs_;
    };
} // namespace core::wim
