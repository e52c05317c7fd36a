#include "sticker_set.h"

#include "core/tools/record_helpers.h"

namespace core::stickers
{
    bool set::read_stickers(const rapidjson::Value& _set, const char* _member)
    {
        using namespace core::tools::records;
        const auto array = find(_set, _member);
        if (!array || !array->IsArray())
            return false;

        for (const auto& element : array->GetArray())
        {
            auto s = std::make_shared<sticker>();
            if (element.IsString())
            {
                s->fs_id = std::string(as_view(element));
            }
            else
            {
                if (!read_string(element, "fileId", s->fs_id))
                    continue;
                if (const auto emojis = find(element, "emoji"); emojis && emojis->IsArray())
                {
                    for (const auto& emoji : emojis->GetArray())
                    {
                        if (emoji.IsString())
                            s->emojis.emplace_back(as_view(emoji));
                    }
                }
            }
            stickers_.push_back(std::move(s));
        }
        return true;
    }

    bool same_download_task(int32_t _set_id, int32_t _sticker_id, int32_t _size, const std::string& _fs_id, const download_task& _task)
    {
        return _set_id > 0 && _task.set_id == _set_id && _task.sticker_id == _sticker_id && _task.size == _size && !_fs_id.empty() &&
               _fs_id == _task.fs_id;
    }
} // namespace core::stickers
