#include "file_key.h"

#include <algorithm>

#include <openssl/evp.h>

namespace core::wim
{
    namespace file_key_detail
    {
        std::string md5_hex(std::string_view _text)
        {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            if (EVP_Digest(_text.data(), _text.size(), digest, &length, EVP_md5(), nullptr) != 1)
                length = 0;
            static constexpr char hex[] = "0123456789abcdef";
            std::string out;
            out.reserve(2 * length);
            for (unsigned int i = 0; i < length; ++i)
            {
                const auto byte = digest[i];
                out += hex[byte >> 4];
                out += hex[byte & 0xf];
            }
            return out;
        }
    } // namespace file_key_detail

    std::string url_extension(const file_key& _key)
    {
        if (_key.kind() != file_key::url)
            return {};
        const std::string_view text = _key.text();

        auto end = text.rfind('#');
        if (end == std::string_view::npos)
            end = text.size();
        if (const auto query = text.rfind('?'); query != std::string_view::npos && query < end)
            end = query;

        const auto slash = text.rfind('/');
        const auto dot = text.rfind('.');
        if (dot == std::string_view::npos || slash == std::string_view::npos || dot < slash || dot >= end)
            return {};

        constexpr size_t max_length = 5;
        const auto extension = text.substr(dot, end - dot);
        return extension.size() <= max_length ? std::string(extension) : std::string();
    }

    std::filesystem::path cache_file_path(const std::filesystem::path& _folder, const file_key& _key, int32_t _type)
    {
        auto name = file_key_detail::md5_hex(_key.text());
        switch (_type)
        {
        case 1:
            name += "lp" + url_extension(_key);
            break;
        case 2:
            name += "lm.json";
            break;
        case 3:
            name += url_extension(_key);
            break;
        default:
            break;
        }
        return _folder / name;
    }

    void loader_cancel_registry::add(const std::string& _text, handle_pair _pair)
    {
        std::lock_guard lock(mutex_);
        cancelled_[_text].push_back(_pair);
    }

    bool loader_cancel_registry::contains(const std::string& _text, handle_pair _pair) const
    {
        std::lock_guard lock(mutex_);
        const auto it = cancelled_.find(_text);
        return it != cancelled_.end() && std::find(it->second.begin(), it->second.end(), _pair) != it->second.end();
    }

    void loader_cancel_registry::remove(const std::string& _text)
    {
        std::lock_guard lock(mutex_);
        if (const auto it = cancelled_.find(_text); it != cancelled_.end())
            unlink(it);
    }

    void loader_cancel_registry::remove(const std::string& _text, handle_pair _pair)
    {
        std::lock_guard lock(mutex_);
        const auto it = cancelled_.find(_text);
        if (it == cancelled_.end())
            return;
        auto& pairs = it->second;
        if (const auto pos = std::find(pairs.begin(), pairs.end(), _pair); pos != pairs.end())
            pairs.erase(pos);
        if (pairs.empty())
            unlink(it);
    }

    loader_cancel_registry::map_type::node_type loader_cancel_registry::unlink(map_type::const_iterator _entry)
    {
        return cancelled_.extract(_entry);
    }
} // namespace core::wim
