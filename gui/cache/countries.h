#pragma once

#include <vector>

#include <QString>

namespace Ui::countries
{
    struct Country
    {
        int phoneCode = 0;
        // two lower-case letters
        QString iso;
    };

    // The countries with their telephone codes.
    const std::vector<Country>& get();
} // namespace Ui::countries
