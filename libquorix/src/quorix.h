#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Typed look-ups of the remote configuration. Each answers the caller's default until values
// have been loaded, and whenever the loaded values lack the key or hold another kind of value
// there (no conversion between kinds).
namespace quorixlib
{
    // Only the JSON literals true and false.
    bool value_bool(const char* _key, bool _default);
    // Only a number that fits a signed 32-bit integer.
    int32_t value_int(const char* _key, int32_t _default);
    // Any integer that fits a signed 64-bit integer; nothing when the caller's default applies.
    std::optional<int64_t> find_int64(const char* _key);
    // Only a JSON string.
    std::string value_string(const char* _key, std::string_view _default);

    // Installs the members of a JSON object as the loaded values (the client does this with each
    // accepted configuration). False, nothing changed, when the text is not an object.
    bool publish_values(std::string_view _config_object_json);

    namespace testing
    {
        // Installs the members of a JSON object as the loaded values, the way an accepted
        // answer of the service does. False (nothing changed) when the text is not an object.
        bool set_values(std::string_view _config_object_json);
        // Back to "nothing loaded": every look-up answers its default.
        void clear_values();
    } // namespace testing
} // namespace quorixlib
