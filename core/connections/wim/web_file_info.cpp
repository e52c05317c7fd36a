#include "web_file_info.h"

#include <QString>

#include "core/coll_helper.h"

namespace core::wim
{
    void web_file_info::serialize(coll_helper& _coll) const
    {
        const auto set_text = [&_coll](std::string_view _name, const std::string& _value)
        {
            if (!_value.empty())
                _coll.set_value_as_string(_name, _value);
        };

        _coll.set_value_as_int64("file_size", file_size_);
        set_text("file_name", QString::fromStdWString(file_name_).toStdString());
        set_text("file_name_short", file_name_short_);
        set_text("file_url", file_url_);
        _coll.set_value_as_bool("is_previewable", is_previewable_);
        _coll.set_value_as_bool("played", played_);
        set_text("file_dlink", file_dlink_);
        set_text("mime", mime_);
        set_text("md5", md5_);
        set_text("file_preview", file_preview_);
        set_text("file_preview_2k", file_preview_2k_);
        set_text("file_id", file_id_);
        _coll.set_value_as_int64("bytes_transfer", bytes_transfer_);
    }
} // namespace core::wim
