#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui
{
    class TextEditEx;
    class InputPanelMain;
    class SubmitButton;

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

        // Builds the writing panel and its submit button (voice state) on first use; the text
        // edit becomes the panel's. Pressing Enter or the button sends nothing yet.
        InputPanelMain* showMainPanel(int _features, int _mode);
        InputPanelMain* mainPanel() const { return panel_; }
        SubmitButton* submitButton() const { return submit_; }

    protected:
        void resizeEvent(QResizeEvent* _event) override;

    private:
        void placeSubmitButton();

        InputPanelMain* panel_ = nullptr;
        SubmitButton* submit_ = nullptr;
        QString contact_;
        QPointer<TextEditEx> edit_;
    };
} // namespace Ui
