#pragma once

#include <memory>

#include "core/archive/persons.h"

namespace core::wim
{
    // Second base of requests and events whose answer carries "persons".
    class persons_packet
    {
    public:
        virtual ~persons_packet() = default;
        virtual const std::shared_ptr<archive::persons_map>& get_persons() const = 0;
    };
} // namespace core::wim
