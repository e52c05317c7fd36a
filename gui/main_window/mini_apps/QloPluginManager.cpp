#include "gui/main_window/mini_apps/QloPluginManager.h"

#include <QDebug>

void QloPluginManager::sendCommand(const QString&, const QVariantMap&, Callback) {}

QloPluginInterface* QloPluginManager::plugin(const QString&) const
{
    return nullptr;
}

void QloPluginManager::registerCommand(const QString& _name, CommandHandler _handler)
{
    commands_[_name] = std::move(_handler);
}

void QloPluginManager::registerValue(const QString& _name, ValueGetter _getter)
{
    values_[_name] = std::move(_getter);
}

void QloPluginManager::removePlugin(const QString& _name)
{
    qDebug("remove plugin \"%s\"", qUtf8Printable(_name));
}
