#include "gui/main_window/history_control/FileSharingInfo.h"

#include "core/coll_helper.h"

namespace HistoryControl
{
    FileSharingContentType contentTypeOfFileId(const QString& _fileId)
    {
        if (_fileId.isEmpty())
            return {1, 1};
        const auto c = _fileId.at(0).toLatin1();
        if (c == '4' || c == '5')
            return {3, c == '5' ? 2 : 1};
        if (c == 'I' || c == 'J')
            return {5, 1};
        if (c == 'L')
            return {6, 2};
        if (c >= '0' && c <= '7')
            return {2, c == '2' ? 2 : 1};
        if ((c >= '8' && c <= '9') || (c >= 'A' && c <= 'F'))
            return {4, c == 'D' ? 2 : 1};
        return {1, 1};
    }

    FileSharingInfo::FileSharingInfo(const core::coll_helper& _info)
        : uri_(QString::fromUtf8(_info.get_value_as_string("uri"))), localPath_(QString::fromUtf8(_info.get_value_as_string("local_path"))),
          uploadingId_(QString::fromUtf8(_info.get_value_as_string("uploading_id"))),
          contentTypeText_(QString::fromUtf8(_info.get_value_as_string("content_type"))), width_(_info.get_value_as_int("width")),
          height_(_info.get_value_as_int("height")), duration_(_info.get_value_as_int("duration")),
          outgoing_(_info.get_value_as_bool("outgoing"))
    {
        contentType_ = contentTypeOfFileId(getFileId());
    }

    QString FileSharingInfo::getFileId() const
    {
        auto path = uri_.trimmed();
        if (const auto query = path.indexOf(QLatin1Char('?')); query >= 0)
            path.truncate(query);
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    }
} // namespace HistoryControl
