#include "gui/controls/ConnectionSettingsWidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

#include "common.shared/utils/testing.h"
#include "gui/controls/CheckBox.h"
#include "gui/controls/DialogButton.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/controls/LineEditEx.h"
#include "gui/core_dispatcher.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/main_window/MainWindow.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/ProxySettings.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace connection_settings_detail
    {
        const std::vector<std::pair<int, const char*>>& proxyTypes()
        {
            static const std::vector<std::pair<int, const char*>> types = {{-1, "Auto"}, {0, "HTTP Proxy"}, {4, "SOCKS4"}, {5, "SOCKS5"}};
            return types;
        }

        const std::vector<const char*>& authTypeNames()
        {
            static const std::vector<const char*> names = {"Basic", "Digest", "Negotiate", "NTLM"};
            return names;
        }

        // QIntValidator lets "70000" through as unfinished; a port never grows back into range
        class PortValidator : public QIntValidator
        {
        public:
            using QIntValidator::QIntValidator;
            State validate(QString& _input, int& _pos) const override
            {
                const auto state = QIntValidator::validate(_input, _pos);
                bool ok = false;
                const auto value = _input.toLongLong(&ok);
                return state == Intermediate && ok && value > top() ? Invalid : state;
            }
        };

        QString tr(const char* _text)
        {
            return QCoreApplication::translate("settings_connection", _text);
        }

        LineEditEx* makeInput(QWidget* _parent, const QString& _placeholder, const char* _name)
        {
            auto e = new LineEditEx(_parent);
            e->setFont(Fonts::appFontScaled(18));
            e->setAlignment(Qt::AlignLeft);
            e->setAttribute(Qt::WA_MacShowFocusRect, false);
            e->setPlaceholderText(_placeholder);
            Utils::applyStyle(e, Styling::getParameters().getLineEditQss(false, 48, Styling::StyleVariable::BASE_BRIGHT, 1.0));
            Testing::markForAutomation(e, QStringLiteral("AS ConnectionSettings %1").arg(QLatin1String(_name)));
            return e;
        }

        QComboBox* makeChooser(QWidget* _parent, QVBoxLayout* _layout, const QString& _title, const QStringList& _items, int _index,
                               const char* _name)
        {
            auto title = new QLabel(_title, _parent);
            title->setFont(Fonts::appFontScaled(15));
            _layout->addWidget(title);
            auto chooser = new QComboBox(_parent);
            chooser->setFont(Fonts::appFontScaled(15));
            chooser->addItems(_items);
            chooser->setCurrentIndex(_index);
            Testing::markForAutomation(chooser, QStringLiteral("AS ConnectionSettings %1").arg(QLatin1String(_name)));
            _layout->addWidget(chooser);
            return chooser;
        }
    } // namespace connection_settings_detail

    using namespace connection_settings_detail;

    ConnectionSettingsWidget::ConnectionSettingsWidget(QWidget* _parent) : QWidget(_parent)
    {
        const auto& record = *Utils::getProxySettings();
        content_ = new QWidget(this);
        content_->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
        auto layout = new QVBoxLayout(content_);
        layout->setContentsMargins(Utils::scaleValue(16), 0, Utils::scaleValue(16), 0);

        authBox_ = new CheckBox(content_);
        authBox_->setText(tr("Proxy server requires password"));
        authBox_->setFont(Fonts::appFontScaled(15));
        authBox_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        authBox_->setChecked(record.needAuth);
        Testing::markForAutomation(authBox_, QStringLiteral("AS ConnectionSettings authCheckBox"));
        const int fieldWidth = authBox_->sizeHint().width();

        QStringList typeNames;
        for (const auto& [value, name] : proxyTypes())
        {
            types_.push_back(value);
            typeNames.push_back(QString::fromLatin1(name));
        }
        const auto it = std::find(types_.begin(), types_.end(), record.type);
        typeIndex_ = it == types_.end() ? 0 : int(it - types_.begin());
        typeChooser_ = makeChooser(content_, layout, tr("Type:"), typeNames, typeIndex_, "typeChooser");

        auto hostRow = new QHBoxLayout();
        host_ = makeInput(content_, tr("Hostname"), "host");
        host_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        host_->setText(record.proxyServer);
        hostRow->addWidget(host_);
        spacer_ = new QSpacerItem(0, Utils::scaleValue(56), QSizePolicy::Fixed, QSizePolicy::Fixed);
        hostRow->addSpacerItem(spacer_);
        port_ = makeInput(content_, tr("Port"), "port");
        port_->setFixedWidth(Utils::scaleValue(100));
        port_->setValidator(new PortValidator(0, 65535, port_));
        port_->setText(record.port == -1 ? QString() : QString::number(record.port));
        hostRow->addWidget(port_);
        layout->addLayout(hostRow);

        layout->addWidget(authBox_);
        username_ = makeInput(content_, tr("Username"), "username");
        username_->setMinimumWidth(fieldWidth);
        username_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        username_->setText(record.username);
        layout->addWidget(username_);
        password_ = makeInput(content_, tr("Password"), "password");
        password_->setMinimumWidth(fieldWidth);
        password_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        password_->setText(record.password);
        password_->setEchoMode(QLineEdit::Password);
        layout->addWidget(password_);

        systemProxyBox_ = new CheckBox(content_);
        systemProxyBox_->setText(tr("Use system proxy"));
        systemProxyBox_->setFont(Fonts::appFontScaled(15));
        systemProxyBox_->setChecked(record.useSystemProxy);
        Testing::markForAutomation(systemProxyBox_, QStringLiteral("AS ConnectionSettings systemProxyCheckBox"));
        layout->addWidget(systemProxyBox_);
        layout->addSpacing(Utils::scaleValue(10));

        authTypeContainer_ = new QWidget(content_);
        auto authLayout = new QVBoxLayout(authTypeContainer_);
        authLayout->setContentsMargins(0, 0, 0, 0);
        QStringList authNames;
        for (int i = 0; i < int(authTypeNames().size()); ++i)
        {
            authTypes_.push_back(i);
            authNames.push_back(QString::fromLatin1(authTypeNames()[i]));
        }
        authIndex_ = record.authType >= 0 && record.authType < int(authTypes_.size()) ? record.authType : 0;
        authChooser_ = makeChooser(authTypeContainer_, authLayout, tr("Authentication type:"), authNames, authIndex_, "authChooser");
        layout->addWidget(authTypeContainer_);

        GeneralDialog::Options options;
        dialog_ = std::make_unique<GeneralDialog>(content_, Utils::InterConnector::instance().getMainWindow(), options);
        Testing::markForAutomation(dialog_.get(), QStringLiteral("AS ConnectionSettings dialog"));
        dialog_->addLabel(tr("Connection settings"), Qt::AlignLeft | Qt::AlignTop);
        dialog_->addButtonsPair(QCoreApplication::translate("popup_window", "Cancel"), QCoreApplication::translate("popup_window", "Done"));

        connect(authBox_, &QCheckBox::toggled, this,
                [this](bool _on)
                {
                    showAuthFields(_on);
                    if (_on)
                        username_->setFocus();
                });
        connect(host_, &QLineEdit::textChanged, this, &ConnectionSettingsWidget::onHostTextChanged);
        for (auto input : {host_, port_, username_, password_})
            connect(input, &LineEditEx::enter, this, &ConnectionSettingsWidget::enterClicked);
        connect(typeChooser_, qOverload<int>(&QComboBox::activated), this, &ConnectionSettingsWidget::selectType);
        connect(authChooser_, qOverload<int>(&QComboBox::activated), this,
                [this](int _index)
                {
                    authIndex_ = _index;
                    host_->setFocus();
                });

        showProxyFields(typeIndex_ != 0, record.needAuth);
    }

    ConnectionSettingsWidget::~ConnectionSettingsWidget() = default;

    bool ConnectionSettingsWidget::isHttp() const
    {
        return types_[typeIndex_] == 0;
    }

    void ConnectionSettingsWidget::execute()
    {
        if (dialog_->execute())
            save();
    }

    void ConnectionSettingsWidget::selectType(int _index)
    {
        if (_index < 0 || _index >= int(types_.size()))
            return;
        typeIndex_ = _index;
        showProxyFields(_index != 0, authBox_->isChecked());
        host_->setFocus();
        dialog_->setButtonActive(_index == 0 || !host_->text().isEmpty());
    }

    void ConnectionSettingsWidget::showProxyFields(bool _show, bool _auth)
    {
        if (_show)
        {
            host_->show();
            port_->show();
            authBox_->show();
            showAuthFields(_auth);
            spacer_->changeSize(0, Utils::scaleValue(56), QSizePolicy::Fixed, QSizePolicy::Fixed);
            authTypeContainer_->setVisible(isHttp() && _auth);
        }
        else
        {
            for (QWidget* w : {static_cast<QWidget*>(host_), static_cast<QWidget*>(port_), static_cast<QWidget*>(authBox_),
                               static_cast<QWidget*>(username_), static_cast<QWidget*>(password_), authTypeContainer_})
                w->hide();
            spacer_->changeSize(0, Utils::scaleValue(1), QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        content_->layout()->invalidate();
    }

    void ConnectionSettingsWidget::showAuthFields(bool _on)
    {
        username_->setVisible(_on);
        password_->setVisible(_on);
        if (!_on)
            authTypeContainer_->hide();
        else if (isHttp())
            authTypeContainer_->show();
    }

    void ConnectionSettingsWidget::updateProxyFields(bool _show)
    {
        showProxyFields(_show, authBox_->isChecked());
    }

    void ConnectionSettingsWidget::onHostTextChanged(const QString& _text)
    {
        dialog_->setButtonActive(!_text.isEmpty());
    }

    void ConnectionSettingsWidget::enterClicked()
    {
        if (!host_->text().isEmpty() && !port_->text().isEmpty())
            dialog_->acceptDialog();
    }

    void ConnectionSettingsWidget::save()
    {
        // "Auto" lets the dialog close with no host; nothing is stored then
        if (host_->text().isEmpty())
            return;
        auto& record = *Utils::getProxySettings();
        record.type = types_[typeIndex_];
        record.username = username_->text();
        record.password = password_->text();
        record.proxyServer = host_->text();
        record.port = port_->text().isEmpty() ? -1 : port_->text().toInt();
        record.needAuth = authBox_->isChecked();
        record.authType = record.needAuth ? authTypes_[authIndex_] : 0;
        record.useSystemProxy = systemProxyBox_->isChecked();

        auto dispatcher = getDispatcher();
        if (!dispatcher)
            return;
        gui_coll_helper c(dispatcher->createCollection(), true);
        c.set_value_as_int("settings_proxy_type", record.type);
        c.set_value_as_int("settings_proxy_auth_type", record.authType);
        c.set_value_as_qstring("settings_proxy_server", record.proxyServer);
        c.set_value_as_int("settings_proxy_port", record.port);
        c.set_value_as_qstring("settings_proxy_username", record.username);
        c.set_value_as_qstring("settings_proxy_password", record.password);
        c.set_value_as_bool("settings_proxy_need_auth", record.needAuth);
        c.set_value_as_bool("settings_proxy_use_sys_proxy", record.useSystemProxy);
        dispatcher->postMessageToCore("set_user_proxy_settings", c.get());
        dispatcher->sendStatsEvent(26002, {{"Proxy_Type", typeChooser_->itemText(typeIndex_).toStdString()}});
    }
} // namespace Ui
