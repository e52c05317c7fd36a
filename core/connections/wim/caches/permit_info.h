#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include <rapidjson/document.h>

#include "core/archive/persons.h"

namespace core::wim
{
    // The user's ignored (blocked) contacts as the service reports them, with the persons named
    // in the same answer or event.
    class permit_info
    {
    public:
        using ignore_list = std::unordered_set<std::string>;

        permit_info();
        virtual ~permit_info();

        // 0 when "ignores" or "blocks" is an array, else 5 with nothing changed. Ids add to the list
        // of earlier parses; the persons replace the content of the same persons map.
        int32_t parse_response(const rapidjson::Value& _data);

        const ignore_list& get_ignore_list() const { return ignore_list_; }

        archive::persons_map persons;

    private:
        ignore_list ignore_list_;
    };
} // namespace core::wim
