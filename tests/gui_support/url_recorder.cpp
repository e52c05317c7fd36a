#include "tests/gui_support/url_recorder.h"

#include <QDesktopServices>

namespace testing_support
{
    UrlRecorder::UrlRecorder()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "record");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "record");
    }

    UrlRecorder::~UrlRecorder()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
} // namespace testing_support
