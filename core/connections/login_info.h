#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace core
{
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

        // Appends the file's entries (it never empties the list first). True when the list
        // is not empty afterwards and nothing failed. An entry without its id or its login
        // empties the whole list: the file cannot be trusted.
        bool load();
        // Writes the whole list; an empty list leaves the file as it was.
        void save() const;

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
