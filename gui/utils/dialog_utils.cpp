#include "gui/utils/dialog_utils.h"

#include <memory>

#include <QCoreApplication>

#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/SemitransparentWindowAnimated.h"
#include "gui/controls/TextEditEx.h"
#include "gui/controls/UrlEditDialog.h"
#include "gui/fonts.h"
#include "gui/main_window/MainWindow.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/utils.h"

namespace dialog_utils_detail
{
    QWidget* parentOf(QWidget* _first, QWidget* _second)
    {
        if (_first)
            return _first;
        if (_second)
            return _second;
        return Utils::InterConnector::instance().getMainWindow();
    }

    Ui::GeneralDialog::Options optionsWith(bool _fade)
    {
        Ui::GeneralDialog::Options options;
        options.withSemiwindowAnimation_ = _fade;
        return options;
    }

    void addHeader(Ui::GeneralDialog* _dialog, const QString& _header)
    {
        if (!_header.isEmpty())
            _dialog->addLabel(_header, Qt::AlignLeft | Qt::AlignTop, -1);
    }
} // namespace dialog_utils_detail

namespace Utils
{
    using namespace dialog_utils_detail;

    Ui::GeneralDialog* createConfirmationDialog(const QString& _buttonLeft, const QString& _buttonRight, const QString& _text,
                                                const QString& _header, QWidget* _parent, QWidget* _parentSecond, bool _fade)
    {
        auto dialog = new Ui::GeneralDialog(nullptr, parentOf(_parent, _parentSecond), optionsWith(_fade));
        addHeader(dialog, _header);
        if (!_text.isEmpty())
            dialog->addText(_text, Utils::scaleValue(12));
        dialog->addButtonsPair(_buttonLeft, _buttonRight);
        return dialog;
    }

    bool getConfirmation(const QString& _buttonLeft, const QString& _buttonRight, const QString& _text, const QString& _header,
                         QWidget* _parent, QWidget* _parentSecond, bool _fade)
    {
        std::unique_ptr<Ui::GeneralDialog> dialog(
            createConfirmationDialog(_buttonLeft, _buttonRight, _text, _header, _parent, _parentSecond, _fade));
        dialog->overlay()->raise();
        return dialog->execute();
    }

    bool getDeleteConfirmation(const QString& _buttonLeft, const QString& _buttonRight, const QString& _text, const QString& _header,
                               QWidget* _parent, QWidget* _parentSecond, bool _fade)
    {
        std::unique_ptr<Ui::GeneralDialog> dialog(
            createConfirmationDialog(_buttonLeft, _buttonRight, _text, _header, _parent, _parentSecond, _fade));
        if (auto right = dialog->nextButton())
            right->changeRole(Ui::CONFIRM_DELETE);
        return dialog->execute();
    }

    bool getErrorConfirmation(const QString& _buttonLeft, const QString& _buttonRight, const QString&, const QString& _header,
                              const QString& _errorText, QWidget* _parent)
    {
        auto dialog = std::make_unique<Ui::GeneralDialog>(nullptr, parentOf(_parent, nullptr));
        addHeader(dialog.get(), _header);
        dialog->addError(_errorText);
        dialog->addButtonsPair(_buttonLeft, _buttonRight);
        return dialog->execute();
    }

    bool showInfoDialog(const QString& _buttonText, const QString& _text, const QString& _header, QWidget* _parent, QWidget* _parentSecond,
                        bool _fade)
    {
        auto dialog = std::make_unique<Ui::GeneralDialog>(nullptr, parentOf(_parent, _parentSecond), optionsWith(_fade));
        addHeader(dialog.get(), _header);
        dialog->addText(_text, Utils::scaleValue(12));
        dialog->addAcceptButton(_buttonText, true);
        return dialog->execute();
    }

    void showTextAlert(const QString& _text)
    {
        auto dialog = std::make_unique<Ui::GeneralDialog>(nullptr, Utils::InterConnector::instance().getMainWindow());
        dialog->addText(_text, Utils::scaleValue(12), Fonts::appFontScaled(21),
                        Styling::getParameters().getColor(Styling::StyleVariable::TEXT_SOLID));
        dialog->addAcceptButton(QCoreApplication::translate("bots", "Ok"), true);
        dialog->execute();
    }

    bool showLinkEditDialog(QTextEdit* _edit, const QString& _linkDisplayText, QString& _url)
    {
        auto dialog = Ui::UrlEditDialog::create(Utils::InterConnector::instance().getMainWindow(false), _edit, _linkDisplayText, _url);
        const bool accepted = dialog->execute();
        if (accepted)
            _url = dialog->getUrl();
        return accepted;
    }

    bool editLink(Ui::TextEditEx* _edit, const QString& _displayText, QString& _url)
    {
        return showLinkEditDialog(_edit, _displayText, _url);
    }
} // namespace Utils
