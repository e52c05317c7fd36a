#pragma once

#include <tuple>
#include <unordered_set>
#include <utility>

#include <QWidget>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/types/user_info.h"

class QStackedWidget;
class QVBoxLayout;

namespace Ui
{
    class DialogButton;
    class LineEditEx;
    class PhoneLineEdit;

    // The "New contact" form: first and last name, the phone with its country code, and a hint
    // under the phone that the core's analysis of the number fills.
    class AddNewContactWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void formDataIncomplete();
        void formDataSufficient();
        void formSubmissionRequested();

    public:
        explicit AddNewContactWidget(QWidget* _parent);

        // The phone, the last name and the first name.
        std::tuple<QString, QString, QString> getFormData() const;

        LineEditEx* firstNameEdit() const { return firstName_; }
        LineEditEx* lastNameEdit() const { return lastName_; }
        LineEditEx* plainPhoneEdit() const { return plainPhone_; }
        PhoneLineEdit* phoneEdit() const { return phone_; }
        QString hintText() const { return hint_->getText(); }
        Styling::ThemeColorKey hintColor() const { return hint_->getColorKey(); }
        bool isPhoneValid() const { return phoneValid_; }

    protected:
        void keyPressEvent(QKeyEvent* _event) override;
        void showEvent(QShowEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;

    private Q_SLOTS:
        void onFormChanged();
        void onFullPhoneChanged(const QString& _fullPhone);
        void onPhoneInfoResult(qint64 _seq, const Data::PhoneInfo& _data);

    private:
        bool isSufficient() const;
        void setHint(const QString& _text, Styling::StyleVariable _color);
        void resetHint();
        void setNumberStyle(const QString& _qss);
        void setupFocusChain();

        QVBoxLayout* layout_;
        LineEditEx* firstName_;
        LineEditEx* lastName_;
        LineEditEx* plainPhone_;
        PhoneLineEdit* phone_;
        TextRendering::TextUnitPtr title_;
        TextRendering::TextUnitPtr hint_;
        std::unordered_set<qint64> waitingPhoneInfo_;
        bool phoneValid_ = false;
    };

    // The dialog's main widget: the form page and the wiring of the dialog's buttons to the core.
    class AddNewContactStackedWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void finished();

    public:
        explicit AddNewContactStackedWidget(QWidget* _parent);

        // Accept, cancel.
        void setButtons(std::pair<DialogButton*, DialogButton*> _buttons);
        void setName(const QString& _name);
        void setPhone(const QString& _phone);

        bool isNotSynchronized() const { return notSynchronized_; }
        AddNewContactWidget* form() const { return form_; }

    private Q_SLOTS:
        void onOkClicked();
        void onSyncAdressBook();
        void onFormDataIncomplete();
        void onFormDataSufficient();

    private:
        QStackedWidget* stack_;
        AddNewContactWidget* form_;
        DialogButton* okButton_ = nullptr;
        DialogButton* cancelButton_ = nullptr;
        QVBoxLayout* layout_;
        QString phone_;
        QString lastName_;
        QString firstName_;
        bool notSynchronized_ = true;
        int formIndex_ = -1;
    };
} // namespace Ui
