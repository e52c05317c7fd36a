// Arbitrary bytes as a picture from outside: as the "avatar" stream of "avatars/get/result",
// through the dispatcher into the avatar cache, and as a downloaded picture file through the
// pool task. A picture that decodes is stored square at the asked size; one that does not
// leaves the drawn default in place. Nothing may crash.
#include <cstdint>
#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/coll_helper.h"
#include "core/collection.h"
#include "gui/cache/avatars/AvatarStorage.h"
#include "gui/core_dispatcher.h"
#include "gui/types/avatar.h"
#include "fuzz/gui_fuzz_world.h"
#include "gui/utils/LoadPixmapFromFileTask.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "tests/gui_support/fake_core.h"

namespace
{
    struct AvatarBytesWorld : gui_fuzz::World
    {
        AvatarBytesWorld()
        {
            connectCore();
            storage = new Logic::AvatarStorage();
        }

        QTemporaryDir files;
        Logic::AvatarStorage* storage = nullptr;
    };

    AvatarBytesWorld& world()
    {
        static auto* w = new AvatarBytesWorld();
        return *w;
    }

    // One reference for the dispatcher, which takes it as the core's connector would hand it.
    core::icollection* avatarAnswer(const uint8_t* _data, size_t _size)
    {
        auto* collection = new core::collection();
        core::coll_helper c(collection, false);
        c.set_value_as_bool("result", true);
        c.set_value_as_string("contact", "fuzz@example.org");
        c.set_value_as_int("size", 32);
        auto* stream = collection->create_stream();
        if (_size > 0)
            stream->write(_data, _size);
        c.set_value_as_stream("avatar", stream);
        stream->release();
        return collection;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto& w = world();
    const QString id = QStringLiteral("fuzz@example.org");

    // the reader alone: true, and the picture null or decoded
    {
        core::coll_helper c(avatarAnswer(_data, _size), true);
        QPixmap avatar;
        if (!Data::unserializeAvatar(c, avatar))
            std::abort();
    }

    // through the dispatcher's handler into the cache
    bool isDefault = true;
    w.storage->Get(id, QStringLiteral("Fuzz"), 32, isDefault);
    Ui::getDispatcher()->received(QStringLiteral("avatars/get/result"), 1, avatarAnswer(_data, _size));
    const QPixmap stored = w.storage->Get(id, QStringLiteral("Fuzz"), 32, isDefault);
    if (stored.isNull() || (!isDefault && stored.size() != QSize(32, 32)))
        std::abort();
    w.storage->GetRounded(id, QStringLiteral("Fuzz"), 32, isDefault, false);
    w.storage->updateAvatar(id);
    w.core->clear_received();

    // as a picture file, decoded on this thread and reported through the event loop
    const QString path = w.files.filePath(QStringLiteral("picture"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(_data), qint64(_size));
    }
    bool reported = false;
    auto task = new Utils::LoadPixmapFromFileTask(path, QSize());
    QObject::connect(task, &Utils::LoadPixmapFromFileTask::loadedSignal, task,
                     [&reported](const QPixmap& _pixmap, const QSize& _originalSize)
                     {
                         if (!_pixmap.isNull() && _originalSize.isEmpty())
                             std::abort();
                         reported = true;
                     });
    task->run();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!reported)
        std::abort();
    return 0;
}
