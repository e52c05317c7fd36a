#pragma once

#include "core/archive/persons.h"

namespace core::wim
{
    // Requests and events whose answer names other users; the session merges these names.
    class persons_packet
    {
    public:
        virtual ~persons_packet() = default;
        virtual const archive::persons_map& get_persons() const = 0;
    };
} // namespace core::wim
