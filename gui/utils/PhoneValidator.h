#pragma once

#include <QValidator>

namespace Utils
{
    // Digits only (and one leading "+" in a code field); a pasted full international number is
    // handed on through the event hub as code and number instead of being accepted.
    class PhoneValidator : public QValidator
    {
    public:
        PhoneValidator(QObject* _parent, bool _isCode, bool _detectFullNumber);

        // Acceptable or Invalid, never Intermediate.
        QValidator::State validate(QString& _input, int& _pos) const override;

    private:
        bool isCode;
        bool detectFullNumber;
    };
} // namespace Utils
