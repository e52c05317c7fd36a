#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core::wim
{
    // The browser sign-in the core started last: the "state" it must come back with and the PKCE
    // verifier whose challenge went out with it. One at a time, process-wide, since the sign-in
    // callback reaches a new session; any thread.
    struct oauth_authorization
    {
        std::string state;
        std::string code_challenge; // S256 of the verifier, base64url without padding
    };

    // How long a started sign-in may come back.
    constexpr std::chrono::minutes oauth_authorization_lifetime{10};

    // A fresh state and verifier; replaces one still pending.
    oauth_authorization begin_oauth_authorization();
    // The verifier when _state is the pending one and still valid; the pending sign-in ends either way
    // unless nothing is pending.
    std::optional<std::string> take_oauth_code_verifier(std::string_view _state);
    // The challenge of a verifier.
    std::string make_code_challenge(std::string_view _verifier);

    // Replaces the clock (tests); an empty function restores the steady clock.
    void set_oauth_authorization_clock(std::function<std::chrono::steady_clock::time_point()> _clock);
} // namespace core::wim
