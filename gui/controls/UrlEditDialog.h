#pragma once

#include <memory>

#include "gui/controls/GeneralDialog.h"

class QLabel;

namespace Ui
{
    class TextEditEx;

    // The popup in which the user types or corrects the address of a link; it closes only
    // with one complete URL.
    class UrlEditDialog : public GeneralDialog
    {
        Q_OBJECT

    public:
        static std::unique_ptr<UrlEditDialog> create(QWidget* _parent, QWidget* _contentParent, const QString& _displayText,
                                                     const QString& _url);

        UrlEditDialog(QWidget* _mainWidget, QWidget* _parent, TextEditEx* _urlEdit, QLabel* _errorLabel);
        ~UrlEditDialog() override;

        QString getUrl() const;
        void setUrlValid(bool _valid);
        TextEditEx* urlEdit() const { return urlEdit_; }

    public Q_SLOTS:
        void accept() override;

    private:
        TextEditEx* urlEdit_;
        QLabel* errorLabel_;
    };
} // namespace Ui
