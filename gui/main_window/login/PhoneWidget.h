#pragma once

#include <QWidget>

namespace Ui
{
    // The attach-phone widget; it only shows its texts until the phone entry arrives.
    class PhoneWidget : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void requestClose();

    public:
        PhoneWidget(QWidget* _parent, const QString& _title, const QString& _text, bool _closable);
        // The service confirmed the number, or the user chose to sign out.
        bool isAttached() const { return attached_; }
        void setAttached(bool _attached) { attached_ = _attached; }

    private:
        bool attached_ = false;
    };
} // namespace Ui
