#pragma once

#include <QWidget>

namespace Ui
{
    class LineEditEx;
    class TextEditEx;

    // The feedback form: what went wrong and an address for the reply. Sending it comes with
    // the settings pages.
    class ContactUsWidget : public QWidget
    {
        Q_OBJECT

    public:
        ContactUsWidget(QWidget* _parent, bool _loginMode);

        // Back to the editable form; _clear also empties the message.
        void resetForm(bool _clear);

        TextEditEx* messageInput() const { return messageInput_; }
        LineEditEx* emailInput() const { return emailInput_; }

    private:
        TextEditEx* messageInput_;
        LineEditEx* emailInput_;
        bool loginMode_;
    };
} // namespace Ui
