// Picture traffic of the core dispatcher: images and their previews, link previews, emoji and
// avatars. Files are decoded on the global pool; every signal is emitted on the GUI thread.
#include "gui/core_dispatcher.h"

#include <QDebug>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>

#include "common.shared/utils/image_extension.h"
#include "core/coll_helper.h"
#include "gui/main_window/contact_list/RecentsParams.h"
#include "gui/types/avatar.h"
#include "gui/utils/LoadPixmapFromFileTask.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/utils.h"

namespace Ui
{
    namespace
    {
        namespace dispatcher_pictures_detail
        {
            QString textOf(const core::coll_helper& _c, std::string_view _name)
            {
                return QString::fromUtf8(_c.get_value_as_string(_name));
            }

            QString logPair(const QString& _key, const QString& _value)
            {
                return QStringLiteral("#%1 =<%2>").arg(_key, _value);
            }

            QSize sizeOf(const core::coll_helper& _c, std::string_view _width, std::string_view _height)
            {
                return QSize(_c.get_value_as_int(_width), _c.get_value_as_int(_height));
            }

            // Decodes the file off the GUI thread; _report gets the pixmap back on it.
            template <class Report> void loadPixmap(core_dispatcher* _dispatcher, const QString& _path, Report _report)
            {
                auto task = new Utils::LoadPixmapFromFileTask(_path, QSize());
                QObject::connect(task, &Utils::LoadPixmapFromFileTask::loadedSignal, _dispatcher,
                                 [_report = std::move(_report)](const QPixmap& _pixmap, const QSize&) { _report(_pixmap); });
                QThreadPool::globalInstance()->start(task);
            }
        } // namespace dispatcher_pictures_detail
    }     // namespace

    using namespace dispatcher_pictures_detail;

    int64_t core_dispatcher::downloadImage(const QUrl& _uri, const QString& _destination, bool _isPreview, int _previewWidth,
                                           int _previewHeight, bool _externalResource, bool _raisePriority, bool _withData)
    {
        gui_coll_helper collection(createCollection(), true);
        collection.set_value_as_qstring("uri", _uri.toString());
        collection.set_value_as_qstring("destination", _destination);
        collection.set_value_as_bool("is_preview", _isPreview);
        collection.set_value_as_bool("ext_resource", _externalResource);
        collection.set_value_as_bool("raise", _raisePriority);
        collection.set_value_as_bool("with_data", _withData);
        if (_isPreview)
        {
            collection.set_value_as_int("preview_height", _previewHeight);
            collection.set_value_as_int("preview_width", _previewWidth);
        }
        const int64_t seq = postMessageToCore("image/download", collection.get());
        qDebug().noquote() << "GUI(1): requested image" << logPair(QStringLiteral("seq"), QString::number(seq))
                           << logPair(QStringLiteral("uri"), _uri.toString()) << logPair(QStringLiteral("dst"), _destination)
                           << logPair(QStringLiteral("preview"), QString::number(int(_isPreview)))
                           << logPair(QStringLiteral("preview_width"), QString::number(_previewWidth))
                           << logPair(QStringLiteral("preview_height"), QString::number(_previewHeight));
        return seq;
    }

    int64_t core_dispatcher::downloadLinkMetainfo(const QString& _uri, int _previewMode, int _previewWidth, int _previewHeight,
                                                  const QString& _logStr)
    {
        gui_coll_helper collection(createCollection(), true);
        collection.set_value_as_qstring("uri", _uri);
        collection.set_value_as_bool("load_preview", _previewMode == 1);
        collection.set_value_as_int("preview_height", _previewHeight);
        collection.set_value_as_int("preview_width", _previewWidth);
        collection.set_value_as_qstring("log_str", _logStr);
        return postMessageToCore("link_metainfo/download", collection.get());
    }

    int64_t core_dispatcher::miniAppsDownloadIcon(const QString& _appId, const QString& _url, const QString& _fileName)
    {
        gui_coll_helper collection(createCollection(), true);
        collection.set_value_as_qstring("url", _url);
        collection.set_value_as_qstring("appId", _appId);
        collection.set_value_as_qstring("fileName", _fileName);
        return postMessageToCore("mini_apps/download/icon", collection.get());
    }

    int64_t core_dispatcher::emojiGet(const QString& _code, int _size)
    {
        gui_coll_helper collection(createCollection(), true);
        collection.set_value_as_qstring("code", _code);
        collection.set_value_as_int("size", _size);
        return postMessageToCore("emoji/get", collection.get());
    }

    int64_t core_dispatcher::recentAvatarsSizeUpdate()
    {
        gui_coll_helper collection(createCollection(), true);
        collection.set_value_as_int("size", Utils::scaleBitmap(getRecentsParams().avatarSize()));
        return postMessageToCore("recent_avatars_size/update", collection.get());
    }

    void core_dispatcher::imageDownloadResult(int64_t _seq, core::coll_helper _params)
    {
        // progress and metadata travel apart; only a message with "error" ends the download
        if (!_params.is_value_exist("error"))
            return;
        const QString url = textOf(_params, "url");
        const QString local = textOf(_params, "local");
        if (local.isEmpty())
        {
            Q_EMIT imageDownloadError(_seq, url);
            return;
        }
        qDebug().noquote() << "completed image downloading" << logPair(QStringLiteral("_seq"), QString::number(_seq))
                           << logPair(QStringLiteral("uri"), url) << logPair(QStringLiteral("local_path"), local);
        const bool preview = _params.get_value_as_bool("preview");

        // not a picture: the requester gets the file itself
        const QString suffix = QFileInfo(local).suffix();
        if (!suffix.isEmpty() && !Utils::isImageExtension(suffix))
        {
            Q_EMIT imageDownloaded(_seq, url, QPixmap(), local, preview);
            return;
        }
        loadPixmap(this, local,
                   [this, _seq, url, local, preview](const QPixmap& _pixmap)
                   {
                       if (_pixmap.isNull())
                           Q_EMIT imageDownloadError(_seq, url);
                       else
                           Q_EMIT imageDownloaded(_seq, url, _pixmap, local, preview);
                   });
    }

    void core_dispatcher::registerPictureHandlers()
    {
        handlers_.emplace("image/download/progress",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              Q_EMIT imageDownloadingProgress(_seq, _c.get_value_as_int64("bytes_total"),
                                                              _c.get_value_as_int64("bytes_transferred"),
                                                              _c.get_value_as_int("pct_transferred"));
                          });
        handlers_.emplace("image/download/result", [this](int64_t _seq, core::coll_helper& _c) { imageDownloadResult(_seq, _c); });
        handlers_.emplace("image/download/result/meta",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              const int64_t fileSize = _c.is_value_exist("file_size") ? _c.get_value_as_int64("file_size") : 0;
                              Q_EMIT imageMetaDownloaded(
                                  _seq,
                                  Data::LinkMetadata(QString(), QString(), textOf(_c, "content_type"), QString(), QString(),
                                                     sizeOf(_c, "preview_width", "preview_height"), textOf(_c, "download_uri"), fileSize,
                                                     sizeOf(_c, "origin_width", "origin_height"), QString(), textOf(_c, "fileformat")));
                          });
        handlers_.emplace("link_metainfo/download/result/meta",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              const int64_t fileSize = _c.is_value_exist("file_size") ? _c.get_value_as_int64("file_size") : -1;
                              Q_EMIT linkMetainfoMetaDownloaded(
                                  _seq, _c.get_value_as_bool("success"),
                                  Data::LinkMetadata(textOf(_c, "title"), textOf(_c, "annotation"), textOf(_c, "content_type"),
                                                     textOf(_c, "preview_uri"), textOf(_c, "favicon_uri"),
                                                     sizeOf(_c, "preview_width", "preview_height"), textOf(_c, "download_uri"), fileSize,
                                                     sizeOf(_c, "origin_width", "origin_height"), textOf(_c, "filename"),
                                                     textOf(_c, "fileformat")));
                          });
        handlers_.emplace("link_metainfo/download/result/image",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              if (!_c.get_value_as_bool("success"))
                              {
                                  Q_EMIT linkMetainfoImageDownloaded(_seq, false, QPixmap());
                                  return;
                              }
                              loadPixmap(this, textOf(_c, "local"),
                                         [this, _seq](const QPixmap& _pixmap) { Q_EMIT linkMetainfoImageDownloaded(_seq, true, _pixmap); });
                          });
        handlers_.emplace("link_metainfo/download/result/favicon",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              if (!_c.get_value_as_bool("success"))
                              {
                                  Q_EMIT linkMetainfoFaviconDownloaded(_seq, false, QPixmap());
                                  return;
                              }
                              // favicons are tiny: read again from the file once the pool has seen it
                              const QString local = textOf(_c, "local");
                              loadPixmap(this, local,
                                         [this, _seq, local](const QPixmap&)
                                         { Q_EMIT linkMetainfoFaviconDownloaded(_seq, true, QPixmap(local)); });
                          });
        handlers_.emplace("emoji/get/result",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              if (!_c.is_value_exist("local"))
                              {
                                  Q_EMIT getEmojiFailed(_seq, _c.get_value_as_bool("network_error"));
                                  return;
                              }
                              auto task = new Utils::LoadImageFromFileTask(textOf(_c, "local"), QSize());
                              connect(task, &Utils::LoadImageFromFileTask::loadedSignal, this,
                                      [this, _seq](const QImage& _image, const QSize&) { Q_EMIT getEmojiResult(_seq, _image); });
                              QThreadPool::globalInstance()->start(task);
                          });
        handlers_.emplace("avatars/get/result",
                          [this](int64_t _seq, core::coll_helper& _c)
                          {
                              QPixmap avatar;
                              const bool result = Data::unserializeAvatar(_c, avatar);
                              Q_EMIT avatarLoaded(_seq, textOf(_c, "contact"), avatar, _c.get_value_as_int("size"), result);
                          });
        handlers_.emplace("avatars/presence/updated",
                          [this](int64_t, core::coll_helper& _c) { Q_EMIT avatarUpdated(textOf(_c, "aimid")); });
    }
} // namespace Ui
