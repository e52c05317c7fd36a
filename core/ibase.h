#pragma once

#include <cstdint>

namespace core
{
    // Every object that crosses the GUI/core boundary is reference-counted: it is
    // born with count 1 and destroyed by the release that brings the count to 0.
    class ibase
    {
    public:
        virtual int32_t add_ref() = 0;
        virtual int32_t release() = 0;

    protected:
        // Only release destroys an object.
        virtual ~ibase() = default;
    };
} // namespace core
