#pragma once

#include <map>
#include <optional>
#include <string>

namespace core::archive
{
    // One entry of the "persons" section of a service answer.
    struct person
    {
        std::string friendly;
        std::string nick;
        std::optional<bool> official;
    };

    // Contact id -> person, compared byte-wise.
    using persons_map = std::map<std::string, person>;
} // namespace core::archive
