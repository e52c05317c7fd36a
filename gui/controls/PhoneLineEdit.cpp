#include "gui/controls/PhoneLineEdit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include "gui/controls/LabelEx.h"

#include "gui/controls/LineEditEx.h"
#include "gui/fonts.h"
#include "gui/styles/StyleSheetContainer.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/PhoneValidator.h"
#include "gui/utils/country_utils.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace phone_line_edit_detail
    {
        const QRegularExpression& separators()
        {
            static const QRegularExpression re(QStringLiteral("[\\s\\-\\(\\)]*"), QRegularExpression::UseUnicodePropertiesOption);
            return re;
        }
    } // namespace phone_line_edit_detail

    QSize CountryCodeItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
    {
        return QSize(-1, Utils::scaleValue(24));
    }

    PhoneLineEdit::PhoneLineEdit(QWidget* _parent)
        : QWidget(_parent), phoneEdit_(new LineEditEx(this)), codeEdit_(new LineEditEx(this)), completer_(new QCompleter(this))
    {
        auto layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(codeEdit_);
        layout->addSpacerItem(new QSpacerItem(Utils::scaleValue(8), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
        layout->addWidget(phoneEdit_);

        const QString sheet = Styling::getParameters().getLineEditQss(false, 48, Styling::StyleVariable::BASE_BRIGHT, 1.0);
        phoneEdit_->setPlaceholderText(QCoreApplication::translate("phone_widget", "phone number"));
        phoneEdit_->setFont(Fonts::appFontScaled(18));
        phoneEdit_->setFixedWidth(Utils::scaleValue(242));
        Utils::applyStyle(phoneEdit_, sheet);
        phoneEdit_->setAttribute(Qt::WA_MacShowFocusRect, false);
        phoneEdit_->setValidator(new Utils::PhoneValidator(this, false, true));

        codeEdit_->setText(Utils::getTranslator()->getCurrentPhoneCode());
        codeEdit_->setFont(Fonts::appFontScaled(18));
        codeEdit_->setFixedWidth(Utils::scaleValue(62));
        Utils::applyStyle(codeEdit_, sheet);
        codeEdit_->setAttribute(Qt::WA_MacShowFocusRect, false);
        codeEdit_->setAlignment(Qt::AlignCenter);
        codeEdit_->setValidator(new Utils::PhoneValidator(this, true, true));

        auto model = new QStandardItemModel(completer_);
        model->setColumnCount(2);
        const auto codes = Utils::getCountryCodes();
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        {
            auto name = new QStandardItem(it.key());
            name->setEditable(false);
            auto code = new QStandardItem(it.value());
            code->setEditable(false);
            code->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            model->appendRow({name, code});
        }
        completer_->setCaseSensitivity(Qt::CaseInsensitive);
        completer_->setModel(model);
        auto popup = new SizedView();
        popup->setSelectionBehavior(QAbstractItemView::SelectRows);
        popup->header()->hide();
        popup->setRootIsDecorated(false);
        popup->setFixedWidth(Utils::scaleValue(296));
        popup->setItemDelegate(new CountryCodeItemDelegate(popup));
        popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Styling::setStyleSheet(popup->verticalScrollBar(), Styling::getParameters().getScrollBarQss(4, 0, false));
        completer_->setPopup(popup);
        completer_->setCompletionMode(QCompleter::PopupCompletion);
        completer_->setMaxVisibleItems(6);
        completer_->setCompletionColumn(1);
        completer_->setCompletionPrefix(codeEdit_->text());
        codeEdit_->setCompleter(completer_);
        codeEdit_->setTextColor(Styling::ThemeColorKey(Styling::StyleVariable::TEXT_SOLID));

        connect(phoneEdit_, &QLineEdit::textChanged, this, &PhoneLineEdit::onPhoneChanged);
        connect(phoneEdit_, &LineEditEx::emptyTextBackspace, this, &PhoneLineEdit::onPhoneEmptyTextBackspace);
        connect(codeEdit_, &QLineEdit::textChanged, this, &PhoneLineEdit::onCountryCodeChanged);
        connect(codeEdit_, &LineEditEx::clicked, this, &PhoneLineEdit::onCountryCodeClicked, Qt::QueuedConnection);
        connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
                [this]
                {
                    codeEdit_->clearFocus();
                    phoneEdit_->setFocus();
                });
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::applicationDeactivated, this, &PhoneLineEdit::onAppDeactivated);
        connect(&Utils::InterConnector::instance(), &Utils::InterConnector::fullPhoneNumber, this, &PhoneLineEdit::onFullPhoneNumber);
    }

    QString PhoneLineEdit::getFullPhone() const
    {
        return codeEdit_->text() + phoneEdit_->text();
    }

    QString PhoneLineEdit::getPhone() const
    {
        return phoneEdit_->text().remove(phone_line_edit_detail::separators());
    }

    bool PhoneLineEdit::setPhone(const QString& _phone)
    {
        const auto codes = Utils::getCountryCodes();
        for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        {
            if (_phone.startsWith(it.value()))
            {
                // the code field's validator would split a code like "+1268" as a number of its own
                settingPhone_ = true;
                codeEdit_->setText(it.value());
                phoneEdit_->setText(_phone.mid(it.value().size()));
                settingPhone_ = false;
                return true;
            }
        }
        return false;
    }

    void PhoneLineEdit::reset()
    {
        phoneEdit_->clear();
        codeEdit_->setText(Utils::getTranslator()->getCurrentPhoneCode());
    }

    void PhoneLineEdit::setCodeSilently(const QString& _code)
    {
        {
            const QSignalBlocker blocker(codeEdit_);
            codeEdit_->setText(_code);
        }
        completer_->setCompletionPrefix(_code);
    }

    void PhoneLineEdit::onCountryCodeClicked()
    {
        if (codeEdit_->contextMenu())
            return;
        completer_->setCompletionPrefix(QString());
        completer_->complete();
    }

    void PhoneLineEdit::onCountryCodeChanged(const QString& _code)
    {
        if (!_code.startsWith(u'+'))
            setCodeSilently(QLatin1Char('+') + _code);
        const QString code = codeEdit_->text();
        completer_->setCompletionPrefix(code);
        if (completer_->completionCount() > 0)
        {
            if (completer_->completionCount() == 1 && completer_->currentCompletion() == _code)
                phoneEdit_->setFocus();
            return;
        }
        if (code.size() <= 1)
            return;
        setCodeSilently(code.left(code.size() - 1));
        phoneEdit_->setText(phoneEdit_->text() + code.back());
        phoneEdit_->setFocus();
    }

    void PhoneLineEdit::onPhoneChanged()
    {
        Q_EMIT fullPhoneChanged(getFullPhone());
    }

    void PhoneLineEdit::onPhoneEmptyTextBackspace()
    {
        codeEdit_->setFocus();
        completer_->complete();
    }

    void PhoneLineEdit::onAppDeactivated()
    {
        if (completer_->popup())
            completer_->popup()->hide();
    }

    void PhoneLineEdit::onFullPhoneNumber(const QString& _code, const QString& _number)
    {
        if (settingPhone_)
            return;
        if (!_code.isEmpty())
            codeEdit_->setText(_code);
        if (!_number.isEmpty())
            phoneEdit_->setText(_number);
    }
} // namespace Ui
