#pragma once

#include <QObject>

namespace Ui
{
    // The user's chat folders.
    class FolderManager : public QObject
    {
        Q_OBJECT

    public:
        explicit FolderManager(QObject* _parent);
    };
} // namespace Ui
