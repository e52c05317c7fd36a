#pragma once

#include <QStringList>
#include <QtGlobal>

namespace gui_testing
{
    // Collects every Qt message while it lives (one at a time).
    class LogCapture
    {
    public:
        LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { current() = this; }
        ~LogCapture()
        {
            qInstallMessageHandler(previous_);
            current() = nullptr;
        }
        LogCapture(const LogCapture&) = delete;
        LogCapture& operator=(const LogCapture&) = delete;

        const QStringList& lines() const { return lines_; }
        int count(const QString& _text) const
        {
            int n = 0;
            for (const auto& line : lines_)
                n += line.contains(_text) ? 1 : 0;
            return n;
        }
        bool contains(const QString& _text) const { return count(_text) > 0; }

    private:
        static LogCapture*& current()
        {
            static LogCapture* capture = nullptr;
            return capture;
        }
        static void handle(QtMsgType, const QMessageLogContext&, const QString& _message)
        {
            if (current())
                current()->lines_.push_back(_message);
        }

        QtMessageHandler previous_;
        QStringList lines_;
    };
} // namespace gui_testing
