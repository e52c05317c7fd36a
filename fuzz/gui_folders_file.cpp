// Arbitrary bytes as "folders.json" read by the application object: never a crash.
#include <cstdint>
#include <cstdlib>

#include <QFile>
#include <QTemporaryDir>

#include "gui/cache/folders/FolderManager.h"
#include "gui/utils/application/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("folders.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(_data), qint64(_size));
    }
    Utils::Application::loadFolders(path);
    (void)Logic::getFolderManager().folders().size();
    return 0;
}
