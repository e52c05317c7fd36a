#pragma once

#include <QString>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <memory>

// The one way both programs read and write the registry (here: the typed store of platform/).
// Key paths are relative to a root, pieces separated by a single "\"; the value name "."
// is the key's default value. Failures give false or the caller's default and a log line.
namespace common::reg
{
    enum class Root
    {
        CurrentUser = 0,
        LocalMachine = 1,
    };

    bool keyExists(Root _root, const QString& _key);
    bool valueExists(Root _root, const QString& _key, const QString& _valueName);

    bool createKey(Root _root, const QString& _key);
    bool createKeyIfNotExists(Root _root, const QString& _key);

    // Empties the key (every value and subkey); the key itself stays.
    bool removeKey(Root _root, const QString& _key);
    // Removes the value, and a subkey of the same name with everything in it.
    bool removeValue(Root _root, const QString& _key, const QString& _valueName);

    // The key must exist already; see createKey.
    bool setValueString(Root _root, const QString& _key, const QString& _valueName, const QString& _value);
    bool setValueUInt(Root _root, const QString& _key, const QString& _valueName, uint32_t _value);

    QVariant value(Root _root, const QString& _key, const QString& _valueName, const QVariant& _default = {});
    QString valueString(Root _root, const QString& _key, const QString& _valueName, const QString& _default = {});
    uint32_t valueUInt(Root _root, const QString& _key, const QString& _valueName, uint32_t _default = 0);

    // Watches registry values and emits changed() once for every pass that saw any of them differ.
    // Fill it with addValue, then start() it.
    class RegistryChangeNotifier : public QThread
    {
        Q_OBJECT

    Q_SIGNALS:
        void changed();

    public:
        explicit RegistryChangeNotifier(QObject* _parent = nullptr);
        ~RegistryChangeNotifier() override;

        // A value that cannot be read now is not watched.
        void addValue(Root _root, const QString& _key, const QString& _valueName);

    protected:
        void run() override;

    private:
        struct Entry
        {
            Root root;
            QString key;
            QString valueName;
            QVariant lastValue;
        };
        struct Watch;

        bool pass();
        QStringList watchedFiles() const;

        std::atomic<bool> stop_{false};
        std::unique_ptr<Watch> watch_;
    };
} // namespace common::reg
