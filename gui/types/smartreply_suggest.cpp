#include "gui/types/smartreply_suggest.h"

#include "gui/utils/gui_coll_helper.h"

namespace Data
{
    void SmartreplySuggest::unserialize(const core::coll_helper& _coll)
    {
        type_ = _coll.get_value_as_int("type");
        msgId_ = _coll.get_value_as_int64("msgId");
        contact_ = Ui::qstringOf(_coll, "contact");
        auto data = Ui::qstringOf(_coll, "data");
        if (isStickerType())
            data_ = Utils::FileSharingId(data);
        else
            data_ = std::move(data);
    }

    void SmartreplySuggest::serialize(core::icollection* _coll) const
    {
        Ui::gui_coll_helper c(_coll, false);
        c.set_value_as_qstring("contact", contact_);
        c.set_value_as_int64("msgId", msgId_);
        c.set_value_as_int("type", type_);
        if (const auto text = std::get_if<QString>(&data_))
            c.set_value_as_qstring("data", *text);
        else if (const auto sticker = std::get_if<Utils::FileSharingId>(&data_))
            c.set_value_as_qstring("data", sticker->fileId_);
    }
} // namespace Data
