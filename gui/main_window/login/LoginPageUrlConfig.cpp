// Errors of the external server configuration on the sign-in page, and the host-name question.

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/controls/BaseInputContainer.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LineEditEx.h"
#include "gui/main_window/LoginPage.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/login/LoginPageDetail.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/dialog_utils.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace login_url_config_detail
    {
        // Dialogs go over the main window; a page shown on its own (tests) carries them itself.
        QWidget* dialogParent(QWidget* _page)
        {
            if (QWidget* main = Utils::InterConnector::instance().getMainWindow())
                return main;
            return _page->window();
        }

        void styleHostEdit(LineEditEx* _edit)
        {
            const auto p = Styling::getParameters();
            using SV = Styling::StyleVariable;
            Utils::applyStyle(_edit, p.getLineEditQss(false, 48, SV::BASE_BRIGHT, 1.0) +
                                         QStringLiteral("QLineEdit{background-color:%1;}").arg(p.getColorHex(SV::BASE_BRIGHT, 0.5)));
        }
    } // namespace login_url_config_detail

    using namespace login_page_detail;
    using namespace login_url_config_detail;

    void LoginPage::onUrlConfigError(int _error)
    {
        nextButton_->setEnabled(true);
        QString header = tr("Configuration error");
        QString button = tr("OK");
        QString text;
        switch (_error)
        {
        case 0:
            return;
        case 1:
        case 2:
            askServerHostname();
            return;
        case 3:
            text = tr("It is necessary to supplement the server configuration for the application to work. Contact system administrator");
            break;
        case 4:
        case 5:
            text = tr("Invalid server configuration format. Contact system administrator");
            break;
        case 6:
            header.clear();
            button = tr("Close");
            text = tr("An error occurred during authorization. Please try again later");
            break;
        default:
            text = tr("Unknown error. Contact system administrator");
            break;
        }
        Utils::showInfoDialog(button, text, header, dialogParent(this));
    }

    void LoginPage::askServerHostname()
    {
        auto content = new QWidget();
        auto layout = new QVBoxLayout(content);
        layout->setContentsMargins(Utils::scaleValue(8), Utils::scaleValue(16), Utils::scaleValue(8), 0);
        auto edit = new LineEditEx(content);
        edit->setPlaceholderText(tr("Enter hostname"));
        edit->setTextColor(Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));
        edit->setCustomPlaceholderColor(Styling::ThemeColorKey(Styling::StyleVariable::BASE_PRIMARY));
        setChildName(edit, "hostnameInput");
        styleHostEdit(edit);
        connect(&Styling::getThemesContainer(), &Styling::ThemesContainer::colorSchemeChanged, edit, [edit] { styleHostEdit(edit); });
        const auto preset = config::get().qstring_value(config::values::external_config_preset_url);
        if (!preset.isEmpty())
            edit->setText(preset);
        layout->addWidget(edit);

        auto dialog = std::make_unique<GeneralDialog>(content, dialogParent(this));
        dialog->addLabel(tr("Configuration error"), Qt::AlignTop | Qt::AlignLeft, -1);
        dialog->addText(tr("Invalid server configuration hostname. Contact system administrator"), Utils::scaleValue(12));
        dialog->addButtonsPair(tr("Cancel"), tr("OK"));
        connect(edit, &LineEditEx::enter, dialog.get(), &GeneralDialog::acceptDialog);
        QPointer<LoginPage> guard(this);
        const bool accepted = dialog->execute();
        const auto host = edit->text().trimmed();
        dialog.reset();
        if (!guard || !accepted || host.isEmpty())
            return;

        auto login = loginInput_->text().trimmed().toLower();
        if (const int at = login.indexOf(QLatin1Char('#')); at >= 0)
            login.truncate(at);
        loginInput_->setText(login + QLatin1Char('#') + host);
        nextButton_->click();
    }
} // namespace Ui
