#include "gui/main_window/history_control/history/ItemFactories.h"

#include "common.shared/utils/chat_id.h"
#include "gui/cache/FriendlyContainer.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/main_window/history_control/ChatEventItem.h"
#include "gui/main_window/history_control/ServiceMessageItem.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/main_window/history_control/VoipEventItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/types/message.h"

namespace hist
{
    namespace item_factories_detail
    {
        bool isGroupChat(const Data::MessageBuddy& _record)
        {
            return common::utils::isChat(_record.aimId);
        }

        void applyServiceSettings(Ui::HistoryControlPageItem& _item, const Data::MessageBuddy& _record)
        {
            _item.setEdited(_record.isEdited());
            _item.setIsChat(isGroupChat(_record));
            _item.setBuddy(_record);
        }

        void applyDisplayFlags(Ui::HistoryControlPageItem& _item, const Data::MessageBuddy& _record)
        {
            _item.setHasSenderName(_record.hasSenderName());
            _item.setHasAvatar(_record.hasAvatar());
            _item.setChainedToPrev(_record.isChainedToPrev());
            _item.setChainedToNext(_record.isChainedToNext());
        }

        void fixWidth(QWidget& _item, int _width)
        {
            if (_width > 0)
                _item.setFixedWidth(_width);
        }

        std::unique_ptr<Ui::HistoryControlPageItem> makeComplexRow(const Data::MessageBuddy& _record, int _width, QWidget* _parent)
        {
            std::unique_ptr<Ui::ComplexMessage::ComplexMessageItem> item(Ui::ComplexMessage::makeComplexItem(_parent, _record));
            item->setContact(_record.aimId);
            item->setTime(_record.getTime());
            applyDisplayFlags(*item, _record);
            item->setEdited(_record.isEdited());
            item->setIsChat(isGroupChat(_record));
            if (isGroupChat(_record))
            {
                const auto model = Logic::GetContactListModel();
                const QString named = model && model->isChannel(_record.aimId) ? _record.aimId : _record.getSenderAimId();
                if (auto names = Logic::GetFriendlyContainer())
                    item->setSenderName(names->getFriendly(named));
            }
            fixWidth(*item, _width);

            auto raw = item.get();
            if (auto names = Logic::GetFriendlyContainer())
            {
                QObject::connect(names, &Logic::FriendlyContainer::friendlyChanged, raw,
                                 [raw](const QString& _aimId, const QString& _friendly) { raw->updateFriendly(_aimId, _friendly); });
            }
            QObject::connect(
                raw, &Ui::ComplexMessage::ComplexMessageItem::removeMe, raw,
                [contact = _record.aimId, key = _record.toKey()]()
                {
                    if (auto dispatcher = Ui::getDispatcher())
                        Q_EMIT dispatcher->removePending(contact, key);
                },
                Qt::DirectConnection);
            return item;
        }
    } // namespace item_factories_detail

    namespace factories_detail = item_factories_detail;

    std::unique_ptr<Ui::HistoryControlPageItem> makePageItem(const Data::MessageBuddy& _record, int _width, QWidget* _parent)
    {
        if (_record.isEmpty() || _record.isDeleted())
            return nullptr;

        if (_record.isServiceMessage())
        {
            auto item = std::make_unique<Ui::ServiceMessageItem>(_parent, false);
            item->setContact(_record.aimId);
            item->setDate(_record.getDate());
            factories_detail::fixWidth(*item, _width);
            factories_detail::applyServiceSettings(*item, _record);
            return item;
        }

        if (_record.isChatEvent())
        {
            auto item = std::make_unique<Ui::ChatEventItem>(_parent, _record.getChatEvent(), _record.id, _record.prev);
            item->setContact(_record.aimId);
            item->setHasAvatar(false);
            factories_detail::fixWidth(*item, _width);
            item->setEdited(_record.isEdited());
            item->setIsChat(factories_detail::isGroupChat(_record));
            item->setBuddy(_record);
            return item;
        }

        const auto& call = _record.getVoipEvent();
        if (!call)
            return factories_detail::makeComplexRow(_record, _width, _parent);

        if (!call->isVisible())
            return nullptr;
        auto item = std::make_unique<Ui::VoipEventItem>(_parent, call);
        factories_detail::fixWidth(*item, _width);
        factories_detail::applyDisplayFlags(*item, _record);
        item->setIds(_record.id, _record.internalId);
        item->setEdited(_record.isEdited());
        item->setIsChat(factories_detail::isGroupChat(_record));
        item->setBuddy(_record);
        return item;
    }

    std::unique_ptr<Ui::ServiceMessageItem> makeNewMessagesPlate(const QString& _contact, int _width, QWidget* _parent)
    {
        auto item = std::make_unique<Ui::ServiceMessageItem>(_parent, false);
        item->setContact(_contact);
        item->setFixedWidth(_width);
        item->setNew();
        return item;
    }
} // namespace hist
