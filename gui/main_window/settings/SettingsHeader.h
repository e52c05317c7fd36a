#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Ui
{
    // The header above a settings page: back, the page title and an optional right button.
    class SettingsHeader : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void backClicked();
        void rightButtonClicked();

    public:
        explicit SettingsHeader(QWidget* _parent = nullptr);

        void setText(const QString& _text);
        bool hasText() const;
        QString text() const;
        // The right button shows while its text is not empty.
        void setRightText(const QString& _text);
        void setRightTextEnabled(bool _enabled);
        QPushButton* rightButton() const { return right_; }

    private:
        QLabel* title_;
        QPushButton* right_;
    };
} // namespace Ui
