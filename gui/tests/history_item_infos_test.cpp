#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/cache/stickers/stickers.h"
#include "gui/main_window/history_control/FileSharingInfo.h"
#include "gui/main_window/history_control/StickerInfo.h"
#include "gui/main_window/history_control/VoipEventInfo.h"
#include "gui/url_config.h"
#include "tests/gui_support/collection_json.h"

TEST(HistoryItemInfos, fileKindFromTheFileId)
{
    const struct
    {
        const char* uri;
        int kind;
    } cases[] = {
        {"https://files.example.org/get/0abc", 2}, {"https://files.example.org/get/2abc?x=1", 2},
        {"https://files.example.org/get/4abc", 3}, {"https://files.example.org/get/5abc/", 3},
        {"https://files.example.org/get/8abc", 4}, {"https://files.example.org/get/Dabc", 4},
        {"https://files.example.org/get/Iabc", 5}, {"https://files.example.org/get/Labc", 6},
        {"https://files.example.org/get/zabc", 1}, {"", 1},
    };
    for (const auto& c : cases)
    {
        const core::coll_helper coll(testing_support::collection_from_json({{"uri", c.uri}, {"width", 30}, {"outgoing", true}}), true);
        const ::HistoryControl::FileSharingInfo info(coll);
        EXPECT_EQ(info.getContentType().type_, c.kind) << c.uri;
        EXPECT_EQ(info.getWidth(), 30);
        EXPECT_TRUE(info.isOutgoing());
    }
}

TEST(HistoryItemInfos, callsAndStickers)
{
    const core::coll_helper call(
        testing_support::collection_from_json({{"type", 5}, {"is_video", true}, {"conf_members", QJsonArray{" a ", "", "b"}}}), true);
    const auto info = ::HistoryControl::VoipEventInfo::make(call, 77);
    EXPECT_TRUE(info->isVisible());
    EXPECT_FALSE(info->isMissed());
    EXPECT_TRUE(info->isVideo());
    EXPECT_EQ(info->getDurationSec(), -1) << "no duration given";
    EXPECT_EQ(info->getConferenceMembers(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    for (const int type : {0, 4, 6})
    {
        const core::coll_helper other(testing_support::collection_from_json({{"type", type}}), true);
        EXPECT_FALSE(::HistoryControl::VoipEventInfo::make(other, 0)->isVisible()) << type;
    }

    // the core keeps sticker numbers as raw words; a plain integer reads 0
    const core::coll_helper sticker(testing_support::collection_from_json({{"set_id", 4}, {"sticker_id", QJsonObject{{"$word", 9.0}}}}),
                                    true);
    const auto s = ::HistoryControl::makeStickerInfo(sticker);
    EXPECT_EQ(s->setId_, 0);
    EXPECT_EQ(s->stickerId_, 9);
}

TEST(HistoryItemInfos, stickerSendUrl)
{
    Ui::getUrlConfig().updateUrls({{QStringLiteral("files"), QStringLiteral("files.example.org")}});
    EXPECT_EQ(Ui::Stickers::getSendUrl(Utils::FileSharingId(QStringLiteral("I12"))), QStringLiteral("https://files.example.org/I12"));
    EXPECT_EQ(Ui::Stickers::getSendUrl(Utils::FileSharingId(QStringLiteral("I12"), QStringLiteral("s9"))),
              QStringLiteral("https://files.example.org/I12?source=s9"));
    Ui::getUrlConfig().updateUrls({});
}
