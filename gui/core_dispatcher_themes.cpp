// Theme traffic of the core dispatcher: the stored theme settings and wallpaper pictures.
#include "gui/core_dispatcher.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QThreadPool>

#include "core/coll_helper.h"
#include "gui/styles/ThemesContainer.h"

namespace Ui
{
    namespace
    {
        namespace dispatcher_themes_detail
        {
            using PictureSignal = void (core_dispatcher::*)(const QString&, const QPixmap&);

            QByteArray streamData(const core::coll_helper& _c, std::string_view _name)
            {
                auto* stream = _c.get_value_as_stream(_name);
                if (!stream || stream->empty() || stream->size() > uint64_t(std::numeric_limits<int>::max()))
                    return QByteArray();
                const auto size = stream->size();
                QByteArray bytes(reinterpret_cast<const char*>(stream->read(size)), int(size));
                stream->write(reinterpret_cast<const uint8_t*>(bytes.constData()), size);
                return bytes;
            }

            // Decodes off the GUI thread; the pixmap is made and announced back on it.
            void announcePicture(core_dispatcher* _dispatcher, PictureSignal _signal, core::coll_helper& _c)
            {
                const QString id = QString::fromUtf8(_c.get_value_as_string("id"));
                QByteArray data = streamData(_c, "data");
                if (data.isEmpty())
                {
                    Q_EMIT(_dispatcher->*_signal)(id, QPixmap());
                    return;
                }
                QPointer<core_dispatcher> guard(_dispatcher);
                QThreadPool::globalInstance()->start(
                    [guard, _signal, id, data = std::move(data)]
                    {
                        QImage image = QImage::fromData(data);
                        // the application outlives the pool's tasks; the dispatcher may not
                        QMetaObject::invokeMethod(
                            QCoreApplication::instance(),
                            [guard, _signal, id, image = std::move(image)]
                            {
                                if (guard)
                                    Q_EMIT(guard.data()->*_signal)(id, QPixmap::fromImage(image));
                            },
                            Qt::QueuedConnection);
                    });
            }
        } // namespace dispatcher_themes_detail
    }     // namespace

    void core_dispatcher::registerThemeHandlers()
    {
        using namespace dispatcher_themes_detail;
        handlers_.emplace("themes/settings",
                          [this](int64_t, core::coll_helper& _c)
                          {
                              Styling::getThemesContainer().onThemeSettings(_c);
                              Q_EMIT themeSettings();
                          });
        handlers_.emplace("themes/wallpaper/get/result",
                          [this](int64_t, core::coll_helper& _c) { announcePicture(this, &core_dispatcher::onWallpaper, _c); });
        handlers_.emplace("themes/wallpaper/preview/get/result",
                          [this](int64_t, core::coll_helper& _c) { announcePicture(this, &core_dispatcher::onWallpaperPreview, _c); });
    }
} // namespace Ui
