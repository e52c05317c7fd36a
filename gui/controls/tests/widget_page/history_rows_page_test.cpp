// The history rows of the widget page: message records read from a JSON file of the core's typed
// form, built into rows by the message builder, with the flags the history's layout will set
// given by hand: a single incoming message, a chain of three in a group chat, an outgoing chain
// in every delivery state, an edited message, a long wrapped text and a message with bot
// buttons. Light and dark default theme at the scale of the display's DPI; the screenshots are for
// the developer to look at.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "common.shared/utils/chat_id.h"
#include "core/coll_helper.h"
#include "gui/main_window/history_control/MessageStyle.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItem.h"
#include "gui/main_window/history_control/complex_message/ComplexMessageItemBuilder.h"
#include "gui/my_info.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/collection_json.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/support/source_tree.h"

namespace history_rows_page_test_detail
{
    using Ui::ComplexMessage::ComplexMessageItem;

    QJsonObject readRows()
    {
        QFile file(testing_support::source_path(QStringLiteral("gui/controls/tests/widget_page/history_rows.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // The rows one under another on the chat's wallpaper colour.
    class RowsSheet : public QWidget
    {
    public:
        explicit RowsSheet(const QJsonObject& _rows)
        {
            setWindowFlags(Qt::FramelessWindowHint);
            const auto me = _rows.value("me").toString();
            Ui::getMyInfo()->setAimId(me);
            const auto entries = _rows.value("rows").toArray();
            for (int i = 0; i < entries.size(); ++i)
            {
                const auto entry = entries.at(i).toObject();
                const auto chat = entry.value("chat").toString();
                core::coll_helper record(testing_support::collection_from_json(entry.value("record").toObject()), true);
                const auto msg = Data::unserializeMessage(record, chat, me, -1, -1);
                auto row = Ui::ComplexMessage::makeComplexItem(this, *msg, 0);
                row->setIsChat(common::utils::isChat(chat));
                row->setHasAvatar(entry.value("avatar").toBool());
                row->setHasSenderName(entry.value("sender_name").toBool());
                row->setChainedToPrev(entry.value("chained_prev").toBool());
                row->setChainedToNext(entry.value("chained_next").toBool());
                const auto next = entries.at(std::min(i + 1, int(entries.size()) - 1)).toObject();
                row->setNextIsOutgoing(next.value("record").toObject().value("outgoing").toBool());
                if (const int status = entry.value("status").toInt(); status != 0)
                    row->setLastStatus(Ui::LastStatus(status));
                row->onVisibilityChanged(true);
                rows_.push_back(row);
            }
            placeRows();
        }

        const std::vector<ComplexMessageItem*>& rows() const { return rows_; }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getParameters().getChatWallpaperColor());
        }

    private:
        void placeRows()
        {
            const int width = Utils::scaleValue(720);
            int y = Utils::scaleValue(12);
            for (auto row : rows_)
            {
                row->setGeometry(0, y, width, Utils::scaleValue(100));
                row->updateSize();
                const int height = row->sizeHint().height();
                row->setGeometry(0, y, width, height);
                y += height;
            }
            setFixedSize(width, y + Utils::scaleValue(12));
        }

        std::vector<ComplexMessageItem*> rows_;
    };

    class HistoryRowsPage : public styles_testing::ScreenPageTest
    {
    protected:
        QImage shoot(const QString& _theme)
        {
            testing_support::initEmojiCatalogue();
            const auto source = readRows();
            EXPECT_FALSE(source.value("rows").toArray().isEmpty());
            RowsSheet sheet(source);
            sheet.show();
            EXPECT_TRUE(testing_support::wait_until(
                [&] { return sheet.isVisible() && sheet.windowHandle() && sheet.windowHandle()->isExposed(); }));
            // the clock of a pending message shows after its delay
            EXPECT_TRUE(testing_support::wait_until(
                [&]
                {
                    return std::all_of(sheet.rows().cbegin(), sheet.rows().cend(),
                                       [](ComplexMessageItem* _row)
                                       {
                                           const auto animation = _row->lastStatusAnimation();
                                           const auto timer = animation ? animation->findChild<QTimer*>() : nullptr;
                                           return !timer || !timer->isActive();
                                       });
                }));
            for (auto row : sheet.rows())
            {
                EXPECT_FALSE(row->getBubbleGeometry().isEmpty());
                EXPECT_LE(row->getBubbleGeometry().width(), Ui::MessageStyle::getMessageMaxWidth());
            }
            const auto image = sheet.grab().toImage();
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("history_rows"), _theme));
            return image;
        }
    };
} // namespace history_rows_page_test_detail
using namespace history_rows_page_test_detail;

TEST_F(HistoryRowsPage, messagesChainsStatesAndButtons)
{
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    const auto light = shoot(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    const auto dark = shoot(QStringLiteral("dark_default"));
    EXPECT_EQ(light.size(), dark.size());
}
