#pragma once

#include <QString>

class QWidget;
class QTextEdit;

namespace Ui
{
    class GeneralDialog;
    class TextEditEx;
} // namespace Ui

namespace Utils
{
    // Small modal dialogs. The parent is the first non-null parent given, else the main window.
    Ui::GeneralDialog* createConfirmationDialog(const QString& _buttonLeft, const QString& _buttonRight, const QString& _text,
                                                const QString& _header, QWidget* _parent = nullptr, QWidget* _parentSecond = nullptr,
                                                bool _withSemiwindowAnimation = true);
    bool getConfirmation(const QString& _buttonLeft, const QString& _buttonRight, const QString& _text, const QString& _header,
                         QWidget* _parent = nullptr, QWidget* _parentSecond = nullptr, bool _withSemiwindowAnimation = true);
    bool getDeleteConfirmation(const QString& _buttonLeft, const QString& _buttonRight, const QString& _text, const QString& _header,
                               QWidget* _parent = nullptr, QWidget* _parentSecond = nullptr, bool _withSemiwindowAnimation = true);
    bool getErrorConfirmation(const QString& _buttonLeft, const QString& _buttonRight, const QString& _unused, const QString& _header,
                              const QString& _errorText, QWidget* _parent = nullptr);
    bool showInfoDialog(const QString& _buttonText, const QString& _text, const QString& _header, QWidget* _parent = nullptr,
                        QWidget* _parentSecond = nullptr, bool _withSemiwindowAnimation = true);
    void showTextAlert(const QString& _text);
    // The link editor of the input; on accept _url becomes the edited link.
    bool showLinkEditDialog(QTextEdit* _edit, const QString& _linkDisplayText, QString& _url);
    // The link editor over the main window for the link a rich text edit is about to get.
    bool editLink(Ui::TextEditEx* _edit, const QString& _displayText, QString& _url);
} // namespace Utils
