#include "log_categories.h"

// The second argument is the lowest message type written without a filter rule.
Q_LOGGING_CATEGORY(lcAutoupdates, "autoupdates", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCurl, "curl", QtCriticalMsg)
Q_LOGGING_CATEGORY(lcDraft, "draft", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHistory, "history", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHistoryVerbose, "historyVerbose", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPtt, "ptt", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScheduled, "scheduled", QtWarningMsg)
Q_LOGGING_CATEGORY(lcQloplugins, "qloplugins", QtInfoMsg)
// No writer yet: registered so that its rules are known.
Q_LOGGING_CATEGORY(lcWebserver, "webserver", QtCriticalMsg)

log_category_list allLogCategories()
{
    return {lcCurl(), lcWebserver(), lcAutoupdates(), lcScheduled(), lcPtt(), lcDraft(), lcQloplugins(), lcHistory(), lcHistoryVerbose()};
}
