#pragma once

#include <cstdint>
#include <memory>

#include <QString>

namespace core
{
    class coll_helper;
}

namespace HistoryControl
{
    // What a shared file is, from the first character of its file id: 2 image, 3 GIF, 4 video,
    // 5 sticker, 6 animated sticker, 1 anything else.
    struct FileSharingContentType
    {
        int32_t type_ = 1;
        int32_t subtype_ = 1;
    };

    FileSharingContentType contentTypeOfFileId(const QString& _fileId);

    // The file part of a message.
    class FileSharingInfo
    {
    public:
        explicit FileSharingInfo(const core::coll_helper& _info);

        const QString& getUri() const { return uri_; }
        const QString& getLocalPath() const { return localPath_; }
        const QString& getUploadingProcessId() const { return uploadingId_; }
        const QString& getContentTypeText() const { return contentTypeText_; }
        // The last path part of the link.
        QString getFileId() const;
        FileSharingContentType getContentType() const { return contentType_; }
        int32_t getWidth() const { return width_; }
        int32_t getHeight() const { return height_; }
        int32_t getDuration() const { return duration_; }
        bool isOutgoing() const { return outgoing_; }

    private:
        QString uri_;
        QString localPath_;
        QString uploadingId_;
        QString contentTypeText_;
        int32_t width_ = 0;
        int32_t height_ = 0;
        int32_t duration_ = 0;
        bool outgoing_ = false;
        FileSharingContentType contentType_;
    };

    using FileSharingInfoSptr = std::shared_ptr<FileSharingInfo>;
} // namespace HistoryControl
