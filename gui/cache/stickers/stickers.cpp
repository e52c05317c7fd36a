#include "gui/cache/stickers/stickers.h"

#include "gui/url_config.h"

namespace Ui::Stickers
{
    QString getSendUrl(const Utils::FileSharingId& _id)
    {
        QString url = QStringLiteral("https://") + getUrlConfig().getUrlFiles() + QLatin1Char('/') + _id.fileId_;
        if (_id.sourceId_)
            url += QStringLiteral("?source=") + *_id.sourceId_;
        return url;
    }
} // namespace Ui::Stickers
