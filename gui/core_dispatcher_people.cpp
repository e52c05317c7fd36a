// People traffic of the core dispatcher: the contact list, presences, muting, display names,
// statuses, last-seen states, telephony numbers and id lookups.
#include "gui/core_dispatcher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include "core/coll_helper.h"
#include "gui/cache/StatusContainer.h"
#include "gui/controls/Toast.h"
#include "gui/main_window/contact_list/IgnoreModel.h"
#include "gui/my_info.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/translator.h"

namespace Ui
{
    namespace
    {
        namespace dispatcher_people_detail
        {
            Q_LOGGING_CATEGORY(userStateSubscriptionLog, "userStateSubscription")

            QString peopleText(const core::coll_helper& _c, std::string_view _key)
            {
                return QString::fromUtf8(_c.get_value_as_string(_key));
            }

            core::coll_helper peopleElement(const core::iarray* _array, int32_t _index)
            {
                const auto value = _array->get_at(_index);
                return core::coll_helper(value ? value->get_as_collection() : nullptr, false);
            }

            const char* presenceStateName(int _state)
            {
                switch (_state)
                {
                case 1:
                    return "online";
                case 2:
                    return "dnd";
                case 3:
                    return "invisible";
                case 4:
                    return "away";
                case 5:
                    return "offline";
                default:
                    return nullptr;
                }
            }

            void showMuteToast(const QString& _text)
            {
                Utils::showToastOverMainWindowNamed(_text, 1, QString());
            }

            // When the chat's notifications come back, in words, as seen at _now.
            QString muteEndText(const QDateTime& _now, int64_t _duration)
            {
                const QDateTime end = _now.addSecs(_duration);
                const QString time = end.toString(QStringLiteral("hh:mm"));
                const QDate endDate = end.date();
                const QDate today = _now.date();
                if (endDate == today)
                    return QCoreApplication::translate("mute", "Chat notifications will be enabled on all your devices today at %1")
                        .arg(time);
                if (endDate == today.addDays(1))
                    return QCoreApplication::translate("mute", "Chat notifications will be enabled on all your devices tomorrow at %1")
                        .arg(time);
                const QString date = Utils::getTranslator()->formatDate(endDate, endDate.year() == today.year());
                return QCoreApplication::translate("mute", "Chat notifications will be enabled on all your devices on %1 %2")
                    .arg(date, time);
            }

            template <class Container> int64_t postContacts(core_dispatcher& _dispatcher, std::string_view _message, const Container& _ids)
            {
                gui_coll_helper c(_dispatcher.createCollection(), true);
                const auto array = toArrayOfStrings(_ids, c);
                c.set_value_as_array("contacts", array.get());
                return _dispatcher.postMessageToCore(_message, c.get());
            }
        } // namespace dispatcher_people_detail
    }     // namespace

    void core_dispatcher::registerPeopleHandlers()
    {
        using namespace dispatcher_people_detail;
        const auto member = [this](const char* _name, void (core_dispatcher::*_handler)(int64_t, core::coll_helper))
        { handlers_.emplace(_name, [this, _handler](int64_t _seq, core::coll_helper& _c) { (this->*_handler)(_seq, _c); }); };
        const auto add = [this](const char* _name, Handler _handler) { handlers_.emplace(_name, std::move(_handler)); };

        member("contactlist", &core_dispatcher::onContactList);
        member("contactlist/diff", &core_dispatcher::onContactList);
        member("contacts/mute/result", &core_dispatcher::onContactsMuteResult);
        member("friendly/update", &core_dispatcher::onFriendlyUpdate);
        member("get_user_last_seen/result", &core_dispatcher::onUserLastSeen);
        member("get_user_pbx_info/result", &core_dispatcher::onUserPbxInfo);

        add("contacts/ignore/remove",
            [this](int64_t, core::coll_helper& _c)
            {
                auto list = std::make_shared<Data::ContactList>();
                QString type;
                Data::unserializeContactList(_c, *list, type);
                Q_EMIT contactList(std::move(list), type);
            });
        add("contact/presence", [this](int64_t, core::coll_helper& _c) { Q_EMIT presense(Data::unserializePresence(_c)); });
        add("contact/outgoing_count", [this](int64_t, core::coll_helper& _c)
            { Q_EMIT outgoingMsgCount(peopleText(_c, "aimid"), _c.get_value_as_int("outgoing_count")); });
        add("contacts/remove/result", [this](int64_t, core::coll_helper& _c) { Q_EMIT contactRemoved(peopleText(_c, "contact")); });
        add("contacts/get_ignore/result",
            [this](int64_t, core::coll_helper& _c)
            {
                const auto ignored = toContainerOfStrings(_c.get_value_as_array("aimids"), true);
                Logic::updateIgnoredModel(ignored);
                Q_EMIT recvPermitDeny(ignored.isEmpty());
            });
        add("contacts/counter/result",
            [this](int64_t, core::coll_helper& _c)
            {
                if (_c.get_value_as_int("error") != 0)
                    Q_EMIT contactCounterError(true);
            });
        add("suggest_to_notify_user", [this](int64_t, core::coll_helper& _c)
            { Q_EMIT suggestNotifyUser(peopleText(_c, "contact"), peopleText(_c, "smsNotifyContext")); });
        add("status", [this](int64_t, core::coll_helper& _c) { handleStatus(_c); });
        add("userState",
            [this](int64_t, core::coll_helper& _c)
            {
                if (_c.is_value_exist("lastseen"))
                    Q_EMIT updateUserState(peopleText(_c, "aimId"), Data::LastSeen(_c));
            });
        add("idinfo/get/result", [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT idInfo(_seq, Data::unserializeIdInfo(_c)); });
        add("nickname/check/set/result",
            [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT nickCheckSetResult(_seq, _c.get_value_as_int("error")); });
        add("update_profile/result", [this](int64_t, core::coll_helper& _c) { Q_EMIT updateProfile(_c.get_value_as_int("error")); });
        add("set_avatar/result",
            [](int64_t, core::coll_helper& _c)
            {
                auto& hub = Utils::InterConnector::instance();
                Q_EMIT hub.setAvatar(_c.get_value_as_int64("seq"), _c.get_value_as_int("error"));
                Q_EMIT hub.setAvatarId(peopleText(_c, "id"));
            });
        add("privacy_settings/set/result",
            [this](int64_t _seq, core::coll_helper& _c) { Q_EMIT setPrivacyParamsResult(_seq, _c.get_value_as_int("error") == 0); });
    }

    void core_dispatcher::handleStatus(const core::coll_helper& _params)
    {
        if (!_params.is_value_exist("status"))
            return;
        Statuses::Status status{QString(), QString()};
        status.unserialize(core::coll_helper(_params.get_value_as_collection("status"), false));
        Q_EMIT updateStatus(dispatcher_people_detail::peopleText(_params, "aimId"), status);
    }

    void core_dispatcher::onContactList(int64_t, core::coll_helper _params)
    {
        auto list = std::make_shared<Data::ContactList>();
        QString type;
        Data::unserializeContactList(_params, *list, type);

        const auto groups = _params.get_value_as_array("groups");
        for (int32_t i = 0; groups && i < groups->size(); ++i)
        {
            const auto group = dispatcher_people_detail::peopleElement(groups, i);
            const auto contacts = group.get_value_as_array("contacts");
            for (int32_t j = 0; contacts && j < contacts->size(); ++j)
                handleStatus(dispatcher_people_detail::peopleElement(contacts, j));
        }
        Q_EMIT contactList(std::move(list), type);
    }

    void core_dispatcher::onContactsMuteResult(int64_t, core::coll_helper _params)
    {
        if (_params.is_value_exist("error") && _params.get_value_as_int("error") != 0)
            return;
        const int64_t duration = _params.get_value_as_int64("duration");
        if (duration == -1)
            dispatcher_people_detail::showMuteToast(
                QCoreApplication::translate("mute", "Chat notifications are turned off on all your devices"));
        else if (_params.get_value_as_bool("mute"))
            dispatcher_people_detail::showMuteToast(
                dispatcher_people_detail::muteEndText(QDateTime::fromMSecsSinceEpoch(clock_()), duration));

        if (_params.is_value_exist("tieCounter") && _params.get_value_as_bool("tieCounter"))
            Q_EMIT enableContactCounter(duration == 0);
    }

    void core_dispatcher::onFriendlyUpdate(int64_t, core::coll_helper _params)
    {
        const auto list = _params.get_value_as_array("friendly_list");
        for (int32_t i = 0; list && i < list->size(); ++i)
        {
            const auto value = list->get_at(i);
            if (!value || !value->get_as_collection())
                continue;
            const core::coll_helper item(value->get_as_collection(), false);
            using dispatcher_people_detail::peopleText;
            const Data::Friendly friendly{peopleText(item, "friendly").trimmed(), peopleText(item, "nick"),
                                          item.get_value_as_bool("official"), false};
            Q_EMIT friendlyUpdate(peopleText(item, "sn"), friendly);
        }
    }

    void core_dispatcher::onUserLastSeen(int64_t _seq, core::coll_helper _params)
    {
        const auto ids = _params.get_value_as_array("ids");
        if (!ids || ids->size() == 0)
            return;
        std::map<QString, Data::LastSeen> lastseens;
        for (int32_t i = 0; i < ids->size(); ++i)
        {
            const auto item = dispatcher_people_detail::peopleElement(ids, i);
            // the first state of an id holds
            lastseens.emplace(dispatcher_people_detail::peopleText(item, "aimid"), Data::LastSeen(item));
        }
        Q_EMIT userLastSeen(_seq, lastseens);
    }

    void core_dispatcher::onUserPbxInfo(int64_t _seq, core::coll_helper _params)
    {
        QStringList numbers;
        const auto array = _params.get_value_as_array("pbx_numbers");
        for (int32_t i = 0; array && i < array->size(); ++i)
        {
            const auto value = array->get_at(i);
            numbers.push_back(value ? QString::fromUtf8(value->get_as_string()) : QString());
        }
        const QString aimId = dispatcher_people_detail::peopleText(_params, "aimid");
        if (aimId == getMyInfo()->aimId())
            Q_EMIT myPbxInfo(_seq, numbers);
        else
            Q_EMIT userPbxInfo(_seq, aimId, numbers);
    }

    int64_t core_dispatcher::getUserInfo(const QString& _aimId)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _aimId);
        return postMessageToCore("get_user_info", c.get());
    }

    int64_t core_dispatcher::getUserLastSeen(const std::set<QString>& _aimIds)
    {
        return dispatcher_people_detail::postContacts(*this, "get_user_last_seen", _aimIds);
    }

    int64_t core_dispatcher::getUserPbxInfo(const QString& _aimId)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _aimId);
        return postMessageToCore("get_user_pbx_info", c.get());
    }

    int64_t core_dispatcher::getIdInfo(const QString& _id)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("id", _id);
        return postMessageToCore("idinfo/get", c.get());
    }

    int64_t core_dispatcher::nicknameCheck(const QString& _nick, bool _setNick)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("nick", _nick);
        c.set_value_as_bool("set_nick", _setNick);
        return postMessageToCore("nickname/check", c.get());
    }

    int64_t core_dispatcher::contactSwitched(const QString& _aimId)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("contact", _aimId);
        return postMessageToCore("contact/switched", c.get());
    }

    int64_t core_dispatcher::statusSet(const QString& _status, int64_t _duration, const QString& _description)
    {
        Statuses::Status status(_status, _description);
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock_());
        status.setStartTime(now);
        if (_duration != 0)
            status.setEndTime(now.addSecs(_duration));
        Logic::GetStatusContainer()->setStatus(getMyInfo()->aimId(), status);

        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("status", _status);
        c.set_value_as_int64("duration", _duration);
        if (!_description.isEmpty())
            c.set_value_as_qstring("description", _description);
        return postMessageToCore("status/set", c.get());
    }

    void core_dispatcher::setState(int _state)
    {
        gui_coll_helper c(createCollection(), true);
        if (const char* state = dispatcher_people_detail::presenceStateName(_state))
            c.set_value_as_string("state", state);
        c.set_value_as_qstring("aimid", getMyInfo()->aimId());
        postMessageToCore("set_state", c.get());
    }

    int64_t core_dispatcher::uiActivityState(bool _active)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_bool("active", _active);
        if (_active)
            c.set_value_as_int64("time", clock_() / 1000);
        return postMessageToCore("ui_activity_state", c.get());
    }

    int64_t core_dispatcher::subscribeStatus(const std::vector<QString>& _contacts)
    {
        return dispatcher_people_detail::postContacts(*this, "subscribe/status", _contacts);
    }

    int64_t core_dispatcher::unsubscribeStatus(const std::vector<QString>& _contacts)
    {
        return dispatcher_people_detail::postContacts(*this, "unsubscribe/status", _contacts);
    }

    int64_t core_dispatcher::subscribeUserState(const QVector<QString>& _contacts)
    {
        if (_contacts.isEmpty())
            return 0;
        return dispatcher_people_detail::postContacts(*this, "subscribe/userState", _contacts);
    }

    int64_t core_dispatcher::unsubscribeUserState(const QVector<QString>& _contacts)
    {
        qCInfo(dispatcher_people_detail::userStateSubscriptionLog) << "Unsubscribe for user state for:" << _contacts;
        if (_contacts.isEmpty())
            return 0;
        return dispatcher_people_detail::postContacts(*this, "unsubscribe/userState", _contacts);
    }

    int64_t core_dispatcher::subscribeCallRoomInfo(const QString& _roomId)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("room_id", _roomId);
        return postMessageToCore("subscribe/call_room_info", c.get());
    }

    int64_t core_dispatcher::getChatInfo(const QString& _aimId, const QString& _stamp, int _limit)
    {
        gui_coll_helper c(createCollection(), true);
        c.set_value_as_qstring("aimid", _aimId);
        c.set_value_as_qstring("stamp", _stamp);
        c.set_value_as_int("limit", _limit);
        return postMessageToCore("chats/info/get", c.get());
    }
} // namespace Ui
