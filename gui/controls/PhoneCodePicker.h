#pragma once

#include <QImage>
#include <QWidget>

namespace Ui
{
    // The country flag that opens the country chooser.
    class PhoneCodePicker : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void countrySelected(const QString& _code);

    public:
        explicit PhoneCodePicker(QWidget* _parent);

        void setCode(const QString& _code);
        const QString& code() const { return code_; }
        bool isKnownCode(const QString& _code) const;
        void showCountryPicker();
        const QImage& flag() const { return flag_; }

    protected:
        void mouseReleaseEvent(QMouseEvent* _event) override;
        void paintEvent(QPaintEvent* _event) override;

    private:
        void updateFlag(const QString& _countryName);

        QImage flag_;
        QString code_;
        bool known_ = true;
    };
} // namespace Ui
