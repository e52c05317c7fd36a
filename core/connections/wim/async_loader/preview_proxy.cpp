#include "preview_proxy.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include <rapidjson/document.h>

#include "core/configuration/url_config.h"
#include "core/connections/wim/query_params.h"
#include "core/connections/wim/wim_packet_params.h"
#include "core/tools/strings.h"

namespace core::wim::preview_proxy
{
    namespace preview_proxy_detail
    {
        const rapidjson::Value* find(const rapidjson::Value& _node, const char* _name)
        {
            if (!_node.IsObject())
                return nullptr;
            const auto it = _node.FindMember(_name);
            return it == _node.MemberEnd() ? nullptr : &it->value;
        }

        std::string string_of(const rapidjson::Value& _node, const char* _name)
        {
            const auto m = find(_node, _name);
            return m && m->IsString() ? std::string(m->GetString(), m->GetStringLength()) : std::string();
        }

        // The leading decimal number of a text ("120px" gives 120); none when there is none or it does
        // not fit.
        std::optional<int64_t> leading_number(const rapidjson::Value& _node, const char* _name, int64_t _min, int64_t _max)
        {
            const auto m = find(_node, _name);
            if (!m || !m->IsString())
                return std::nullopt;
            const char* text = m->GetString();
            char* end = nullptr;
            errno = 0;
            const long long value = std::strtoll(text, &end, 10);
            if (end == text || errno == ERANGE || value < _min || value > _max)
                return std::nullopt;
            return value;
        }

        std::optional<int32_t> dimension(const rapidjson::Value& _node, const char* _name)
        {
            const auto v = leading_number(_node, _name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            return v ? std::optional<int32_t>(static_cast<int32_t>(*v)) : std::nullopt;
        }
    } // namespace preview_proxy_detail

    using namespace preview_proxy_detail;

    link_meta::link_meta(std::string _title, std::string _annotation, std::string _preview_uri, std::string _download_uri,
                         std::string _favicon_uri, std::string _content_type, size_type _preview_size, int64_t _file_size,
                         size_type _origin_size, std::string _file_name, std::string _file_format)
        : preview_uri_(std::move(_preview_uri)), download_uri_(std::move(_download_uri)), title_(std::move(_title)),
          annotation_(std::move(_annotation)), favicon_uri_(std::move(_favicon_uri)), content_type_(std::move(_content_type)),
          preview_size_(_preview_size), file_size_(_file_size), origin_size_(_origin_size), file_name_(std::move(_file_name)),
          file_format_(std::move(_file_format))
    {
    }

    link_meta::link_meta(int64_t _status_code) : file_size_(0), status_code_(_status_code) {}

    std::string link_meta::get_preview_uri(std::optional<int32_t> _width, std::optional<int32_t> _height) const
    {
        auto uri = preview_uri_;
        if (_width && *_width > 0)
            uri += "&w=" + std::to_string(*_width);
        if (_height && *_height > 0)
            uri += "&h=" + std::to_string(*_height);
        return uri;
    }

    std::string get_preview_base_url()
    {
        return urls::get_url(urls::url_type::misc_preview, 1) + "/getPreview";
    }

    params_map format_get_preview_params(std::string_view _url, std::optional<int32_t> _width, std::optional<int32_t> _height, bool _crop,
                                         favicon_size _favicon)
    {
        params_map p;
        p["url"] = tools::percent_encode(_url);
        if (_width && *_width > 0)
            p["w"] = std::to_string(*_width);
        if (_height && *_height > 0)
            p["h"] = std::to_string(*_height);
        if (_crop)
            p["crop"] = "1";
        if (_favicon == favicon_size::small || _favicon == favicon_size::med)
        {
            p["favicon"] = "1";
            p["favsize"] = _favicon == favicon_size::small ? "16" : "32";
        }
        return p;
    }

    std::string get_url_content_base_url()
    {
        return urls::get_url(urls::url_type::url_content, 1);
    }

    params_map format_get_url_content_params(std::string_view _url)
    {
        return {{"url", tools::percent_encode(_url)}};
    }

    std::string make_proxy_url(std::string_view _base, params_map _params, const wim_packet_params& _session)
    {
        params_map all = {{"aimsid", tools::percent_encode(_session.aimsid)}, {"k", _session.devid}, {"client", "vux"}};
        all.merge(_params);
        return std::string(_base) + '?' + join_params(all);
    }

    std::unique_ptr<link_meta> parse_json(char* _json)
    {
        if (!_json)
            return nullptr;
        rapidjson::Document doc;
        if (doc.ParseInsitu(_json).HasParseError())
            return nullptr;
        const auto status = find(doc, "status");
        if (!status || !status->IsString())
            return nullptr;
        std::string status_text(status->GetString(), status->GetStringLength());
        for (auto& c : status_text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (status_text != "ok")
        {
            if (const auto code = find(doc, "status_code"); code && code->IsString())
                return std::make_unique<link_meta>(static_cast<int64_t>(std::strtoll(code->GetString(), nullptr, 10)));
        }
        const auto doc_node = find(doc, "doc");
        if (!doc_node || !doc_node->IsObject())
            return nullptr;
        const auto& d = *doc_node;

        const auto annotation = string_of(d, "snippet");

        std::string preview_uri;
        std::string download_uri;
        size_type preview_size{0, 0};
        size_type origin_size{0, 0};
        int64_t file_size = -1;
        std::string file_format;
        const auto images = find(d, "images");
        const bool has_images = images && images->IsArray() && !images->Empty();
        if (has_images && (*images)[0].IsObject() && find((*images)[0], "preview_url"))
        {
            const auto& img = (*images)[0];
            const bool is_video = string_of(d, "content_type") == "video";
            if (const auto fields = find(d, "custom_fields"); fields && fields->IsArray() && !fields->Empty())
            {
                for (const auto& f : fields->GetArray())
                {
                    if (f.IsObject() && string_of(f, "name") == "download_url" && find(f, "name")->IsString())
                    {
                        download_uri = string_of(f, "value");
                        break;
                    }
                }
            }
            else
            {
                download_uri = is_video ? string_of(d, "url") : string_of(img, "url");
            }
            if (const auto p = find(img, "preview_url"); p->IsString())
            {
                const auto w = dimension(img, "preview_width");
                const auto h = dimension(img, "preview_height");
                if (w && h && *w > 0 && *h > 0)
                    preview_size = {*h, *w};
                const auto ow = dimension(img, "origin_width");
                const auto oh = dimension(img, "origin_height");
                if (ow && oh && *ow > 0 && *oh > 0)
                    origin_size = {*oh, *ow};
                if (!is_video)
                {
                    if (const auto size = leading_number(img, "orig_size", 1, std::numeric_limits<int64_t>::max()))
                        file_size = *size;
                }
                preview_uri.assign(p->GetString(), p->GetStringLength());
            }
        }

        const auto title = string_of(d, "title");
        std::string favicon_uri;
        if (const auto fav = find(d, "favicon"); fav && fav->IsArray() && !fav->Empty() && (*fav)[0].IsObject())
            favicon_uri = string_of((*fav)[0], "preview_url");
        auto content_type = string_of(d, "content_type");
        if (content_type.empty())
            return nullptr;
        const auto file_name = string_of(d, "file_name");
        if (has_images && (*images)[0].IsObject())
            file_format = string_of((*images)[0], "format");

        return std::make_unique<link_meta>(title, annotation, std::move(preview_uri), std::move(download_uri), std::move(favicon_uri),
                                           std::move(content_type), preview_size, file_size, origin_size, file_name,
                                           std::move(file_format));
    }
} // namespace core::wim::preview_proxy
