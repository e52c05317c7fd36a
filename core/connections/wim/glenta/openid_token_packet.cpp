#include "openid_token_packet.h"

namespace core::wim::glenta
{
    openid_token_packet::openid_token_packet(wim_packet_params _params) : auth_token_packet(std::move(_params)) {}

    int32_t openid_token_packet::parse_results(const rapidjson::Value& _results)
    {
        if (!read_string(_results, "access_token", access_token_) || !read_string(_results, "refresh_token", refresh_token_) ||
            !read_string(_results, "id_token", id_token_))
            return wpie_invalid_response;
        return auth_token_packet::parse_results(_results);
    }
} // namespace core::wim::glenta
