#pragma once

#include <cstdint>

#include <rapidjson/document.h>

namespace core::wim
{
    // The session's copy of the user's contact list.
    class contactlist
    {
    public:
        // What must be written: everything, presence data only, or nothing.
        enum class changed_status : int32_t
        {
            full = 0,
            presence = 1,
            none = 2,
        };

        changed_status get_changed_status() const { return changed_status_; }
        void set_changed_status(changed_status _status) { changed_status_ = _status; }

        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        int32_t unserialize(const rapidjson::Value& _node);

    private:
        changed_status changed_status_ = changed_status::none;
    };
} // namespace core::wim
