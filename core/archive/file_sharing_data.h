#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core
{
    class coll_helper;
    namespace tools
    {
        class tlvpack;
    } // namespace tools
} // namespace core

namespace core::archive
{
    // The file a message shares: its URI on the service, or the local path while it is still being sent.
    class file_sharing_data
    {
    public:
        file_sharing_data() = default;
        file_sharing_data(std::string _local_path, std::string _uri, std::optional<int64_t> _duration,
                          std::optional<int32_t> _base_content_type);
        // The nested pack of a stored message.
        explicit file_sharing_data(const tools::tlvpack& _pack);

        // A record that has a URI keeps only the URI: the local path matters only until the upload ends.
        void serialize(tools::tlvpack& _pack) const;
        // The GUI form; _internal_id names the upload of a file that is still local.
        void serialize(coll_helper& _coll, const std::string& _internal_id, bool _is_outgoing) const;

        // For logs.
        std::string to_log_string() const;

        const std::string& get_uri() const { return uri_; }
        const std::string& get_local_path() const { return local_path_; }
        const std::optional<int64_t>& get_duration() const { return duration_; }
        const std::optional<int32_t>& get_base_content_type() const { return base_content_type_; }

    private:
        // Content type and preview size, read from the file id in the URI without asking the service.
        void serialize_metadata_from_uri(coll_helper& _coll) const;

        std::string uri_;
        std::string local_path_;
        std::optional<int64_t> duration_;
        std::optional<int32_t> base_content_type_;
    };
} // namespace core::archive
