#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"

#include <QCoreApplication>

#include "gui/cache/FriendlyContainer.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/TextBlock.h"

namespace Ui::ComplexMessage
{
    namespace item_builder_detail
    {
        // Stands for content that has no block of its own yet.
        class PreviewWordBlock : public TextBlock
        {
        public:
            using TextBlock::TextBlock;
            int getContentType() const override { return blockOther; }
        };

        QString previewWord(const Data::MessageBuddy& _msg)
        {
            if (_msg.getSticker())
                return QCoreApplication::translate("message", "Sticker");
            if (_msg.getFileSharing())
                return QCoreApplication::translate("message", "File");
            return QCoreApplication::translate("message", "Message");
        }
    } // namespace item_builder_detail

    ComplexMessageItem* makeComplexItem(QWidget* _parent, const Data::MessageBuddy& _msg, int)
    {
        auto item = new ComplexMessageItem(_parent, _msg);
        IItemBlock* block = nullptr;
        if (!_msg.text.string().trimmed().isEmpty())
            block = new TextBlock(item, _msg.text);
        else
            block = new item_builder_detail::PreviewWordBlock(item, Data::FString(item_builder_detail::previewWord(_msg)));
        item->setItems({block});

        if (_msg.hasChatSender)
        {
            auto name = _msg.chatFriendly;
            if (name.isEmpty())
            {
                if (auto names = Logic::GetFriendlyContainer())
                    name = names->getFriendly(_msg.getSenderAimId());
            }
            item->setSenderName(name);
        }
        item->setEdited(_msg.isEdited());
        item->setHideEdited(_msg.isHideEdit());
        item->setTime(_msg.time);
        item->setButtons(_msg.buttons);
        return item;
    }
} // namespace Ui::ComplexMessage
