#include "gui/my_info.h"

#include <memory>

#include "common.shared/config/config.h"
#include "core/coll_helper.h"
#include "gui/app_config.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/controls/GeneralDialog.h"
#include "gui/core_dispatcher.h"
#include "gui/gui_settings.h"
#include "gui/main_window/MainWindow.h"
#include "gui/main_window/login/PhoneWidget.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/features.h"

namespace my_info_detail
{
    Ui::my_info*& instance()
    {
        static Ui::my_info* info = nullptr;
        return info;
    }

    std::unique_ptr<Ui::GeneralDialog>& dialog()
    {
        static std::unique_ptr<Ui::GeneralDialog> current;
        return current;
    }

    QString text(const core::coll_helper& _c, const char* _key)
    {
        return _c.is_value_exist(_key) ? QString::fromUtf8(_c.get_value_as_string(_key)) : QString();
    }

    bool flag(const core::coll_helper& _c, const char* _key)
    {
        return _c.is_value_exist(_key) && _c.get_value_as_bool(_key);
    }
} // namespace my_info_detail

namespace Ui
{
    bool AttachPhoneInfo::showPopup() const
    {
        auto widget = new PhoneWidget(nullptr, title, text, closable);
        GeneralDialog::Options options;
        options.rejectable_ = closable;
        auto dialog = new GeneralDialog(widget, Utils::InterConnector::instance().getMainWindow(), options);
        my_info::setAttachPhoneDialog(dialog);
        QObject::connect(widget, &PhoneWidget::requestClose, dialog, &GeneralDialog::acceptDialog);
        dialog->execute();
        const bool done = widget->isAttached();
        if (my_info::attachPhoneDialog() == dialog)
            my_info::setAttachPhoneDialog(nullptr);
        return done;
    }

    my_info::my_info()
    {
        data_.trusted = !Utils::isRestrictedFilesEnabled();
        attachPhoneTimer_.setSingleShot(true);
        connect(&attachPhoneTimer_, &QTimer::timeout, this, &my_info::onAttachPhoneTimer);
    }

    my_info::~my_info() = default;

    GeneralDialog* my_info::attachPhoneDialog()
    {
        return my_info_detail::dialog().get();
    }

    void my_info::setAttachPhoneDialog(GeneralDialog* _dialog)
    {
        my_info_detail::dialog().reset(_dialog);
    }

    void my_info::unserialize(const core::coll_helper& _c)
    {
        using my_info_detail::flag;
        using my_info_detail::text;
        prevData_ = data_;
        data_.aimId = text(_c, "aimId");
        data_.nick = text(_c, "nick");
        data_.friendly = text(_c, "friendly");
        data_.state = text(_c, "state");
        data_.userType = text(_c, "userType");
        data_.phoneNumber = text(_c, "attachedPhoneNumber");
        if (!data_.phoneNumber.isEmpty())
            Q_EMIT Utils::InterConnector::instance().phoneAttached(true);

        if (!data_.phoneNumber.isEmpty() || !Utils::isPhoneAllowed())
        {
            if (attachPhone_ != AttachPhoneInfo())
                attachPhone_ = AttachPhoneInfo();
        }
        else if (!popupShowing_ && !data_.aimId.isEmpty())
        {
            popupPending_ = true;
        }

        // A pointer-sized word (the flags are its low 32 bits); a core that sends a plain 32-bit
        // value is read as well, since a value of the other kind reads 0.
        if (const auto flags = _c.get() ? _c.get()->get_value("globalFlags") : nullptr)
            data_.globalFlags = uint32_t(reinterpret_cast<uintptr_t>(flags->get_as_pointer())) | uint32_t(flags->get_as_int());
        else
            data_.globalFlags = 0;
        data_.largeIconId = text(_c, "largeIconId");
        data_.hasMail = flag(_c, "hasMail");
        data_.trusted = flag(_c, "trusted");

        auto settings = getGuiSettings();
        settings->setStringValue("login_page_last_entered_phone", data_.phoneNumber);
        settings->setStringValue("login_page_last_entered_uin", data_.aimId);

        data_.userAgreement.clear();
        if (const auto array = _c.is_value_exist("userAgreement") ? _c.get_value_as_array("userAgreement") : nullptr)
        {
            for (int32_t i = 0; i < array->size(); ++i)
            {
                const auto value = array->get_at(i);
                data_.userAgreement.push_back(value ? value->get_as_int() : 0);
            }
        }

        const auto& agreement = data_.userAgreement;
        const auto appConfig = getAppConfig();
        if (std::find(agreement.begin(), agreement.end(), 0) != agreement.end() && !(appConfig && appConfig->isGdprAgreementAccepted()) &&
            config::get().is_on(config::features::need_gdpr_window))
        {
            popupPending_ = popupShowing_ || popupPending_;
            if (auto dialog = attachPhoneDialog())
                dialog->rejectDialog(Utils::CloseWindowInfo());
            Q_EMIT needGDPR();
        }

        if (popupPending_ && Utils::isAttachPhoneNumberPopupShown())
        {
            AttachPhoneInfo info;
            info.show = true;
            info.closable = Utils::isAttachPhoneNumberPopupCloseButtonShown();
            info.intervalSeconds = Utils::getAttachPhoneNumberPopupShowTimeout();
            info.text = Utils::getAttachPhoneNumberPopupText();
            info.title = Utils::getAttachPhoneNumberPopupTitle();
            info.aimId = data_.aimId;
            if (attachPhone_ != info)
                attachPhone_ = info;
            if (!attachPhoneTimer_.isActive() && attachPhone_.show && !attachPhoneDialog())
                onAttachPhoneTimer();
        }

        Q_EMIT received();
    }

    void my_info::onAttachPhoneTimer()
    {
        if (!attachPhone_.show || attachPhoneDialog())
            return;
        popupShowing_ = true;
        if (!attachPhone_.showPopup())
            startAttachPhoneTimer();
        popupShowing_ = false;
        popupPending_ = false;
    }

    void my_info::checkAvatarUpdate()
    {
        if (prevData_.largeIconId == data_.largeIconId)
            return;
        if (auto dispatcher = getDispatcher())
        {
            core::coll_helper c(dispatcher->createCollection(), true);
            c.set_value_as_string("contact", data_.aimId.toStdString());
            dispatcher->postMessageToCore("avatars/remove", c.get());
        }
        auto storage = Logic::GetAvatarStorage();
        storage->updateAvatar(data_.aimId, true);
        Q_EMIT storage->avatarChanged(data_.aimId);
    }

    void my_info::startAttachPhoneTimer()
    {
        if (attachPhone_.intervalSeconds >= 0)
            attachPhoneTimer_.start(attachPhone_.intervalSeconds * 1000);
    }

    void my_info::stopAttachPhoneTimer()
    {
        attachPhoneTimer_.stop();
    }

    my_info* getMyInfo()
    {
        auto& info = my_info_detail::instance();
        if (!info)
            info = new my_info();
        return info;
    }

    void resetMyInfo()
    {
        auto& info = my_info_detail::instance();
        if (info)
            info->deleteLater();
        info = nullptr;
    }
} // namespace Ui
