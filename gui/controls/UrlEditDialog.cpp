#include "gui/controls/UrlEditDialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/TextEditEx.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/UrlParser.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/utils.h"

namespace url_edit_dialog_detail
{
    Ui::GeneralDialog::Options urlDialogOptions()
    {
        Ui::GeneralDialog::Options options;
        // a resize of the main window must not close it
        options.ignoredInfos_ = {{0, 0}};
        return options;
    }

    int inputMinimumHeight()
    {
        return Utils::scaleValue(8) + QFontMetrics(Fonts::appFontScaled(16)).height();
    }
} // namespace url_edit_dialog_detail

namespace Ui
{
    using namespace url_edit_dialog_detail;

    std::unique_ptr<UrlEditDialog> UrlEditDialog::create(QWidget* _parent, QWidget* _contentParent, const QString& _displayText,
                                                         const QString& _url)
    {
        auto content = new QWidget(_contentParent);
        content->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
        auto layout = Utils::emptyVLayout(content);
        layout->setContentsMargins(Utils::scaleValue(16), Utils::scaleValue(16), Utils::scaleValue(16), 0);

        auto edit = new TextEditEx(content, Fonts::appFontScaled(16), Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID), true,
                                   true, false);
        Utils::applyStyle(edit, Styling::getParameters().getTextBrowserQss(true, Styling::StyleVariable::BASE_BRIGHT));
        Testing::markForAutomation(edit, QStringLiteral("AS General urlEdit"));
        edit->setPlaceholderText(QCoreApplication::translate("popup_window", "Link"));
        edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setFontUnderline(false);
        edit->setWordWrapMode(QTextOption::WrapAnywhere);
        edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
        edit->setMinimumHeight(inputMinimumHeight());
        edit->setMinimumWidth(Utils::scaleValue(300));
        edit->setHeightOffset(Utils::scaleValue(4));
        edit->setEnterKeyPolicy(TextEditEx::EnterKeyPolicy::SendAndNewLine);
        edit->setContentsMargins(0, 0, 0, 0);
        edit->setAttribute(Qt::WA_MacShowFocusRect, false);
        edit->setDocumentMargin(0);
        edit->setTextInteractionFlags(Qt::TextEditorInteraction);
        edit->setUndoRedoEnabled(true);
        layout->addWidget(edit);
        layout->addSpacing(Utils::scaleValue(8));

        auto error = new QLabel(content);
        error->setFont(Fonts::appFontScaled(14));
        error->setAlignment(Qt::AlignLeft);
        error->setMinimumWidth(Utils::scaleValue(300));
        error->setMinimumHeight(inputMinimumHeight());
        error->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(error);

        auto dialog = std::make_unique<UrlEditDialog>(content, _parent, edit, error);
        dialog->addLabel(QCoreApplication::translate("popup_window", "Add link"), Qt::AlignLeft | Qt::AlignTop, -1);
        dialog->addText(QCoreApplication::translate("popup_window", "The link will be displayed as \"%1\"").arg(_displayText),
                        Utils::scaleValue(12));
        const auto buttons = dialog->addButtonsPair(QCoreApplication::translate("popup_window", "Cancel"),
                                                    QCoreApplication::translate("popup_window", "Ok"));
        auto raw = dialog.get();
        auto okButton = buttons.first;
        QObject::connect(edit, &QTextEdit::textChanged, raw,
                         [raw, okButton]
                         {
                             raw->setUrlValid(true);
                             okButton->setEnabled(!raw->getUrl().isEmpty());
                         });
        dialog->setUrlValid(true);
        edit->setPlainText(_url, false);
        edit->selectAll();
        edit->setFocus();
        return dialog;
    }

    UrlEditDialog::UrlEditDialog(QWidget* _mainWidget, QWidget* _parent, TextEditEx* _urlEdit, QLabel* _errorLabel)
        : GeneralDialog(_mainWidget, _parent, urlDialogOptions()), urlEdit_(_urlEdit), errorLabel_(_errorLabel)
    {
        connect(urlEdit_, &TextEditEx::enter, this, &UrlEditDialog::accept);
    }

    UrlEditDialog::~UrlEditDialog() = default;

    QString UrlEditDialog::getUrl() const
    {
        return urlEdit_->getPlainText().trimmed();
    }

    void UrlEditDialog::setUrlValid(bool _valid)
    {
        const auto& params = Styling::getParameters();
        const QString text = _valid ? QString() : QCoreApplication::translate("popup_window", "Invalid url");
        errorLabel_->setText(QStringLiteral("<font color=") + params.getColorHex(Styling::StyleVariable::SECONDARY_ATTENTION) +
                             QStringLiteral(">") + text + QStringLiteral("</font>"));
        Utils::applyStyle(urlEdit_,
                          _valid ? params.getTextBrowserQss(true, Styling::StyleVariable::BASE_BRIGHT) : params.getTextBrowserErrorQss());
    }

    void UrlEditDialog::accept()
    {
        const QString url = getUrl();
        bool valid = false;
        if (!url.isEmpty())
        {
            Utils::UrlParser parser;
            parser.process(url, true);
            valid = parser.hasUrl() && parser.getRawUrl() == url;
        }
        setUrlValid(valid);
        if (valid)
            acceptDialog();
    }
} // namespace Ui
