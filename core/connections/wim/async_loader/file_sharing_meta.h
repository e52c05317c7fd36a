#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <rapidjson/document.h>

#include "common.shared/antivirus_check.h"
#include "common.shared/cloud_file_status.h"

namespace core::wim
{
    struct file_sharing_info
    {
        int64_t file_size = 0;
        std::string file_name;
        std::string dlink;
        std::string mime;
        std::string md5;
        antivirus::check antivirus;
        cloud_file_status cloud_status = cloud_file_status::not_saved;
        bool is_previewable = false;
        bool trust_required = false;

        void parse(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
    };

    struct file_sharing_ptt
    {
        uint64_t duration = 0;
        bool is_recognized = false;
        std::string language;
        std::string text;

        void parse(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
    };

    struct file_sharing_video
    {
        uint64_t duration = 0;
        bool has_audio = false;

        void parse(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
    };

    struct file_sharing_audio
    {
        uint64_t duration = 0;

        void parse(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
    };

    struct file_sharing_extra
    {
        std::string file_type;
        std::optional<file_sharing_ptt> ptt;
        std::optional<file_sharing_video> video;
        std::optional<file_sharing_audio> audio;

        uint64_t get_duration() const;
        void parse(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
    };

    struct file_sharing_local
    {
        uint64_t last_modified = 0;
        std::string local_path;

        void parse(const rapidjson::Value& _node);
        void serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const;
    };

    // Only its presence counts.
    struct file_sharing_previews
    {
    };

    // The metadata of a shared file, as the file service answers and as its local copy keeps it.
    struct file_sharing_meta
    {
        int32_t status = 0;
        file_sharing_info info;
        file_sharing_extra extra;
        std::optional<file_sharing_previews> previews;
        std::optional<file_sharing_local> local;

        // Parses in place; never null (status 0 when nothing could be read).
        static std::unique_ptr<file_sharing_meta> parse_json(char* _json);
        // Null when the file is missing, unreadable or empty.
        static std::unique_ptr<file_sharing_meta> parse_json_file(const std::wstring& _path);

        // The local copy's layout; _root must be an empty object.
        void serialize(rapidjson::Value& _root, rapidjson::Document::AllocatorType& _a) const;
        std::string to_json() const;

        int64_t get_status_code() const { return status; }
    };
} // namespace core::wim
