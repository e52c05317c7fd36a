#pragma once

#include <cstdint>
#include <string>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // What the GUI learns of a shared file while it is uploaded and when it is done.
    class web_file_info
    {
    public:
        const std::wstring& get_file_name() const { return file_name_; }
        void set_file_name(std::wstring _value) { file_name_ = std::move(_value); }
        int64_t get_file_size() const { return file_size_; }
        void set_file_size(int64_t _value) { file_size_ = _value; }
        const std::string& get_file_name_short() const { return file_name_short_; }
        void set_file_name_short(std::string _value) { file_name_short_ = std::move(_value); }
        const std::string& get_file_url() const { return file_url_; }
        void set_file_url(std::string _value) { file_url_ = std::move(_value); }
        bool get_is_previewable() const { return is_previewable_; }
        void set_is_previewable(bool _value) { is_previewable_ = _value; }
        bool get_played() const { return played_; }
        void set_played(bool _value) { played_ = _value; }
        const std::string& get_file_dlink() const { return file_dlink_; }
        void set_file_dlink(std::string _value) { file_dlink_ = std::move(_value); }
        const std::string& get_mime() const { return mime_; }
        void set_mime(std::string _value) { mime_ = std::move(_value); }
        const std::string& get_md5() const { return md5_; }
        void set_md5(std::string _value) { md5_ = std::move(_value); }
        const std::string& get_file_preview() const { return file_preview_; }
        void set_file_preview(std::string _value) { file_preview_ = std::move(_value); }
        const std::string& get_file_preview_2k() const { return file_preview_2k_; }
        void set_file_preview_2k(std::string _value) { file_preview_2k_ = std::move(_value); }
        const std::string& get_file_id() const { return file_id_; }
        void set_file_id(std::string _value) { file_id_ = std::move(_value); }
        int64_t get_bytes_transfer() const { return bytes_transfer_; }
        void set_bytes_transfer(int64_t _value) { bytes_transfer_ = _value; }

        // The record's values for a GUI message; empty texts are left out.
        void serialize(coll_helper& _coll) const;

    private:
        std::wstring file_name_;
        int64_t file_size_ = 0;
        std::string file_name_short_;
        std::string file_url_;
        bool is_previewable_ = false;
        bool played_ = false;
        std::string file_dlink_;
        std::string mime_;
        std::string md5_;
        std::string file_preview_;
        std::string file_preview_2k_;
        std::string file_id_;
        int64_t bytes_transfer_ = 0;
    };
} // namespace core::wim
