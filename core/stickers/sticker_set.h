#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace core::stickers
{
    struct sticker
    {
        std::string fs_id;
        std::vector<std::string> emojis;
    };

    class set
    {
    public:
        // Appends the stickers of the array _member of the set's object: a string is a sticker's
        // file-sharing id; an object needs "fileId" and may list "emoji". False when there is no such array.
        bool read_stickers(const rapidjson::Value& _set, const char* _member);

        const std::vector<std::shared_ptr<sticker>>& get_stickers() const { return stickers_; }

    private:
        std::vector<std::shared_ptr<sticker>> stickers_;
    };

    // A sticker download the cache has queued or started.
    struct download_task
    {
        int32_t set_id = 0;
        int32_t sticker_id = 0;
        int32_t size = 0;
        std::string fs_id;
    };

    // The task downloads that sticker of that set in that size; a set id of 0 or less or an empty
    // file-sharing id never matches.
    bool same_download_task(int32_t _set_id, int32_t _sticker_id, int32_t _size, const std::string& _fs_id, const download_task& _task);
} // namespace core::stickers
