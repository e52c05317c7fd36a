#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core::tools
{
    class binary_stream;
}

namespace core::wim
{
    // The account's sign-in state, kept in "key/value.au" so that a restart resumes the session
    // without signing in again.
    class auth_parameters
    {
    public:
        auth_parameters();

        // Forgets the ids and tokens; keeps the OAuth2 refresh token, the locale, the password,
        // the login, the lifetime, both clock offsets and the serializable switch.
        void reset();
        bool is_valid() const;

        bool has_atoken() const;
        bool has_o2token() const;
        bool has_glenta_tokens() const;
        bool has_hollis_token() const;

        // Writes nothing when serializable is off.
        void serialize(tools::binary_stream& _stream) const;
        // False, with nothing changed, for a damaged file or one without the required records.
        bool unserialize(tools::binary_stream& _stream);

        void set_access_token(std::string _token) { access_token = std::move(_token); }
        void set_refresh_token(std::string _token) { refresh_token = std::move(_token); }
        void set_token_type(std::string _type) { token_type = std::move(_type); }

        std::string aimid;
        std::optional<std::string> o2token;
        std::optional<std::string> o2refresh_token;
        std::string atoken;
        std::string devid;
        std::string aimsid;
        std::string locale;
        std::string password_md5;
        std::string productguid;
        std::string hollistoken;
        std::string tenant_id;
        int64_t expiredin = 0;
        int64_t timeoffset = 0;
        int64_t timeoffset_local = 0;
        std::string aux_text;
        int32_t aux_number = -1;
        std::string app_version;
        bool serializable = true;
        std::string login;
        std::optional<std::string> access_token;
        std::optional<std::string> refresh_token;
        std::optional<std::string> token_type;
        std::optional<std::string> id_token;
        std::string tasks_miniapp_aimsid;
    };
} // namespace core::wim
