#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace core
{
    // The sign-in data of a password or browser sign-in.
    struct login_info
    {
        virtual ~login_info() = default;

        std::string login;
        std::string password;
        // 0 password, 2 OAuth2, 3 browser, 4 glenta; 1 until chosen
        int32_t login_type = 1;
        // 1 asks for the organisation's external configuration first
        int32_t token_type = 0;
        bool save_auth_data = false;
    };

    // The phone sign-in data, shared by the handlers and the session.
    struct phone_info
    {
        virtual ~phone_info() = default;

        std::string phone;
        std::string trans_id;
        bool existing = false;
        std::string sms_code;
        std::string extra;
    };

    // One account that signed in on this computer.
    struct im_login_id
    {
        im_login_id() = default;
        im_login_id(std::string _login, int32_t _id) : id(_id), login(std::move(_login)) {}

        // The account's number; it names the account's data folder.
        int32_t id = 1;
        std::string login;
    };

    // The accounts that signed in here, most recent first, kept in "settings/ims.stg".
    // The file follows the archive-encryption switch. Core thread only.
    class im_login_list
    {
    public:
        explicit im_login_list(std::filesystem::path _file_name);

        // The product data folder's "settings/ims.stg".
        static std::filesystem::path default_file_name();

        // Replaces the list with the file's entries; a damaged entry is skipped. True when the
        // list is not empty afterwards and every entry was read.
        bool load();
        // Writes the whole list; an empty list leaves the file as it was.
        void save() const;

        // Puts the login first and saves the list, unless it is first already. A known login gets its
        // old id copied into _entry; a new one gets one more than the highest id (1 for an empty list).
        // True when the login was known.
        bool add_login(im_login_id& _entry);

        // False for an empty list.
        bool get_first_login(im_login_id& _entry) const;

        std::vector<im_login_id>& entries() { return logins_; }
        const std::vector<im_login_id>& entries() const { return logins_; }
        const std::filesystem::path& file_name() const { return file_name_; }

    private:
        std::vector<im_login_id> logins_;
        std::filesystem::path file_name_;
    };
} // namespace core
