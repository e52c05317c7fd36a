#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui
{
    class TextEditEx;

    // The composer as its submit button sees it: the chat it writes to and whether anything was
    // typed. Only this much exists until the composer itself is built.
    class InputWidget : public QWidget
    {
        Q_OBJECT

    public:
        InputWidget(QWidget* _parent, const QString& _contact);

        const QString& contact() const { return contact_; }
        void setTextEdit(TextEditEx* _edit);
        // Nothing but white space counts as empty.
        bool isInputEmpty() const;

    private:
        QString contact_;
        QPointer<TextEditEx> edit_;
    };
} // namespace Ui
