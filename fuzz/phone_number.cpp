// Arbitrary bytes as a phone number through the display formatting, the split into code and
// number, the as-you-type formatting and the validator of the phone fields.
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "gui/utils/PhoneFormatter.h"
#include "gui/utils/PhoneValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const auto text = QString::fromUtf8(reinterpret_cast<const char*>(_data), int(_size));
    const auto formatted = Utils::formatPhoneNumber(text);
    if (text.isEmpty() != formatted.isEmpty())
        std::abort();
    QString table;
    if (Utils::formatPhoneByCountryTable(text, table) == text.isEmpty())
        std::abort();
    QString code;
    QString national;
    if (Utils::splitPhoneNumber(text, code, national) && !code.startsWith(u'+'))
        std::abort();
    const auto asYouType = Utils::formatNationalPhoneAsYouType(QStringLiteral("+7"), text);
    if (!text.contains(QStringLiteral("+7")) && asYouType.contains(QStringLiteral("+7")))
        std::abort();
    for (bool isCode : {false, true})
    {
        for (bool detect : {false, true})
        {
            Utils::PhoneValidator validator(nullptr, isCode, detect);
            QString input = text;
            int pos = 0;
            if (validator.validate(input, pos) == QValidator::Intermediate)
                std::abort();
        }
    }
    return 0;
}
