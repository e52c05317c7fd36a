#pragma once

#include <cstdint>

#include <QMetaType>
#include <QSize>
#include <QString>

namespace Data
{
    // What the core learnt of a link or a picture before its bytes: titles, sizes and addresses.
    class LinkMetadata
    {
    public:
        LinkMetadata() = default;
        LinkMetadata(const QString& _title, const QString& _description, const QString& _contentType, const QString& _previewUri,
                     const QString& _faviconUri, const QSize& _previewSize, const QString& _downloadUri, int64_t _fileSize,
                     const QSize& _originSize, const QString& _fileName, const QString& _fileFormat)
            : title_(_title), description_(_description), contentType_(_contentType), previewUri_(_previewUri), faviconUri_(_faviconUri),
              previewSize_(_previewSize), downloadUri_(_downloadUri), fileSize_(_fileSize), originSize_(_originSize), fileName_(_fileName),
              fileFormat_(_fileFormat)
        {
        }

        const QString& getTitle() const { return title_; }
        const QString& getDescription() const { return description_; }
        const QString& getContentType() const { return contentType_; }
        const QString& getPreviewUri() const { return previewUri_; }
        const QString& getFaviconUri() const { return faviconUri_; }
        const QSize& getPreviewSize() const { return previewSize_; }
        const QString& getDownloadUri() const { return downloadUri_; }
        int64_t getFileSize() const { return fileSize_; }
        const QSize& getOriginSize() const { return originSize_; }
        const QString& getFileName() const { return fileName_; }
        const QString& getFileFormat() const { return fileFormat_; }

    private:
        QString title_;
        QString description_;
        QString contentType_;
        QString previewUri_;
        QString faviconUri_;
        QSize previewSize_;
        QString downloadUri_;
        int64_t fileSize_ = -1;
        QSize originSize_;
        QString fileName_;
        QString fileFormat_;
    };
} // namespace Data

Q_DECLARE_METATYPE(Data::LinkMetadata)
