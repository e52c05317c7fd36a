#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::stickers
{
    // Stickers proposed for an emoji or a word while the user types, from the sticker-set answer.
    class suggests
    {
    public:
        enum class match_type : int32_t
        {
            emoji = 1,
            word = 2,
        };

        struct sticker_ref
        {
            std::string fs_id;
            match_type type = match_type::emoji;
        };

        struct suggest
        {
            // the emoji, or a word
            std::string key;
            std::vector<sticker_ref> stickers;
        };

        struct alias
        {
            std::string word;
            std::vector<std::string> emojis;
        };

        // Reads "emoji", "tags" and "alias" of the answer's "result" object. Always true.
        bool unserialize(const rapidjson::Value& _result);
        // "suggests" and "aliases" for the GUI.
        void serialize(coll_helper& _coll) const;

        const std::vector<suggest>& get_suggests() const { return suggests_; }
        const std::vector<alias>& get_aliases() const { return aliases_; }

    private:
        void read_suggests(const rapidjson::Value& _result, const char* _name, match_type _type);

        std::vector<suggest> suggests_;
        std::vector<alias> aliases_;
    };
} // namespace core::stickers
