#pragma once

#include <QItemDelegate>
#include <QWidget>

class QCompleter;

namespace Ui
{
    class LineEditEx;

    // The rows of the country completion list.
    class CountryCodeItemDelegate : public QItemDelegate
    {
    public:
        using QItemDelegate::QItemDelegate;
        QSize sizeHint(const QStyleOptionViewItem& _option, const QModelIndex& _index) const override;
    };

    // A country-code field with completion beside the number field; stray digits and the focus
    // move between the two as the user types.
    class PhoneLineEdit : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void fullPhoneChanged(const QString& _phone);

    public:
        explicit PhoneLineEdit(QWidget* _parent);

        QString getFullPhone() const;
        // The number without blanks, hyphens and parentheses.
        QString getPhone() const;
        // Splits at the first listed code (in country-name order) the text starts with.
        bool setPhone(const QString& _phone);
        void reset();

        LineEditEx* phoneEdit() const { return phoneEdit_; }
        LineEditEx* codeEdit() const { return codeEdit_; }
        QCompleter* completer() const { return completer_; }

    private Q_SLOTS:
        void onCountryCodeClicked();
        void onCountryCodeChanged(const QString& _code);
        void onPhoneChanged();
        void onPhoneEmptyTextBackspace();
        void onAppDeactivated();
        void onFullPhoneNumber(const QString& _code, const QString& _number);

    private:
        void setCodeSilently(const QString& _code);

        LineEditEx* phoneEdit_;
        LineEditEx* codeEdit_;
        QCompleter* completer_;
        bool settingPhone_ = false;
    };
} // namespace Ui
