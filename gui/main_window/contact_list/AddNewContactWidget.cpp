#include "gui/main_window/contact_list/AddNewContactWidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common.shared/translator_base.h"
#include "common.shared/utils/testing.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LineEditEx.h"
#include "gui/controls/PhoneLineEdit.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/contact_list/AddContactDialogs.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/draw_utils.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/utils.h"

namespace add_new_contact_detail
{
    using SV = Styling::StyleVariable;

    constexpr int formWidth = 380;
    constexpr int hintWidth = 234;

    QString translated(const char* _text, const char* _disambiguation = nullptr)
    {
        return QCoreApplication::translate("add_new_contact_dialogs", _text, _disambiguation);
    }

    // "%1 digits left" or "%1 extra digits" in the plural form for |_n|.
    QString remainingText(int _n)
    {
        const auto count = std::abs(_n);
        const bool extra = _n < 1;
        const auto one = extra ? translated("%1 extra digit", "1") : translated("%1 digit left", "1");
        const auto few = extra ? translated("%1 extra digits", "2") : translated("%1 digits left", "2");
        const auto many = extra ? translated("%1 extra digits", "5") : translated("%1 digits left", "5");
        const auto endsInOne = extra ? translated("%1 extra digits", "21") : translated("%1 digits left", "21");
        return translate::plural_form(count, one, few, many, endsInOne).arg(count);
    }

    Styling::ThemeColorKey textColorFor(const Ui::LineEditEx* _edit)
    {
        return Styling::ThemeColorKey(_edit->text().isEmpty() ? SV::BASE_PRIMARY : SV::TEXT_SOLID);
    }

    QString normalInputQss()
    {
        return Styling::getParameters().getLineEditQss(false, 48, SV::BASE_BRIGHT, 1.0);
    }

    void setupNameInput(Ui::LineEditEx* _edit, const QString& _placeholder)
    {
        _edit->setOptions({{Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Backtab}, {}});
        auto margins = _edit->textMargins();
        margins.setBottom(Utils::scaleValue(7));
        _edit->setTextMargins(margins);
        _edit->setCustomPlaceholder(_placeholder);
        _edit->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        _edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        _edit->setAttribute(Qt::WA_MacShowFocusRect, false);
        _edit->setFont(Fonts::appFontScaled(16));
        Utils::applyStyle(_edit, normalInputQss());
        _edit->setContextMenuPolicy(Qt::NoContextMenu);
        _edit->setFixedWidth(Utils::scaleValue(formWidth - 68));
    }

    // The process-wide mark of an open form.
    bool& formOpen()
    {
        static bool open = false;
        return open;
    }
} // namespace add_new_contact_detail

namespace Ui
{
    using namespace add_new_contact_detail;

    AddNewContactWidget::AddNewContactWidget(QWidget* _parent) : QWidget(_parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFixedWidth(Utils::scaleValue(formWidth));
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(Utils::scaleValue(20), 0, Utils::scaleValue(48), 0);
        layout_->setSpacing(0);

        title_ = TextRendering::createTextUnit(translated("New contact"));
        title_->init(TextRendering::TextUnitParams(Fonts::appFontScaled(23), Styling::ThemeColorKey(SV::TEXT_SOLID)));
        title_->setOffsets(Utils::scaleValue(16), Utils::scaleValue(16));
        title_->getHeight(Utils::scaleValue(formWidth - 32));

        hint_ = TextRendering::createTextUnit(QString());
        hint_->init(TextRendering::TextUnitParams(Fonts::appFontScaled(14), Styling::ThemeColorKey(SV::PRIMARY)));
        hint_->setOffsets(Utils::scaleValue(100), Utils::scaleValue(271));
        hint_->getHeight(Utils::scaleValue(hintWidth));

        firstName_ = new LineEditEx(this);
        setupNameInput(firstName_, translated("First Name"));
        Testing::markForAutomation(firstName_, QStringLiteral("AS AddNewContact firstName"));
        lastName_ = new LineEditEx(this);
        setupNameInput(lastName_, translated("Last Name"));
        Testing::markForAutomation(lastName_, QStringLiteral("AS AddNewContact lastName"));

        phone_ = new PhoneLineEdit(this);
        phone_->setContentsMargins(0, 0, 0, 0);
        phone_->setFixedHeight(Utils::scaleValue(50));
        Testing::markForAutomation(phone_, QStringLiteral("AS AddNewContact phone"));
        for (auto edit : {phone_->codeEdit(), phone_->phoneEdit()})
        {
            edit->setFont(Fonts::appFontScaled(16));
            edit->setContentsMargins(0, 0, 0, 0);
            auto margins = edit->textMargins();
            margins.setBottom(Utils::scaleValue(7));
            edit->setTextMargins(margins);
            edit->setOptions({{Qt::Key_Up, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Backtab}, edit->options().excludedSymbols});
        }
        auto palette = phone_->codeEdit()->palette();
        palette.setColor(QPalette::Base, Styling::getColor(SV::BASE_GLOBALWHITE));
        phone_->codeEdit()->setPalette(palette);
        phone_->codeEdit()->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        phone_->phoneEdit()->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        Testing::markForAutomation(phone_->phoneEdit(), QStringLiteral("AS AddNewContact phoneInput"));
        Testing::markForAutomation(phone_->codeEdit(), QStringLiteral("AS AddNewContact codeInput"));

        plainPhone_ = new LineEditEx(this);
        setupNameInput(plainPhone_, translated("Phone number"));
        plainPhone_->hide();

        connect(firstName_, &LineEditEx::textChanged, this, &AddNewContactWidget::onFormChanged);
        connect(lastName_, &LineEditEx::textChanged, this, &AddNewContactWidget::onFormChanged);
        connect(phone_, &PhoneLineEdit::fullPhoneChanged, this, &AddNewContactWidget::onFullPhoneChanged);
        connect(plainPhone_, &LineEditEx::textChanged, this, &AddNewContactWidget::onFullPhoneChanged);
        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::phoneInfoResult, this, &AddNewContactWidget::onPhoneInfoResult);

        layout_->addSpacing(Utils::scaleValue(80));
        layout_->addWidget(firstName_);
        layout_->addSpacing(Utils::scaleValue(20));
        layout_->addWidget(lastName_);
        layout_->addSpacing(Utils::scaleValue(19));
        layout_->addWidget(phone_);
        layout_->addWidget(plainPhone_);
        layout_->addSpacerItem(new QSpacerItem(0, Utils::scaleValue(40), QSizePolicy::Fixed, QSizePolicy::Expanding));

        setupFocusChain();
        firstName_->setFocus();
    }

    void AddNewContactWidget::setupFocusChain()
    {
        const QList<LineEditEx*> chain = {firstName_, lastName_, phone_->codeEdit(), phone_->phoneEdit()};
        for (int i = 0; i < chain.size(); ++i)
        {
            auto next = chain[(i + 1) % chain.size()];
            auto prev = chain[(i + chain.size() - 1) % chain.size()];
            connect(chain[i], &LineEditEx::downArrow, next, [next] { next->setFocus(); });
            connect(chain[i], &LineEditEx::tab, next, [next] { next->setFocus(Qt::TabFocusReason); });
            connect(chain[i], &LineEditEx::upArrow, prev, [prev] { prev->setFocus(); });
            connect(chain[i], &LineEditEx::backtab, prev, [prev] { prev->setFocus(Qt::BacktabFocusReason); });
        }
    }

    std::tuple<QString, QString, QString> AddNewContactWidget::getFormData() const
    {
        const auto phone = phone_->isVisibleTo(this) ? phone_->getFullPhone() : plainPhone_->text();
        return {phone, lastName_->text(), firstName_->text()};
    }

    bool AddNewContactWidget::isSufficient() const
    {
        return !firstName_->text().isEmpty() && phoneValid_;
    }

    void AddNewContactWidget::onFormChanged()
    {
        if (isSufficient())
            Q_EMIT formDataSufficient();
        else
            Q_EMIT formDataIncomplete();
    }

    void AddNewContactWidget::keyPressEvent(QKeyEvent* _event)
    {
        QWidget::keyPressEvent(_event);
        if ((_event->key() == Qt::Key_Return || _event->key() == Qt::Key_Enter) && isSufficient())
            Q_EMIT formSubmissionRequested();
    }

    void AddNewContactWidget::showEvent(QShowEvent* _event)
    {
        QWidget::showEvent(_event);
        firstName_->setFocus();
    }

    void AddNewContactWidget::paintEvent(QPaintEvent*)
    {
        QPainter p(this);
        title_->draw(p);
        hint_->draw(p);
    }

    void AddNewContactWidget::setHint(const QString& _text, Styling::StyleVariable _color)
    {
        hint_->setText(_text, Styling::ThemeColorKey(_color));
        hint_->getHeight(Utils::scaleValue(hintWidth));
    }

    void AddNewContactWidget::setNumberStyle(const QString& _qss)
    {
        auto number = phone_->phoneEdit();
        Utils::applyStyle(number, _qss);
        number->setTextColor(textColorFor(number));
    }

    void AddNewContactWidget::resetHint()
    {
        setHint(QString(), SV::PRIMARY);
        update();
        setNumberStyle(normalInputQss());
        if (isSufficient())
            Q_EMIT formDataSufficient();
        update();
    }

    void AddNewContactWidget::onFullPhoneChanged(const QString& _fullPhone)
    {
        phoneValid_ = false;
        Q_EMIT formDataIncomplete();

        if (_fullPhone.size() > 2)
        {
            if (auto dispatcher = getDispatcher())
            {
                gui_coll_helper c(dispatcher->createCollection(), true);
                c.set_value_as_qstring("phone", _fullPhone);
                c.set_value_as_qstring("gui_locale", getGuiSettings()->getStringValue("language", QString()));
                waitingPhoneInfo_.insert(dispatcher->postMessageToCore("phoneinfo", c.get()));
            }
            return;
        }
        setNumberStyle(Styling::getParameters().getLineEditCustomQss(SV::PRIMARY, SV::BASE_BRIGHT, 48));
        setHint(QString(), SV::PRIMARY);
        update();
    }

    void AddNewContactWidget::onPhoneInfoResult(qint64 _seq, const Data::PhoneInfo& _data)
    {
        if (waitingPhoneInfo_.erase(_seq) == 0)
            return;
        if (_data.remainingLengths.empty())
        {
            resetHint();
            return;
        }

        const auto modified = QString::fromStdString(_data.modifiedPhoneNumber);
        const auto adjusted = modified.mid(QString::fromStdString(_data.modifiedPrefix).size());
        if (adjusted != phone_->getPhone())
        {
            // the editor splits a whole number at its code; the number alone would match no code
            if (!phone_->setPhone(modified))
                phone_->phoneEdit()->setText(adjusted);
            return;
        }

        const auto remaining = _data.remainingLengths.front();
        if (_data.isPhoneValid || remaining == 0)
        {
            phoneValid_ = true;
            resetHint();
            return;
        }

        Q_EMIT formDataIncomplete();
        const auto color = remaining < 1 ? SV::SECONDARY_ATTENTION : SV::PRIMARY;
        setNumberStyle(Styling::getParameters().getLineEditCustomQss(color, SV::BASE_BRIGHT, 48));
        setHint(remainingText(remaining), color);
        update();
    }

    AddNewContactStackedWidget::AddNewContactStackedWidget(QWidget* _parent) : QWidget(_parent)
    {
        layout_ = Utils::emptyVLayout(this);
        setFixedHeight(Utils::scaleValue(390) - 2 * Utils::scaleValue(16) - Utils::scaleValue(32));
        stack_ = new QStackedWidget(this);
        stack_->setContentsMargins(0, 0, 0, 0);
        if (auto stackLayout = stack_->layout())
            stackLayout->setSpacing(0);
        form_ = new AddNewContactWidget(stack_);
        formIndex_ = stack_->addWidget(form_);
        layout_->addWidget(stack_);

        if (auto dispatcher = getDispatcher())
            connect(dispatcher, &core_dispatcher::syncronizedAddressBook, this, &AddNewContactStackedWidget::onSyncAdressBook);
        connect(form_, &AddNewContactWidget::formDataIncomplete, this, &AddNewContactStackedWidget::onFormDataIncomplete);
        connect(form_, &AddNewContactWidget::formDataSufficient, this, &AddNewContactStackedWidget::onFormDataSufficient);
        connect(form_, &AddNewContactWidget::formSubmissionRequested, this,
                [this]
                {
                    if (okButton_ && okButton_->isEnabled())
                        onOkClicked();
                });
    }

    void AddNewContactStackedWidget::setButtons(std::pair<DialogButton*, DialogButton*> _buttons)
    {
        okButton_ = _buttons.first;
        cancelButton_ = _buttons.second;
        connect(okButton_, &DialogButton::clicked, this, &AddNewContactStackedWidget::onOkClicked, Qt::QueuedConnection);
        connect(cancelButton_, &DialogButton::clicked, this, &AddNewContactStackedWidget::finished);
        okButton_->setEnabled(false);
    }

    void AddNewContactStackedWidget::setName(const QString& _name)
    {
        form_->firstNameEdit()->setText(_name);
    }

    void AddNewContactStackedWidget::setPhone(const QString& _phone)
    {
        if (form_->phoneEdit()->setPhone(_phone))
            return;
        // no country code fits: the plain input takes the whole number
        form_->plainPhoneEdit()->setText(_phone);
        form_->phoneEdit()->hide();
        form_->plainPhoneEdit()->show();
    }

    void AddNewContactStackedWidget::onOkClicked()
    {
        if (okButton_)
            okButton_->setEnabled(false);
        std::tie(phone_, lastName_, firstName_) = form_->getFormData();
        QString name = firstName_;
        if (!name.isEmpty())
            name += QLatin1Char(' ');
        name += lastName_;

        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_qstring("name", name);
        const auto phones = toArrayOfStrings(QStringList{phone_}, c);
        c.set_value_as_array("phones", phones.get());
        dispatcher->postMessageToCore("addressbook/sync", c.get());
    }

    void AddNewContactStackedWidget::onSyncAdressBook()
    {
        notSynchronized_ = false;
        if (auto dispatcher = getDispatcher())
            dispatcher->sendStatsEvent(54000, {});
        Q_EMIT finished();
    }

    void AddNewContactStackedWidget::onFormDataIncomplete()
    {
        if (okButton_)
            okButton_->setEnabled(false);
    }

    void AddNewContactStackedWidget::onFormDataSufficient()
    {
        if (okButton_)
            okButton_->setEnabled(true);
    }
} // namespace Ui

namespace Utils
{
    void showAddNewContactDialog(const QString& _name, const QString& _phone, std::function<void()> _callback,
                                 AddContactDialogs::Initiator _initiator)
    {
        if (auto dispatcher = Ui::getDispatcher())
            dispatcher->sendStatsEvent(37001, {});
        Ui::sendAddContactStats(_initiator);

        auto& open = add_new_contact_detail::formOpen();
        if (open)
            return;
        open = true;

        auto content = new Ui::AddNewContactStackedWidget(nullptr);
        Ui::GeneralDialog::Options options;
        options.preferredWidth_ = Utils::scaleValue(380);
        options.ignoredInfos_.push_back(Utils::CloseWindowInfo{1, 2});
        auto dialog = new Ui::GeneralDialog(content, InterConnector::instance().getMainWindow(), options);
        dialog->setIgnoredKeys({Qt::Key_Return, Qt::Key_Enter});
        QObject::connect(content, &Ui::AddNewContactStackedWidget::finished, dialog,
                         [dialog] {
                             dialog->rejectDialog(Utils::CloseWindowInfo{-1, 0});
                         });
        const auto buttons = dialog->addButtonsPair(QCoreApplication::translate("popup_window", "Cancel"),
                                                    QCoreApplication::translate("popup_window", "Add"),
                                                    Ui::GeneralDialog::KeepOpenOnLeftClick | Ui::GeneralDialog::KeepOpenOnRightClick);
        content->setButtons(buttons);
        if (!_name.isEmpty())
            content->setName(_name);
        if (!_phone.isEmpty())
            content->setPhone(_phone);

        dialog->execute();

        if (!content->isNotSynchronized() && _callback)
            _callback();
        open = false;
        delete dialog;
    }
} // namespace Utils
