#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace core::archive
{
    // The name record of one user as an answer's "persons" list gives it.
    struct person
    {
        std::string friendly;
        std::string nick;
        std::optional<bool> official;
        // given only where the service names them apart
        std::string first_name = {};
        std::string middle_name = {};
        std::string last_name = {};
    };

    // User id -> name record, ordered by id.
    using persons_map = std::shared_ptr<std::map<std::string, person>>;
} // namespace core::archive
