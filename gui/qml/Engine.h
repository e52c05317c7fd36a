#pragma once

#include <QObject>

class QQmlEngine;

namespace Qml
{
    class RootModel;

    // The QML engine holder; it holds no engine until QML views arrive.
    class Engine : public QObject
    {
        Q_OBJECT

    public:
        explicit Engine(QObject* _parent = nullptr) : QObject(_parent) {}
        QQmlEngine* engine() const { return nullptr; }
        RootModel* rootModel() const { return nullptr; }
    };
} // namespace Qml
