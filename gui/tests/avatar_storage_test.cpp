// The avatar cache over the fake core: what it draws, asks and tells, and what it forgets. The
// cleanup runs on a clock the test moves.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>

#include "gui/cache/FriendlyContainer.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/main_window/contact_list/ContactListModel.h"
#include "gui/styles/tests/themes_fixture.h"

namespace avatar_storage_test_detail
{
    QJsonObject pngStream(const QImage& _image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        _image.save(&buffer, "PNG");
        return styles_testing::stream(bytes);
    }

    class AvatarCache : public styles_testing::ThemesTest
    {
    protected:
        void SetUp() override
        {
            ThemesTest::SetUp();
            applySettings(QByteArray());
            storage_ = std::make_unique<Logic::AvatarStorage>([this] { return clock_; });
            core_->clear_received();
        }

        void TearDown() override
        {
            storage_.reset();
            Logic::ResetContactListModel();
            Logic::ResetFriendlyContainer();
            ThemesTest::TearDown();
        }

        Logic::AvatarStorage& storage() { return *storage_; }

        QPixmap get(const QString& _aimId, int _size, bool* _isDefault = nullptr, const QString& _name = QStringLiteral("Name"))
        {
            bool flag = false;
            auto picture = storage().Get(_aimId, _name, _size, flag);
            if (_isDefault)
                *_isDefault = flag;
            return picture;
        }

        // The core answers "avatars/get".
        void answer(const QString& _aimId, int _size, const std::optional<QImage>& _picture, int64_t _seq = 7)
        {
            QJsonObject data{{"result", true}, {"contact", _aimId}, {"size", _size}};
            if (_picture)
                data.insert("avatar", pngStream(*_picture));
            deliver("avatars/get/result", _seq, data);
        }

        void cleanup() { QMetaObject::invokeMethod(storage_.get(), "cleanup", Qt::DirectConnection); }

        std::vector<QJsonObject> sent(const std::string& _name) const
        {
            std::vector<QJsonObject> list;
            for (const auto& m : core_->received(_name))
                list.push_back(m.collection);
            return list;
        }

        static QJsonObject getMessage(const QString& _aimId, int _size, bool _force)
        {
            return {{"contact", _aimId}, {"size", _size}, {"force", _force}};
        }

        static QJsonObject showMessage(const QString& _aimId, int _size) { return {{"contact", _aimId}, {"size", _size}}; }

        QDateTime clock_ = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        std::unique_ptr<Logic::AvatarStorage> storage_;
    };

    QImage solid(const QSize& _size, const QColor& _colour)
    {
        QImage image(_size, QImage::Format_ARGB32);
        image.fill(_colour);
        return image;
    }
} // namespace avatar_storage_test_detail
using namespace avatar_storage_test_detail;

TEST_F(AvatarCache, nothingForAnEmptyIdOrNoSize)
{
    for (const auto& [id, size] : {std::pair{QString(), 32}, std::pair{QStringLiteral("bob"), 0}, std::pair{QStringLiteral("bob"), -1}})
    {
        bool isDefault = false;
        EXPECT_TRUE(storage().Get(id, QStringLiteral("Bob"), size, isDefault).isNull());
        EXPECT_FALSE(isDefault);
        EXPECT_TRUE(storage().GetRounded(id, QStringLiteral("Bob"), size, isDefault, false).isNull());
        EXPECT_FALSE(isDefault);
    }
    EXPECT_TRUE(storage().GetByAimId().empty());
    // no access time was kept: a forced update has nothing to drop or ask for
    storage().updateAvatar(QStringLiteral("bob"));
    EXPECT_TRUE(core_->received().empty());
}

TEST_F(AvatarCache, requestsOnceThenShowsOtherSizes)
{
    bool isDefault = false;
    const auto first = get(QStringLiteral("bob"), 32, &isDefault);
    EXPECT_EQ(first.size(), QSize(32, 32));
    EXPECT_TRUE(isDefault);
    const auto second = get(QStringLiteral("bob"), 32);
    EXPECT_EQ(second.cacheKey(), first.cacheKey());
    EXPECT_EQ(storage().GetByAimId().size(), 1u);
    EXPECT_EQ(sent("avatars/get"), std::vector<QJsonObject>{getMessage(QStringLiteral("bob"), 32, false)});

    // a smaller size of a requested id is only reported as shown
    EXPECT_EQ(get(QStringLiteral("bob"), 24).size(), QSize(24, 24));
    EXPECT_EQ(sent("avatars/get").size(), 1u);
    EXPECT_EQ(sent("avatars/show"), std::vector<QJsonObject>{showMessage(QStringLiteral("bob"), 24)});

    // a larger one asks again at the stored size and draws the default anew, returned as it is
    const auto large = get(QStringLiteral("bob"), 64);
    EXPECT_EQ(large.size(), QSize(64, 64));
    EXPECT_EQ(sent("avatars/get").back(), getMessage(QStringLiteral("bob"), 32, true));
    EXPECT_EQ(storage().GetByAimId().at(QStringLiteral("bob")).cacheKey(), large.cacheKey());
    EXPECT_TRUE(storage().GetByAimIdAndSize().empty());
}

TEST_F(AvatarCache, specialIds)
{
    get(QStringLiteral("mail"), 32);
    EXPECT_TRUE(core_->received().empty());

    const QString call = QStringLiteral("~default_call_avatar_id~");
    get(call, 32);
    get(call, 24);
    EXPECT_TRUE(sent("avatars/get").empty());
    EXPECT_EQ(sent("avatars/show"), (std::vector<QJsonObject>{showMessage(call, 32), showMessage(call, 24)}));
    // nor is it asked for after an empty answer
    answer(call, 32, std::nullopt);
    EXPECT_TRUE(sent("avatars/get").empty());
}

TEST_F(AvatarCache, anEmptyAnswerIsAskedForOnceMore)
{
    get(QStringLiteral("bob"), 32);
    core_->clear_received();
    answer(QStringLiteral("bob"), 40, std::nullopt);
    EXPECT_EQ(sent("avatars/get"), std::vector<QJsonObject>{getMessage(QStringLiteral("bob"), 40, true)});
    answer(QStringLiteral("bob"), 40, std::nullopt);
    EXPECT_EQ(sent("avatars/get").size(), 1u);
    EXPECT_TRUE(storage().isDefaultAvatar(QStringLiteral("bob")));

    // a picture clears the mark: the next empty answer is retried again
    answer(QStringLiteral("bob"), 40, solid(QSize(10, 10), Qt::red));
    answer(QStringLiteral("bob"), 40, std::nullopt);
    EXPECT_EQ(sent("avatars/get").size(), 2u);

    // an answer the core marks as failed changes nothing
    deliver("avatars/get/result", 8, {{"result", false}, {"contact", "carol"}, {"size", 40}});
    EXPECT_EQ(sent("avatars/get").size(), 2u);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("carol")), 0u);
}

TEST_F(AvatarCache, anAnswerReplacesTheDefault)
{
    QSignalSpy changed(&storage(), &Logic::AvatarStorage::avatarChanged);
    bool isDefault = false;
    storage().GetRounded(QStringLiteral("bob"), QStringLiteral("Bob"), 50, isDefault, false);
    ASSERT_EQ(storage().GetByAimIdAndSize().count(QStringLiteral("bob/50")), 1u);
    ASSERT_EQ(storage().GetRoundedByAimIdAndSize().count(QStringLiteral("bob/50")), 1u);

    // a wide picture: red and green sides around a blue square in the middle
    QImage wide(200, 100, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    {
        QPainter p(&wide);
        p.fillRect(0, 0, 50, 100, Qt::red);
        p.fillRect(150, 0, 50, 100, Qt::green);
    }
    answer(QStringLiteral("bob"), 50, wide);

    EXPECT_FALSE(storage().isDefaultAvatar(QStringLiteral("bob")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toString(), QStringLiteral("bob"));
    EXPECT_TRUE(storage().GetByAimIdAndSize().empty());
    EXPECT_TRUE(storage().GetRoundedByAimIdAndSize().empty());
    const auto base = storage().GetByAimId().at(QStringLiteral("bob")).toImage();
    ASSERT_EQ(base.size(), QSize(50, 50));
    for (const QPoint p : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 49), QPoint(49, 49), QPoint(25, 25)})
        EXPECT_EQ(base.pixelColor(p), QColor(Qt::blue)) << p.x() << "," << p.y();

    const auto picture = get(QStringLiteral("bob"), 50, &isDefault);
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(picture.toImage().pixelColor(25, 25), QColor(Qt::blue));

    // loaded: only a forced update asks again, at the stored picture's size
    core_->clear_received();
    storage().updateAvatar(QStringLiteral("bob"), false);
    EXPECT_TRUE(core_->received().empty());
    EXPECT_FALSE(storage().isDefaultAvatar(QStringLiteral("bob")));
    storage().updateAvatar(QStringLiteral("bob"));
    EXPECT_EQ(sent("avatars/get"), std::vector<QJsonObject>{getMessage(QStringLiteral("bob"), 50, true)});
    EXPECT_TRUE(storage().isDefaultAvatar(QStringLiteral("bob")));
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("bob")), 0u);
}

TEST_F(AvatarCache, theCoreNoticeOfAChangedPictureAsksAgain)
{
    get(QStringLiteral("bob"), 32);
    answer(QStringLiteral("bob"), 32, solid(QSize(32, 32), Qt::red));
    core_->clear_received();
    deliver("avatars/presence/updated", 0, {{"aimid", "bob"}});
    EXPECT_EQ(sent("avatars/get"), std::vector<QJsonObject>{getMessage(QStringLiteral("bob"), 32, true)});
    EXPECT_TRUE(storage().isDefaultAvatar(QStringLiteral("bob")));
}

TEST_F(AvatarCache, cleanupForgetsIdsUnusedForFiveMinutes)
{
    get(QStringLiteral("old"), 32);
    get(QStringLiteral("listed"), 32);
    clock_ = clock_.addSecs(1);
    get(QStringLiteral("recent"), 32);
    Logic::GetContactListModel()->setKind(QStringLiteral("listed"), {});

    // 299 s for the first two
    clock_ = clock_.addSecs(298);
    cleanup();
    EXPECT_EQ(storage().GetByAimId().size(), 3u);

    // "old" and "listed" are 300 s old now, "recent" 299 s
    clock_ = clock_.addSecs(1);
    cleanup();
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("old")), 0u);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("recent")), 1u);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("listed")), 1u);
    EXPECT_EQ(storage().GetByAimIdAndSize().count(QStringLiteral("old/32")), 0u);

    // the listed id's time was renewed: 299 s later it is still there, "recent" is gone
    clock_ = clock_.addSecs(299);
    Logic::ResetContactListModel();
    cleanup();
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("listed")), 1u);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("recent")), 0u);

    // a forgotten id starts again: drawn and asked for
    core_->clear_received();
    get(QStringLiteral("old"), 32);
    EXPECT_EQ(sent("avatars/get"), std::vector<QJsonObject>{getMessage(QStringLiteral("old"), 32, false)});
}

TEST_F(AvatarCache, droppingAnIdDropsTheScaledCopiesOfLongerIdsItStarts)
{
    // kept as it is: "1234" only loses copies made again from its kept base picture
    bool isDefault = false;
    storage().GetRounded(QStringLiteral("123"), QStringLiteral("A"), 32, isDefault, false);
    storage().GetRounded(QStringLiteral("1234"), QStringLiteral("B"), 32, isDefault, false);
    storage().GetRounded(QStringLiteral("2345"), QStringLiteral("C"), 32, isDefault, false);
    answer(QStringLiteral("123"), 32, solid(QSize(32, 32), Qt::red));

    EXPECT_EQ(storage().GetByAimIdAndSize().count(QStringLiteral("1234/32")), 0u);
    EXPECT_EQ(storage().GetRoundedByAimIdAndSize().count(QStringLiteral("1234/32")), 0u);
    EXPECT_EQ(storage().GetByAimIdAndSize().count(QStringLiteral("2345/32")), 1u);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("1234")), 1u);
    EXPECT_TRUE(storage().isDefaultAvatar(QStringLiteral("1234")));
    const auto again = storage().GetRounded(QStringLiteral("1234"), QStringLiteral("B"), 32, isDefault, false);
    EXPECT_EQ(again.size(), QSize(32, 32));
    EXPECT_EQ(again.toImage().pixelColor(0, 0).alpha(), 0);
}

TEST_F(AvatarCache, replacingAndResettingPictures)
{
    QSignalSpy changed(&storage(), &Logic::AvatarStorage::avatarChanged);
    // nothing stored: nothing to replace
    storage().SetAvatar(QStringLiteral("me"), QPixmap::fromImage(solid(QSize(80, 80), Qt::red)));
    EXPECT_EQ(changed.count(), 0);

    get(QStringLiteral("me"), 40);
    storage().SetAvatar(QStringLiteral("me"), QPixmap::fromImage(solid(QSize(80, 80), Qt::red)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(storage().isDefaultAvatar(QStringLiteral("me")));
    EXPECT_EQ(get(QStringLiteral("me"), 40).toImage().pixelColor(20, 20), QColor(Qt::red));

    // a loaded picture is no default to reset; a default one is dropped and announced
    storage().UpdateDefaultAvatar(QStringLiteral("me"));
    EXPECT_EQ(changed.count(), 1);
    get(QStringLiteral("bob"), 40);
    storage().UpdateDefaultAvatar(QStringLiteral("bob"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("bob")), 0u);
}

TEST_F(AvatarCache, picturesWithoutRequest)
{
    const auto sip = storage().GetWithoutRequest(QStringLiteral("+15550100"), QStringLiteral("Carol"), 52, true);
    EXPECT_EQ(sip.size(), QSize(52, 52));
    const auto empty = storage().GetWithoutRequest(QString(), QString(), 52, false);
    EXPECT_EQ(empty.size(), QSize(52, 52));
    EXPECT_EQ(storage().GetByAimIdAndSize().count(QStringLiteral("default/52")), 1u);
    EXPECT_TRUE(storage().GetWithoutRequest(QStringLiteral("bob"), QStringLiteral("Bob"), 0, false).isNull());
    EXPECT_TRUE(core_->received().empty());

    // the pictures without an id follow the theme
    themes().setTheme(QStringLiteral("violet"));
    EXPECT_EQ(storage().GetByAimIdAndSize().count(QStringLiteral("default/52")), 0u);
    EXPECT_EQ(storage().GetByAimId().count(QString()), 0u);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("+15550100")), 1u);
}

TEST_F(AvatarCache, aGuestsNewNameRedrawsItsLetter)
{
    QSignalSpy changed(&storage(), &Logic::AvatarStorage::avatarChanged);
    const QString guest = QStringLiteral("visitor@guest.example.org");
    bool isDefault = false;
    const auto before = storage().GetRounded(guest, QString(), 32, isDefault, false).toImage();
    storage().GetRounded(QStringLiteral("bob"), QString(), 32, isDefault, false);

    Logic::GetFriendlyContainer()->updateFriendly(QStringLiteral("bob"), QStringLiteral("Robert"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(storage().GetByAimId().count(QStringLiteral("bob")), 1u);

    // the picture was drawn from the container's name; it goes, and the next one has the new letter
    Logic::GetFriendlyContainer()->updateFriendly(guest, QStringLiteral("Zoe"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toString(), guest);
    EXPECT_EQ(storage().GetByAimId().count(guest), 0u);
    EXPECT_TRUE(storage().GetRoundedByAimIdAndSize().count(guest + QStringLiteral("/32")) == 0);
    EXPECT_NE(storage().GetRounded(guest, QString(), 32, isDefault, false).toImage(), before);
}
