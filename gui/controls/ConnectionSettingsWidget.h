#pragma once

#include <memory>
#include <vector>

#include <QWidget>

class QComboBox;
class QSpacerItem;

namespace Ui
{
    class CheckBox;
    class GeneralDialog;
    class LineEditEx;

    // The proxy form: type, host and port, optional credentials, the system proxy switch.
    class ConnectionSettingsWidget : public QWidget
    {
        Q_OBJECT

    public:
        explicit ConnectionSettingsWidget(QWidget* _parent);
        ~ConnectionSettingsWidget() override;

        // Runs the dialog; an accepted one is saved.
        void execute();
        GeneralDialog* dialog() const { return dialog_.get(); }

        void showProxyFields(bool _show, bool _auth);
        void showAuthFields(bool _on);
        void updateProxyFields(bool _show);

    public Q_SLOTS:
        void enterClicked();
        void onHostTextChanged(const QString& _text);

    private:
        void selectType(int _index);
        void save();
        bool isHttp() const;

        LineEditEx* password_ = nullptr;
        LineEditEx* username_ = nullptr;
        LineEditEx* host_ = nullptr;
        LineEditEx* port_ = nullptr;
        CheckBox* authBox_ = nullptr;
        QComboBox* typeChooser_ = nullptr;
        QComboBox* authChooser_ = nullptr;
        QWidget* content_ = nullptr;
        std::unique_ptr<GeneralDialog> dialog_;
        std::vector<int> types_;
        std::vector<int> authTypes_;
        int typeIndex_ = 0;
        int authIndex_ = 0;
        QSpacerItem* spacer_ = nullptr;
        QWidget* authTypeContainer_ = nullptr;
        CheckBox* systemProxyBox_ = nullptr;
    };
} // namespace Ui
