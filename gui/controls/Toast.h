#pragma once

#include <QLabel>

namespace Ui
{
    // A short text shown over the bottom of a window, gone after a few seconds.
    class Toast : public QLabel
    {
        Q_OBJECT

    public:
        Toast(const QString& _text, int _maxLines, QWidget* _parent);
    };
} // namespace Ui

namespace Utils
{
    // A plain text toast of at most _maxLines lines over the main window, named "toast" followed by
    // _nameSuffix; nothing while there is no main window.
    void showToastOverMainWindowNamed(const QString& _text, int _maxLines, const QString& _nameSuffix);
} // namespace Utils
