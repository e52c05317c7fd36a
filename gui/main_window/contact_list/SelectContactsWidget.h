#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace Ui
{
    // The contact-selection dialog: the country list, and an empty contact picker until the
    // picker's list exists.
    class SelectContactsWidget : public QObject
    {
        Q_OBJECT

    public:
        enum Mode
        {
            Contacts = 13,
            CountryList = 16,
        };

        SelectContactsWidget(int _mode, const QString& _title, const QString& _cancelText, QWidget* _parent);
        SelectContactsWidget(int _mode, const QString& _title, QWidget* _parent);

        // Runs modally. The country list: true when a country was chosen, which the country model
        // then holds; the contact picker: true when accepted.
        bool show();

    private:
        bool showEmptyPicker();

        int mode_;
        QString title_;
        QString cancelText_;
        QWidget* parent_;
    };
} // namespace Ui
