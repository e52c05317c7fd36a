#pragma once

#include <functional>
#include <map>

#include <QString>
#include <QVariantMap>

class QWidget;

// A loaded desktop plug-in.
class QloPluginInterface
{
public:
    virtual ~QloPluginInterface() = default;
    virtual void onActivated() = 0;
    virtual void onDeactivated() = 0;
    virtual bool hasTab() const = 0;
    virtual QWidget* pageWidget() = 0;
    virtual QWidget* settingsWidget() = 0;
};

// The host of the desktop plug-ins; no plug-in is loaded yet, so commands reach nobody.
class QloPluginManager
{
public:
    using Callback = std::function<void(const QVariantMap&)>;
    using CommandHandler = std::function<void(const QString& _plugin, const QString& _command, const QVariantMap& _args)>;
    using ValueGetter = std::function<QVariant()>;

    QloPluginManager() = default;

    void sendCommand(const QString& _name, const QVariantMap& _args, Callback _callback = {});
    QloPluginInterface* plugin(const QString& _name) const;
    void registerCommand(const QString& _name, CommandHandler _handler);
    void registerValue(const QString& _name, ValueGetter _getter);
    void removePlugin(const QString& _name);

private:
    std::map<QString, CommandHandler> commands_;
    std::map<QString, ValueGetter> values_;
};
