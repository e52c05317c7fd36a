#include "gui/main_window/history_control/DateInserter.h"

#include "common.shared/utils/chat_id.h"
#include "gui/main_window/history_control/HistoryControlPageItem.h"
#include "gui/main_window/history_control/history/ItemFactories.h"

namespace hist
{
    namespace date_inserter_detail
    {
        bool isKeyEmpty(const Logic::MessageKey& _key)
        {
            return _key.getId() == -1 && _key.getPrev() == -1 && _key.pendingId == -1;
        }
    } // namespace date_inserter_detail

    DateInserter::DateInserter(const QString& _contact, QObject* _parent) : QObject(_parent), contact_(_contact) {}

    bool DateInserter::isChat() const
    {
        return common::utils::isChat(contact_);
    }

    Logic::MessageKey DateInserter::makeDateKey(const Logic::MessageKey& _key)
    {
        auto key = _key;
        key.setType(int32_t(Data::MessageContentType::serviceItem));
        key.setControlType(0);
        return key;
    }

    Data::MessageBuddy DateInserter::makeDateRecord(const Logic::MessageKey& _key) const
    {
        Data::MessageBuddy record;
        record.id = _key.getId();
        record.prev = _key.getPrev();
        record.pendingId = _key.pendingId;
        // a message not yet numbered by the server still gets its day's plate
        record.internalId = _key.internalId;
        record.aimId = contact_;
        record.setTime(0);
        record.setDate(_key.getDate());
        record.setType(Data::MessageContentType::serviceItem);
        return record;
    }

    std::unique_ptr<Ui::HistoryControlPageItem> DateInserter::makeDateItem(const Logic::MessageKey& _key, int _width,
                                                                           QWidget* _parent) const
    {
        return makePageItem(makeDateRecord(_key), _width, _parent);
    }

    bool DateInserter::isDateChanged(const Logic::MessageKey& _a, const Logic::MessageKey& _b)
    {
        return _a.getDate() != _b.getDate();
    }

    Logic::MessageKeys DateInserter::keysNeedingDate(const Logic::MessageKeys& _oldestFirst)
    {
        Logic::MessageKeys result;
        const Logic::MessageKey* previous = nullptr;
        for (const auto& key : _oldestFirst)
        {
            if (key.getControlType() != 1)
                continue;
            if (!previous)
                result.push_back(key);
            else if (isDateChanged(*previous, key) && !date_inserter_detail::isKeyEmpty(*previous) &&
                     !date_inserter_detail::isKeyEmpty(key))
                result.push_back(key);
            previous = &key;
        }
        return result;
    }
} // namespace hist
