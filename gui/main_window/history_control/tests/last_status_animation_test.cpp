#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "gui/main_window/history_control/LastStatusAnimation.h"
#include "gui/main_window/history_control/tests/history_fixture.h"
#include "gui/styles/ThemeParameters.h"

namespace last_status_test_detail
{
    using history_testing::HistoryTest;
    using history_testing::RecordingDevice;
    using Styling::StyleVariable;
    using Ui::LastStatus;
    using Ui::LastStatusAnimation;

    const QString chat = QStringLiteral("1@uin");

    // The single colour of a pixmap's opaque pixels.
    QColor opaqueColour(const QPixmap& _pixmap)
    {
        const auto image = _pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 255)
                    return c;
            }
        }
        return QColor();
    }

    class LastStatusTest : public HistoryTest
    {
    protected:
        void SetUp() override
        {
            HistoryTest::SetUp();
            row_.resize(800, 100);
            animation_ = new LastStatusAnimation(&row_);
            animation_->setAimId(chat);
        }

        QTimer* pendingTimer() const { return animation_->findChild<QTimer*>(QStringLiteral("pendingTimer")); }

        // The half second has passed.
        void firePendingTimer()
        {
            auto timer = pendingTimer();
            ASSERT_TRUE(timer->isActive());
            timer->stop();
            QMetaObject::invokeMethod(animation_, "onPendingTimeout");
        }

        // The cache keys of the pixmaps one draw of the row paints.
        std::vector<qint64> drawn(bool _hasHeads = false, bool _multiselect = false)
        {
            device_.clear();
            {
                QPainter p(&device_);
                animation_->drawInRow(p, row_.rect(), 6, 0, _hasHeads, _multiselect);
            }
            std::vector<qint64> keys;
            for (const auto& d : device_.draws())
                keys.push_back(d.pixmap.cacheKey());
            return keys;
        }

        static QColor chatColour() { return Styling::getParameters(chat).getColor(StyleVariable::BASE_PRIMARY); }
        static qint64 icon(int _index) { return Ui::getStatusPixmaps(chatColour())[_index].cacheKey(); }

        QWidget row_;
        LastStatusAnimation* animation_ = nullptr;
        RecordingDevice device_;
    };

    TEST_F(LastStatusTest, clockShowsOnlyAfterHalfASecond)
    {
        animation_->setLastStatus(LastStatus::Pending);
        ASSERT_TRUE(pendingTimer()->isActive());
        EXPECT_EQ(pendingTimer()->interval(), 500);
        EXPECT_TRUE(drawn().empty()) << "not yet";

        firePendingTimer();
        EXPECT_EQ(drawn(), std::vector<qint64>{icon(Ui::SendingIcon)});

        // the same status again does not start the delay over
        animation_->setLastStatus(LastStatus::Pending);
        EXPECT_FALSE(pendingTimer()->isActive());
        EXPECT_EQ(drawn(), std::vector<qint64>{icon(Ui::SendingIcon)});
    }

    TEST_F(LastStatusTest, quickDeliveryNeverShowsTheClock)
    {
        animation_->setLastStatus(LastStatus::Pending);
        animation_->setLastStatus(LastStatus::DeliveredToServer);
        EXPECT_FALSE(pendingTimer()->isActive());
        EXPECT_TRUE(drawn().empty());
        animation_->showLastStatus(); // as the row does after 2 and 3
        EXPECT_EQ(drawn(), std::vector<qint64>{icon(Ui::SentIcon)});
    }

    TEST_F(LastStatusTest, eachStatusDrawsItsIcon)
    {
        struct Case
        {
            LastStatus status;
            int icon; // -1: none
        };
        const Case cases[] = {
            {LastStatus::DeliveredToServer, Ui::SentIcon},
            {LastStatus::DeliveredToPeer, Ui::DeliveredIcon},
            {LastStatus::Failed, Ui::FailedIcon},
            {LastStatus::Read, -1},
            {LastStatus::None, -1},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(int(c.status));
            animation_->setLastStatus(c.status);
            animation_->showLastStatus();
            const auto keys = drawn();
            if (c.icon < 0)
            {
                EXPECT_TRUE(keys.empty());
                continue;
            }
            EXPECT_EQ(keys, std::vector<qint64>{icon(c.icon)});
            EXPECT_TRUE(drawn(true, false).empty()) << "read heads take the place";
            EXPECT_TRUE(drawn(false, true).empty()) << "multiselect";
        }
    }

    TEST_F(LastStatusTest, failedMarkIsInTheAttentionColourWhateverTheChat)
    {
        const auto attention = Styling::getParameters().getColor(StyleVariable::SECONDARY_ATTENTION);
        const auto& red = Ui::getStatusPixmaps(QColor(200, 0, 0));
        const auto& blue = Ui::getStatusPixmaps(QColor(0, 0, 200));
        EXPECT_EQ(opaqueColour(red[Ui::FailedIcon]).rgb(), attention.rgb());
        EXPECT_EQ(opaqueColour(blue[Ui::FailedIcon]).rgb(), attention.rgb());
        EXPECT_EQ(opaqueColour(red[Ui::SentIcon]), QColor(200, 0, 0));
        EXPECT_EQ(red[Ui::PendingIcon].cacheKey(), red[Ui::SendingIcon].cacheKey()) << "a copy of the clock";
    }

    TEST_F(LastStatusTest, iconSitsAtTheBottomRightOfTheRow)
    {
        animation_->setLastStatus(LastStatus::DeliveredToPeer);
        animation_->showLastStatus();
        drawn();
        ASSERT_EQ(device_.draws().size(), 1u);
        EXPECT_EQ(device_.draws().front().target, QRectF(771, 77, 16, 16));
        EXPECT_EQ(LastStatusAnimation::iconRect(QRect(0, 0, 800, 100), 6, 10), QRect(761, 77, 16, 16));
    }

    TEST_F(LastStatusTest, iconsAreRenderedOncePerColourUntilTheThemeChanges)
    {
        const QColor colour(10, 20, 30);
        const auto first = Ui::getStatusPixmaps(colour)[Ui::SentIcon].cacheKey();
        EXPECT_EQ(Ui::getStatusPixmaps(colour)[Ui::SentIcon].cacheKey(), first);
        EXPECT_EQ(Ui::getDeliveredToServerPixmap(colour).cacheKey(), first);

        themes().setTheme(QStringLiteral("dark_default"));
        const auto& after = Ui::getStatusPixmaps(colour);
        EXPECT_NE(after[Ui::SentIcon].cacheKey(), first);
        EXPECT_EQ(opaqueColour(after[Ui::FailedIcon]).rgb(), Styling::getParameters().getColor(StyleVariable::SECONDARY_ATTENTION).rgb());
    }
} // namespace last_status_test_detail
