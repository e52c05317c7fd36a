#pragma once

#include <QString>

namespace PhoneFormatter
{
    // The number as shown to the user; unchanged until the phone formatting arrives.
    inline QString formatted(const QString& _phone)
    {
        return _phone;
    }
} // namespace PhoneFormatter
