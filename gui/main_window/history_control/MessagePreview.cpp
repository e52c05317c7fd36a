#include "gui/main_window/history_control/MessagePreview.h"

#include <memory>

#include <QCoreApplication>

#include "gui/main_window/history_control/ChatEventItem.h"
#include "gui/main_window/history_control/FileSharingInfo.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/types/message.h"

namespace hist
{
    namespace preview_detail
    {
        std::optional<int>& kindForTests()
        {
            static std::optional<int> kind;
            return kind;
        }

        MessagePreview preview(Ui::MediaType _type = Ui::MediaType::noMedia, const QString& _text = QString())
        {
            return {kindForTests().value_or(int(_type)), _text};
        }
    } // namespace preview_detail

    MessagePreview formatPreview(const Data::MessageBuddy& _record)
    {
        if (_record.isServiceMessage())
            return preview_detail::preview();

        if (_record.isChatEvent())
        {
            const Ui::ChatEventItem item(_record.getChatEvent(), _record.id, _record.prev);
            return preview_detail::preview(item.getMediaType(), item.formatRecentsText());
        }

        if (const auto& call = _record.getVoipEvent())
            return preview_detail::preview(Ui::MediaType::mediaTypeVoip, call->formatItemText());

        if (_record.isFileSharing())
        {
            if (_record.isGif())
                return preview_detail::preview(Ui::MediaType::mediaTypeVideo, QCoreApplication::translate("contact_list", "GIF"));
            if (_record.isImage())
                return preview_detail::preview(Ui::MediaType::mediaTypePhoto, QCoreApplication::translate("contact_list", "Photo"));
            if (_record.isVideo())
                return preview_detail::preview(Ui::MediaType::mediaTypeVideo, QCoreApplication::translate("contact_list", "Video"));
        }

        if (!_record.isSticker() && _record.quotes.isEmpty() && !_record.sharedContact && !_record.geo && !_record.poll &&
            _record.getText().string().trimmed().isEmpty())
            return preview_detail::preview();

        const std::unique_ptr<Ui::ComplexMessage::ComplexMessageItem> item(Ui::ComplexMessage::makeComplexItem(nullptr, _record, 1));
        return preview_detail::preview(item->getMediaType(), item->formatRecentsText());
    }

    void setPreviewKindForTests(std::optional<int> _kind)
    {
        preview_detail::kindForTests() = _kind;
    }
} // namespace hist
