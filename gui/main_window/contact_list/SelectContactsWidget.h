#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace Ui
{
    // The contact-selection dialog; here only its country list.
    class SelectContactsWidget : public QObject
    {
        Q_OBJECT

    public:
        enum Mode
        {
            CountryList = 16,
        };

        SelectContactsWidget(int _mode, const QString& _title, const QString& _cancelText, QWidget* _parent);

        // Runs modally; true when a country was chosen, which the country model then holds.
        bool show();

    private:
        int mode_;
        QString title_;
        QString cancelText_;
        QWidget* parent_;
    };
} // namespace Ui
