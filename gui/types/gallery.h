#pragma once

#include <vector>

#include <QMetaType>
#include <QString>

namespace Ui
{
    // What a chat's media gallery lists.
    enum class MediaContentType
    {
        Undefined = 0,
        ImagesAndVideos = 1,
        Videos = 2,
        Files = 3,
        Links = 4,
        Voice = 5,
    };

    // The terms a search matched, highlighted where a message shows them.
    using highlightsV = std::vector<QString>;
} // namespace Ui

Q_DECLARE_METATYPE(Ui::MediaContentType)
Q_DECLARE_METATYPE(Ui::highlightsV)
