#pragma once

#include "gui/main_window/TermsPrivacyWidget.h"

class QCheckBox;

namespace Ui
{
    class CustomButton;

    // The two consents (confidential data, personal data) the user ticks before signing in goes
    // on; "Accept" stays disabled until both are ticked.
    class UserAgreementWidget : public TermsPrivacyWidgetBase
    {
        Q_OBJECT

    Q_SIGNALS:
        void userAgreementAccepted();

    public:
        UserAgreementWidget(const QString& _confidentialUrl, const QString& _personalDataUrl, QWidget* _parent = nullptr);

        QCheckBox* confidentialCheckbox() const { return confidentialCheckbox_; }
        QCheckBox* personalDataCheckbox() const { return personalDataCheckbox_; }
        CustomButton* backButton() const { return backButton_; }

    public Q_SLOTS:
        void resetChecks();
        void goBack();

    protected Q_SLOTS:
        void onAgreeClicked() override;

    protected:
        int getButtonFontSize() const override { return 15; }
        void initContent() override;
        void placeContent() override;

    private Q_SLOTS:
        void check();

    private:
        QWidget* makeRow(QCheckBox*& _box, const QString& _boxName, const QString& _url, const QString& _linkText,
                         const QString& _labelName);

        QCheckBox* confidentialCheckbox_ = nullptr;
        QCheckBox* personalDataCheckbox_ = nullptr;
        QWidget* checkboxArea_ = nullptr;
        CustomButton* backButton_ = nullptr;
        QString confidentialUrl_;
        QString personalDataUrl_;
    };
} // namespace Ui
