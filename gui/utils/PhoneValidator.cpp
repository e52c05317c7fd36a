#include "gui/utils/PhoneValidator.h"

#include <QRegularExpression>

#include "gui/utils/InterConnector.h"
#include "gui/utils/PhoneFormatter.h"

namespace Utils
{
    namespace phone_validator_detail
    {
        const QRegularExpression& separators()
        {
            static const QRegularExpression re(QStringLiteral("[\\s\\-\\(\\)]*"), QRegularExpression::UseUnicodePropertiesOption);
            return re;
        }
    } // namespace phone_validator_detail

    PhoneValidator::PhoneValidator(QObject* _parent, bool _isCode, bool _detectFullNumber)
        : QValidator(_parent), isCode(_isCode), detectFullNumber(_detectFullNumber)
    {
    }

    QValidator::State PhoneValidator::validate(QString& _input, int& _pos) const
    {
        Q_UNUSED(_pos)
        if (detectFullNumber)
        {
            QString code;
            QString number;
            if (splitPhoneNumber(_input, code, number))
            {
                Q_EMIT Utils::InterConnector::instance().fullPhoneNumber(code, number);
                return QValidator::Invalid;
            }
        }
        _input.remove(phone_validator_detail::separators());
        if (!isCode)
            _input.remove(QLatin1Char('+'));
        for (int i = 0; i < _input.size(); ++i)
        {
            const QChar c = _input.at(i);
            if (c.isDigit())
                continue;
            if (isCode && i == 0 && c == u'+')
                continue;
            return QValidator::Invalid;
        }
        return QValidator::Acceptable;
    }
} // namespace Utils
