#pragma once

namespace core
{
    // The user's privacy choice for one group of settings, as "privacy_settings/set" carries it.
    class privacy_settings
    {
    };
} // namespace core
