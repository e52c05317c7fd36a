#pragma once

#include "gui/controls/BaseInputContainer.h"

namespace Ui
{
    // The sign-in page's phone entry: country-code picker and number.
    class PhoneInputContainer : public BaseInputContainer
    {
        Q_OBJECT

    public:
        explicit PhoneInputContainer(QWidget* _parent);
    };

    // The sign-in page's entry of the code sent by SMS or told by a call.
    class CodeInputContainer : public BaseInputContainer
    {
        Q_OBJECT

    public:
        explicit CodeInputContainer(QWidget* _parent);
    };
} // namespace Ui
