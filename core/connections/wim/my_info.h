#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "core/connections/wim/user_agreements.h"
#include "core/connections/wim/user_status.h"

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // The signed-in account's own profile flags as the service reports them in "myInfo".
    class my_info
    {
    public:
        my_info();

        // 0, or -1 with nothing changed when "aimId" is missing.
        int32_t unserialize(const rapidjson::Value& _node);
        // The GUI form ("my_info").
        void serialize(coll_helper& _coll) const;
        // The cache form.
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;

        bool operator==(const my_info& _other) const;
        bool operator!=(const my_info& _other) const { return !(*this == _other); }

        const std::string& get_aimid() const { return aimid_; }
        const std::string& get_nick() const { return nick_; }
        const std::string& get_friendly() const { return friendly_; }
        const std::string& get_state() const { return state_; }
        const std::string& get_user_type() const { return user_type_; }
        const std::string& get_phone_number() const { return phone_number_; }
        uint32_t get_flags() const { return flags_; }
        const std::string& get_large_icon_id() const { return large_icon_id_; }
        const user_agreements& get_user_agreement() const { return user_agreement_; }
        bool has_mail() const { return has_mail_; }
        bool is_official() const { return official_; }
        bool is_trusted() const { return trusted_; }
        // The "trustStatus" event changes only this mark.
        void set_trusted(bool _trusted) { trusted_ = _trusted; }

    private:
        std::string aimid_;
        std::string nick_;
        std::string friendly_;
        std::string state_;
        std::string user_type_;
        std::string phone_number_;
        uint32_t flags_ = 0;
        std::string large_icon_id_;
        user_agreements user_agreement_;
        bool has_mail_ = false;
        bool official_ = false;
        bool trusted_ = false;
    };

    // The own account's info and status, kept so the profile is known before the first event.
    class my_info_cache
    {
    public:
        my_info_cache();

        bool is_changed() const { return changed_; }
        void set_changed(bool _changed) { changed_ = _changed; }

        // Copies every field of _info into the held record.
        void set_info(const std::shared_ptr<my_info>& _info);
        void set_status(user_status _status);

        const std::shared_ptr<my_info>& get_info() const { return info_; }
        const user_status& get_status() const { return status_; }

        // "info" and, when the status is set, "status"; always 0.
        int32_t serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
        // Reads a parsed cache file: 0, or the failing record's result.
        int32_t unserialize(const rapidjson::Value& _node);
        // Reads the cache file; -1 when it cannot be read or parsed.
        int32_t load(const std::filesystem::path& _path);

    private:
        bool changed_ = false;
        std::shared_ptr<my_info> info_;
        user_status status_;
    };
} // namespace core::wim
