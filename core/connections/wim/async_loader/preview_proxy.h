#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace core::wim
{
    struct wim_packet_params;
}

namespace core::wim::preview_proxy
{
    // Height first, then width.
    using size_type = std::pair<int32_t, int32_t>;

    enum class favicon_size : int32_t
    {
        undefined = 0,
        small = 2, // 16 pixels
        med = 3,   // 32 pixels
    };

    // What the preview proxy says about a link; immutable once built.
    class link_meta
    {
    public:
        link_meta(std::string _title, std::string _annotation, std::string _preview_uri, std::string _download_uri,
                  std::string _favicon_uri, std::string _content_type, size_type _preview_size, int64_t _file_size, size_type _origin_size,
                  std::string _file_name, std::string _file_format);
        // A refusal of the proxy.
        explicit link_meta(int64_t _status_code);

        const std::string& get_title() const { return title_; }
        const std::string& get_annotation() const { return annotation_; }
        const std::string& get_download_uri() const { return download_uri_; }
        const std::string& get_favicon_uri() const { return favicon_uri_; }
        const std::string& get_content_type() const { return content_type_; }
        const std::string& get_file_name() const { return file_name_; }
        const std::string& get_file_format() const { return file_format_; }
        size_type get_preview_size() const { return preview_size_; }
        size_type get_origin_size() const { return origin_size_; }
        int64_t get_file_size() const { return file_size_; }
        int64_t get_status_code() const { return status_code_; }
        bool has_preview_uri() const { return !preview_uri_.empty(); }
        std::string get_preview_uri(std::optional<int32_t> _width = {}, std::optional<int32_t> _height = {}) const;

    private:
        std::string preview_uri_;
        std::string download_uri_;
        std::string title_;
        std::string annotation_;
        std::string favicon_uri_;
        std::string content_type_;
        size_type preview_size_{0, 0};
        int64_t file_size_ = -1;
        size_type origin_size_{0, 0};
        std::string file_name_;
        std::string file_format_;
        int64_t status_code_ = 0;
    };

    using params_map = std::map<std::string, std::string>;

    std::string get_preview_base_url();
    params_map format_get_preview_params(std::string_view _url, std::optional<int32_t> _width, std::optional<int32_t> _height, bool _crop,
                                         favicon_size _favicon);
    std::string get_url_content_base_url();
    params_map format_get_url_content_params(std::string_view _url);
    // The session's "aimsid", "k" and "client" win over the same names in _params.
    std::string make_proxy_url(std::string_view _base, params_map _params, const wim_packet_params& _session);

    // Parses in place; null for anything that is not a preview or a refusal.
    std::unique_ptr<link_meta> parse_json(char* _json);
} // namespace core::wim::preview_proxy
