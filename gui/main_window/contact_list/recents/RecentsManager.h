#pragma once

#include <QObject>

// Drives the chat list's updates; it has no signals or slots of its own.
class RecentsManager : public QObject
{
    Q_OBJECT

public:
    explicit RecentsManager(QObject* _parent);
};
