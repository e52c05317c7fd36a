#pragma once

#include <cstdint>

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include "common.shared/config/config.h"
#include "common.shared/utils/testing.h"

// Helpers shared by the sign-in page's source files.
namespace Ui::login_page_detail
{
    using config::features;

    inline bool on(features _f)
    {
        return config::get().is_on(_f);
    }

    inline QString tr(const char* _text)
    {
        return QCoreApplication::translate("login_page", _text);
    }

    enum Pages
    {
        PhonePage = 0,
        CodePage = 1,
        PasswordPage = 2,
        IntroducePage = 3,
        ReportPage = 4,
        OAuth2Page = 5,
        WaitPage = 6,
    };

    inline void setChildName(QObject* _o, const char* _role)
    {
        Testing::markForAutomation(_o, QStringLiteral("AS LoginPage ") + QLatin1String(_role));
    }

    // The phone-number analysis is shared by every page object of the process.
    struct PhoneState
    {
        int unanswered = 0;
        int64_t typingSeq = 0;
        int64_t restoreSeq = 0;
        int retries = 0;
    };
    PhoneState& phoneState();
} // namespace Ui::login_page_detail
