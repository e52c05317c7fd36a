#pragma once

#include <utility>

#include <QSize>
#include <QString>

class QWidget;

namespace Utils
{
    // Whether automatic updates may run, and when not, why.
    std::pair<bool, QString> updatesAllowed();
    // Ends the event loop with 10, which the start-up treats as a restart.
    void restartApplication();

    // The interface scale: 1, 1.25, 1.5, 2, 2.5 or 3; anything else stores 1.
    void initScaleCoefficient(double _coefficient);
    double getScaleCoefficient();
    void setScaleCoefficient(double _coefficient);
    // The screen's own scale (logical DPI / 96, at most 3), by the same rule.
    void setBasicScaleCoefficient(double _coefficient);
    double getBasicScaleCoefficient();
    int scaleValue(int _value);
    QSize scaleValue(QSize _size);

    // The product short name followed by ".desktop".
    QString productKeyName();
    // "SOFTWARE\<product key name>" under the current user.
    QString productRegistryPath();
    // The "startup" value of the product key: start at sign-in.
    bool isStartOnStartup();
    void setStartOnStartup(bool _start);
    bool isDigitsOnly(const QString& _text);

    // A toast over the main window; nothing while there is none.
    void showToastOverMainWindow(const QString& _text, int _bottomOffset, int _maxLines = 1);
    // A modal dialog with a header, a text and one button; true when accepted.
    bool showUrlEditDialog(const QString& _buttonText, const QString& _text, const QString& _header, QWidget* _parent = nullptr);
} // namespace Utils
