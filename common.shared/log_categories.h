#pragma once

#include <functional>
#include <vector>

#include <QLoggingCategory>

// Named categories for noisy or separable areas, so that the filter rules of
// "logging.ini" can switch one area on or off without touching the rest.
// Each accessor creates its category on first use (thread-safe).
Q_DECLARE_LOGGING_CATEGORY(lcAutoupdates)
Q_DECLARE_LOGGING_CATEGORY(lcCurl)
Q_DECLARE_LOGGING_CATEGORY(lcDraft)
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
Q_DECLARE_LOGGING_CATEGORY(lcHistoryVerbose)
Q_DECLARE_LOGGING_CATEGORY(lcPtt)
Q_DECLARE_LOGGING_CATEGORY(lcScheduled)
Q_DECLARE_LOGGING_CATEGORY(lcQloplugins)
Q_DECLARE_LOGGING_CATEGORY(lcWebserver)

using log_category_list = std::vector<std::reference_wrapper<const QLoggingCategory>>;

// All nine, in the order the logging set-up registers them with the log writer.
log_category_list allLogCategories();
