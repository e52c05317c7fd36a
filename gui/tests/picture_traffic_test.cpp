// Picture traffic of the dispatcher over the fake core: the requests it writes and the signals
// the core's answers become. Files are decoded on the pool; every signal comes on the GUI thread.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "gui/gui_settings.h"
#include "gui/tests/dispatcher_fixture.h"
#include "tests/gui_support/gui_test_support.h"

using gui_testing::DispatcherTest;

namespace picture_traffic_test_detail
{
    // Records the image signals with the thread each came on.
    struct ImageResults
    {
        struct Result
        {
            qlonglong seq = 0;
            QString uri;
            bool error = false;
            QPixmap pixmap;
            QString path;
            bool preview = false;
        };

        explicit ImageResults(Ui::core_dispatcher* _dispatcher)
        {
            QObject::connect(_dispatcher, &Ui::core_dispatcher::imageDownloaded, &context,
                             [this](qlonglong _seq, const QString& _uri, const QPixmap& _image, const QString& _path, bool _preview)
                             {
                                 onGuiThread &= QThread::currentThread() == qApp->thread();
                                 list.push_back({_seq, _uri, false, _image, _path, _preview});
                             });
            QObject::connect(_dispatcher, &Ui::core_dispatcher::imageDownloadError, &context,
                             [this](int64_t _seq, const QString& _uri)
                             {
                                 onGuiThread &= QThread::currentThread() == qApp->thread();
                                 list.push_back({_seq, _uri, true, {}, {}, false});
                             });
        }

        QObject context;
        std::vector<Result> list;
        bool onGuiThread = true;
    };

    class PictureTraffic : public DispatcherTest
    {
    protected:
        QString writeFile(const QString& _name, const QByteArray& _bytes)
        {
            const QString path = dir_.filePath(_name);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(_bytes);
            return path;
        }

        QString writePicture(const QString& _name, const QColor& _colour = Qt::red)
        {
            QImage image(6, 4, QImage::Format_ARGB32);
            image.fill(_colour);
            const QString path = dir_.filePath(_name);
            EXPECT_TRUE(image.save(path, "PNG"));
            return path;
        }

        QJsonObject sentOne(const std::string& _name) const
        {
            const auto messages = core_->received(_name);
            EXPECT_EQ(messages.size(), 1u) << _name;
            return messages.empty() ? QJsonObject() : messages.back().collection;
        }

        QTemporaryDir dir_;
    };
} // namespace picture_traffic_test_detail
using namespace picture_traffic_test_detail;

TEST_F(PictureTraffic, requests)
{
    const QUrl uri(QStringLiteral("https://files.example.org/get/abc?x=1"));
    const auto plain = dispatcher()->downloadImage(uri, QStringLiteral("/tmp/a.png"), false, 100, 80, true, false, true);
    auto sent = sentOne("image/download");
    EXPECT_EQ(core_->received().back().seq, plain);
    EXPECT_EQ(sent, (QJsonObject{{"uri", uri.toString()},
                                 {"destination", "/tmp/a.png"},
                                 {"is_preview", false},
                                 {"ext_resource", true},
                                 {"raise", false},
                                 {"with_data", true}}));
    core_->clear_received();
    dispatcher()->downloadImage(uri, QString(), true, 100, 80, false, true, false);
    sent = sentOne("image/download");
    EXPECT_EQ(sent.value("preview_width").toInt(), 100);
    EXPECT_EQ(sent.value("preview_height").toInt(), 80);
    EXPECT_TRUE(sent.value("is_preview").toBool());

    for (const auto& [mode, load] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}})
    {
        core_->clear_received();
        dispatcher()->downloadLinkMetainfo(QStringLiteral("https://example.org"), mode, 300, 200, QStringLiteral("log"));
        EXPECT_EQ(sentOne("link_metainfo/download"), (QJsonObject{{"uri", "https://example.org"},
                                                                  {"load_preview", load},
                                                                  {"preview_height", 200},
                                                                  {"preview_width", 300},
                                                                  {"log_str", "log"}}))
            << mode;
    }

    core_->clear_received();
    dispatcher()->emojiGet(QStringLiteral("1f600"), 64);
    EXPECT_EQ(sentOne("emoji/get"), (QJsonObject{{"code", "1f600"}, {"size", 64}}));
    dispatcher()->miniAppsDownloadIcon(QStringLiteral("app1"), QStringLiteral("https://example.org/i.png"), QStringLiteral("i.png"));
    EXPECT_EQ(sentOne("mini_apps/download/icon"),
              (QJsonObject{{"url", "https://example.org/i.png"}, {"appId", "app1"}, {"fileName", "i.png"}}));
}

TEST_F(PictureTraffic, imageResults)
{
    ImageResults results(dispatcher());
    const QString pdf = writeFile(QStringLiteral("paper.pdf"), "%PDF-1.4");
    const QString noSuffix = writePicture(QStringLiteral("picture"));
    const QString broken = writeFile(QStringLiteral("broken.png"), "not a picture at all");
    const QString missing = dir_.filePath(QStringLiteral("gone.jpg"));

    // only the message with "error" ends a download
    deliver("image/download/result", 1, {{"url", "u1"}, {"local", noSuffix}});
    // no file: an error for the requester
    deliver("image/download/result", 2, {{"error", 0}, {"url", "u2"}});
    ASSERT_EQ(results.list.size(), 1u);
    EXPECT_TRUE(results.list[0].error);
    EXPECT_EQ(results.list[0].seq, 2);
    EXPECT_EQ(results.list[0].uri, QStringLiteral("u2"));

    // a document is handed over as it is, without decoding
    deliver("image/download/result", 3, {{"error", 0}, {"url", "u3"}, {"local", pdf}, {"preview", true}});
    ASSERT_EQ(results.list.size(), 2u);
    EXPECT_FALSE(results.list[1].error);
    EXPECT_TRUE(results.list[1].pixmap.isNull());
    EXPECT_EQ(results.list[1].path, pdf);
    EXPECT_TRUE(results.list[1].preview);

    deliver("image/download/result", 4, {{"error", 0}, {"url", "u4"}, {"local", noSuffix}});
    deliver("image/download/result", 5, {{"error", 0}, {"url", "u5"}, {"local", broken}});
    deliver("image/download/result", 6, {{"error", 0}, {"url", "u6"}, {"local", missing}});
    ASSERT_TRUE(testing_support::wait_until([&] { return results.list.size() == 5; }));
    std::map<qlonglong, ImageResults::Result> bySeq;
    for (const auto& r : results.list)
        bySeq[r.seq] = r;
    EXPECT_FALSE(bySeq[4].error);
    EXPECT_EQ(bySeq[4].pixmap.size(), QSize(6, 4));
    EXPECT_EQ(bySeq[4].path, noSuffix);
    EXPECT_EQ(bySeq[4].uri, QStringLiteral("u4"));
    EXPECT_TRUE(bySeq[5].error);
    EXPECT_EQ(bySeq[5].uri, QStringLiteral("u5"));
    EXPECT_TRUE(bySeq[6].error);
    EXPECT_TRUE(results.onGuiThread);

    QSignalSpy progress(dispatcher(), &Ui::core_dispatcher::imageDownloadingProgress);
    deliver(
        "image/download/progress", 4,
        {{"bytes_total", QJsonObject{{"$i64", 5000000000.0}}}, {"bytes_transferred", QJsonObject{{"$i64", 100}}}, {"pct_transferred", 2}});
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress.front().at(1).value<int64_t>(), 5000000000LL);
    EXPECT_EQ(progress.front().at(2).value<int64_t>(), 100);
    EXPECT_EQ(progress.front().at(3).toInt(), 2);
}

TEST_F(PictureTraffic, metadata)
{
    QSignalSpy link(dispatcher(), &Ui::core_dispatcher::linkMetainfoMetaDownloaded);
    QSignalSpy image(dispatcher(), &Ui::core_dispatcher::imageMetaDownloaded);

    deliver("link_metainfo/download/result/meta", 3,
            {{"success", true}, {"title", "T"}, {"annotation", "A"}, {"preview_width", 30}, {"preview_height", 20}, {"filename", "f.png"}});
    deliver("image/download/result/meta", 4, {{"content_type", "image"}, {"origin_width", 800}, {"origin_height", 600}});
    deliver("link_metainfo/download/result/meta", 5, {{"file_size", QJsonObject{{"$i64", 12345}}}});
    deliver("image/download/result/meta", 6, {{"file_size", QJsonObject{{"$i64", 77}}}});

    ASSERT_EQ(link.count(), 2);
    ASSERT_EQ(image.count(), 2);
    EXPECT_TRUE(link[0].at(1).toBool());
    const auto first = link[0].at(2).value<Data::LinkMetadata>();
    EXPECT_EQ(first.getTitle(), QStringLiteral("T"));
    EXPECT_EQ(first.getDescription(), QStringLiteral("A"));
    EXPECT_EQ(first.getPreviewSize(), QSize(30, 20));
    EXPECT_EQ(first.getFileName(), QStringLiteral("f.png"));
    EXPECT_EQ(first.getFileSize(), -1);
    EXPECT_FALSE(link[1].at(1).toBool());
    EXPECT_EQ(link[1].at(2).value<Data::LinkMetadata>().getFileSize(), 12345);

    const auto meta = image[0].at(1).value<Data::LinkMetadata>();
    EXPECT_EQ(meta.getFileSize(), 0);
    EXPECT_EQ(meta.getContentType(), QStringLiteral("image"));
    EXPECT_EQ(meta.getOriginSize(), QSize(800, 600));
    EXPECT_EQ(image[1].at(1).value<Data::LinkMetadata>().getFileSize(), 77);
}

TEST_F(PictureTraffic, linkPicturesAndEmoji)
{
    const QString picture = writePicture(QStringLiteral("preview.png"));
    bool onGuiThread = true;
    std::vector<std::tuple<int64_t, bool, QSize>> images;
    std::vector<std::tuple<int64_t, bool, QSize>> favicons;
    std::vector<std::pair<int64_t, QSize>> emoji;
    QObject context;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::linkMetainfoImageDownloaded, &context,
                     [&](int64_t _seq, bool _ok, const QPixmap& _p)
                     {
                         onGuiThread &= QThread::currentThread() == qApp->thread();
                         images.emplace_back(_seq, _ok, _p.size());
                     });
    QObject::connect(dispatcher(), &Ui::core_dispatcher::linkMetainfoFaviconDownloaded, &context,
                     [&](int64_t _seq, bool _ok, const QPixmap& _p)
                     {
                         onGuiThread &= QThread::currentThread() == qApp->thread();
                         favicons.emplace_back(_seq, _ok, _p.size());
                     });
    QObject::connect(dispatcher(), &Ui::core_dispatcher::getEmojiResult, &context,
                     [&](int64_t _seq, const QImage& _image)
                     {
                         onGuiThread &= QThread::currentThread() == qApp->thread();
                         emoji.emplace_back(_seq, _image.size());
                     });
    QSignalSpy emojiFailed(dispatcher(), &Ui::core_dispatcher::getEmojiFailed);

    // failures are told at once
    deliver("link_metainfo/download/result/image", 1, {{"local", picture}});
    deliver("link_metainfo/download/result/favicon", 2, {{"success", false}, {"local", picture}});
    deliver("emoji/get/result", 3, {{"network_error", true}});
    deliver("emoji/get/result", 4, {});
    EXPECT_EQ(images, (std::vector<std::tuple<int64_t, bool, QSize>>{{1, false, QSize(0, 0)}}));
    EXPECT_EQ(favicons, (std::vector<std::tuple<int64_t, bool, QSize>>{{2, false, QSize(0, 0)}}));
    ASSERT_EQ(emojiFailed.count(), 2);
    EXPECT_TRUE(emojiFailed[0].at(1).toBool());
    EXPECT_FALSE(emojiFailed[1].at(1).toBool());

    // successes are decoded first; a picture that does not decode still arrives, null
    deliver("link_metainfo/download/result/image", 5, {{"success", true}, {"local", picture}});
    deliver("link_metainfo/download/result/image", 6, {{"success", true}, {"local", dir_.filePath(QStringLiteral("none.png"))}});
    deliver("link_metainfo/download/result/favicon", 7, {{"success", true}, {"local", picture}});
    deliver("emoji/get/result", 8, {{"local", picture}});
    deliver("emoji/get/result", 9, {{"local", ""}});
    ASSERT_TRUE(testing_support::wait_until([&] { return images.size() == 3 && favicons.size() == 2 && emoji.size() == 2; }));
    const auto bySeq = [](const auto& _a, const auto& _b) { return std::get<0>(_a) < std::get<0>(_b); };
    std::sort(images.begin(), images.end(), bySeq);
    std::sort(emoji.begin(), emoji.end(), bySeq);
    EXPECT_EQ(images[1], std::make_tuple(int64_t(5), true, QSize(6, 4)));
    EXPECT_EQ(images[2], std::make_tuple(int64_t(6), true, QSize(0, 0)));
    EXPECT_EQ(favicons[1], std::make_tuple(int64_t(7), true, QSize(6, 4)));
    EXPECT_EQ(emoji, (std::vector<std::pair<int64_t, QSize>>{{8, QSize(6, 4)}, {9, QSize(0, 0)}}));
    EXPECT_TRUE(onGuiThread);
}

TEST_F(PictureTraffic, avatars)
{
    struct Loaded
    {
        int64_t seq;
        QString aimId;
        QSize size;
        int requested;
        bool result;
    };
    std::vector<Loaded> loaded;
    QObject context;
    QObject::connect(dispatcher(), &Ui::core_dispatcher::avatarLoaded, &context,
                     [&](int64_t _seq, const QString& _aimId, QPixmap& _avatar, int _size, bool _result) {
                         loaded.push_back({_seq, _aimId, _avatar.size(), _size, _result});
                     });
    QSignalSpy updated(dispatcher(), &Ui::core_dispatcher::avatarUpdated);

    QByteArray png;
    {
        QImage image(9, 9, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const auto stream = [](const QByteArray& _b) { return QJsonObject{{"$stream", QString::fromLatin1(_b.toBase64())}}; };
    deliver("avatars/get/result", 1, {{"result", true}, {"contact", "bob"}, {"size", 32}});
    deliver("avatars/get/result", 2, {{"result", true}, {"contact", "bob"}, {"size", 32}, {"avatar", stream(png)}});
    deliver("avatars/get/result", 3, {{"result", true}, {"contact", "bob"}, {"size", 32}, {"avatar", stream("garbage")}});
    deliver("avatars/get/result", 4, {{"contact", "bob"}, {"size", 32}, {"avatar", stream(png)}});
    deliver("avatars/presence/updated", 0, {{"aimid", "carol"}});

    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_TRUE(loaded[0].result);
    EXPECT_EQ(loaded[0].size, QSize(0, 0));
    EXPECT_EQ(loaded[0].aimId, QStringLiteral("bob"));
    EXPECT_EQ(loaded[0].requested, 32);
    EXPECT_EQ(loaded[1].size, QSize(9, 9));
    EXPECT_TRUE(loaded[2].result);
    EXPECT_EQ(loaded[2].size, QSize(0, 0));
    EXPECT_FALSE(loaded[3].result);
    EXPECT_EQ(loaded[3].size, QSize(0, 0));
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.front().front().toString(), QStringLiteral("carol"));
}

TEST_F(PictureTraffic, recentAvatarsSizeFollowsTheListDensity)
{
    Ui::getGuiSettings()->clear();
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 52}, {0, 52}, {1, 40}, {2, 32}};
    for (const auto& [view, size] : cases)
    {
        if (view)
            Ui::getGuiSettings()->setIntValue(QStringLiteral("settings_recents_view"), *view);
        core_->clear_received();
        const auto seq = dispatcher()->recentAvatarsSizeUpdate();
        EXPECT_EQ(sentOne("recent_avatars_size/update"), (QJsonObject{{"size", size}})) << view.value_or(-1);
        EXPECT_EQ(core_->received().back().seq, seq);
    }
    Ui::getGuiSettings()->clear();
}
