#include "helpers.h"

#include <sstream>

#include <openssl/sha.h>

#include "platform/debugger.h"

namespace core::tools
{
    std::string to_string_with_precision(double _value, int _precision)
    {
        std::ostringstream out;
        out.precision(_precision);
        out << _value;
        return out.str();
    }

    void set_thread_name_for_debugger(uint32_t _thread_id, const char* _name)
    {
        if (!_name || !platform::is_debugger_present())
            return;
        platform::set_thread_name_by_id(_thread_id, _name);
    }

    std::string salted_sha256_hex(const std::string& _text, const std::string& _salt)
    {
        const std::string data = _salt + _text;
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);

        static constexpr char hex[] = "0123456789abcdef";
        std::string result;
        result.reserve(2 * SHA256_DIGEST_LENGTH);
        for (const auto byte : digest)
        {
            result.push_back(hex[byte >> 4]);
            result.push_back(hex[byte & 0x0F]);
        }
        return result;
    }
} // namespace core::tools
