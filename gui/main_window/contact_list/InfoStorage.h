#pragma once

#include <QObject>

namespace Logic
{
    // What the GUI has learnt about chats and users outside the contact list.
    class InfoStorage : public QObject
    {
        Q_OBJECT

    public:
        explicit InfoStorage(QObject* _parent);
    };
} // namespace Logic
