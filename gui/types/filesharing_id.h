#pragma once

#include <optional>

#include <QHash>
#include <QMetaType>
#include <QString>

namespace Utils
{
    // A file on the file-sharing service: its file id and, for some files, the id of its source.
    struct FileSharingId
    {
        FileSharingId() = default;
        explicit FileSharingId(const QString& _fileId, std::optional<QString> _sourceId = std::nullopt)
            : fileId_(_fileId), sourceId_(std::move(_sourceId))
        {
        }

        // An absent source differs from every present one.
        bool operator==(const FileSharingId& _other) const { return fileId_ == _other.fileId_ && sourceId_ == _other.sourceId_; }
        bool operator!=(const FileSharingId& _other) const { return !(*this == _other); }

        QString fileId_;
        std::optional<QString> sourceId_;
    };

    inline uint qHash(const FileSharingId& _id, uint _seed = 0) noexcept
    {
        const uint h = ::qHash(_id.fileId_, _seed);
        if (!_id.sourceId_)
            return h;
        return ::qHash(*_id.sourceId_, _seed) ^ ((h << 16) | (h >> 16));
    }
} // namespace Utils

Q_DECLARE_METATYPE(Utils::FileSharingId)
