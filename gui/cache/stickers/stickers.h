#pragma once

#include <QString>

#include "gui/types/filesharing_id.h"

namespace Ui::Stickers
{
    // The HTTPS link of a sticker file on the file-sharing host, with its source when it has one.
    QString getSendUrl(const Utils::FileSharingId& _id);
} // namespace Ui::Stickers
