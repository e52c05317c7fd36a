#include "gui/utils/KeychainManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtGlobal>
#include <qt5keychain/keychain.h>

#include "common.shared/utils/paths.h"

namespace
{
    namespace keychain_detail
    {
        // Entries in one JSON object, "service/key" to Base64 bytes, written whole through a
        // temporary file and a rename, mode 0600.
        class FileBackend final : public KeychainBackend
        {
        public:
            void read(const QString& _service, const QString& _key, Done _done) override
            {
                QJsonObject entries;
                if (const auto code = load(entries); code != KeychainManager::NoError)
                    return _done(code, true, {}, QStringLiteral("the key file cannot be read"));
                const auto it = entries.constFind(entryName(_service, _key));
                if (it == entries.constEnd())
                    return _done(KeychainManager::EntryNotFound, true, {}, QStringLiteral("entry not found"));
                _done(KeychainManager::NoError, false, QByteArray::fromBase64(it.value().toString().toLatin1()), {});
            }

            void write(const QString& _service, const QString& _key, const QByteArray& _data, bool, Done _done) override
            {
                QJsonObject entries;
                if (const auto code = load(entries); code != KeychainManager::NoError)
                    return _done(code, true, {}, QStringLiteral("the key file cannot be read"));
                entries.insert(entryName(_service, _key), QString::fromLatin1(_data.toBase64()));
                if (!store(entries))
                    return _done(KeychainManager::NoBackendAvailable, true, {}, QStringLiteral("the key file cannot be written"));
                _done(KeychainManager::NoError, false, {}, {});
            }

            void remove(const QString& _service, const QString& _key, Done _done) override
            {
                QJsonObject entries;
                if (const auto code = load(entries); code != KeychainManager::NoError)
                    return _done(code, true, {}, QStringLiteral("the key file cannot be read"));
                const auto name = entryName(_service, _key);
                if (!entries.contains(name))
                    return _done(KeychainManager::EntryNotFound, true, {}, QStringLiteral("entry not found"));
                entries.remove(name);
                if (!store(entries))
                    return _done(KeychainManager::CouldNotDeleteEntry, true, {}, QStringLiteral("the key file cannot be written"));
                _done(KeychainManager::NoError, false, {}, {});
            }

        private:
            static QString path() { return common::utils::getProductDataPath() + QStringLiteral("/settings/keychain.json"); }

            static QString entryName(const QString& _service, const QString& _key) { return _service + QLatin1Char('/') + _key; }

            // A missing file is an empty store; one that cannot be read or parsed is left alone
            // and reported as unusable, so that nothing overwrites the keys it may hold.
            static KeychainManager::ErrorCode load(QJsonObject& _entries)
            {
                QFile f(path());
                if (!f.exists())
                    return KeychainManager::NoError;
                if (!f.open(QIODevice::ReadOnly))
                    return KeychainManager::NoBackendAvailable;
                QJsonParseError error;
                const auto doc = QJsonDocument::fromJson(f.readAll(), &error);
                if (error.error != QJsonParseError::NoError || !doc.isObject())
                {
                    qWarning("[KeychainManager] the key file is damaged; it is left as it is");
                    return KeychainManager::NoBackendAvailable;
                }
                _entries = doc.object();
                return KeychainManager::NoError;
            }

            static bool store(const QJsonObject& _entries)
            {
                const QString file = path();
                if (!QDir().mkpath(QFileInfo(file).absolutePath()))
                    return false;
                QSaveFile out(file);
                if (!out.open(QIODevice::WriteOnly))
                    return false;
                // before any byte is written: the secret never sits in a file others can read
                if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                {
                    out.cancelWriting();
                    return false;
                }
                const auto bytes = QJsonDocument(_entries).toJson(QJsonDocument::Compact);
                if (out.write(bytes) != bytes.size())
                {
                    out.cancelWriting();
                    return false;
                }
                return out.commit();
            }
        };

        // Without a session bus, or on one without the secret service (one that libdbus started on
        // its own for the X display), qtkeychain reports a generic error rather than a missing backend.
        bool noSecretService(QKeychain::Error _error)
        {
            if (_error == QKeychain::NoBackendAvailable)
                return true;
            if (_error != QKeychain::OtherError)
                return false;
            auto bus = QDBusConnection::sessionBus();
            if (!bus.isConnected() || !bus.interface())
                return true;
            const auto secrets = QStringLiteral("org.freedesktop.secrets");
            return !bus.interface()->isServiceRegistered(secrets).value() &&
                   !bus.interface()->activatableServiceNames().value().contains(secrets);
        }

        // qtkeychain on the desktop's secret service; the key file where qtkeychain has none.
        class QtKeychainBackend final : public KeychainBackend
        {
        public:
            void read(const QString& _service, const QString& _key, Done _done) override
            {
                auto job = new QKeychain::ReadPasswordJob(_service);
                setUp(job, _key);
                QObject::connect(job, &QKeychain::Job::finished, job,
                                 [this, _service, _key, _done](QKeychain::Job* _job)
                                 {
                                     if (noSecretService(_job->error()))
                                         return fallback()->read(_service, _key, _done);
                                     const auto data = static_cast<QKeychain::ReadPasswordJob*>(_job)->binaryData();
                                     _done(KeychainManager::mapError(_job->error()), _job->error() != QKeychain::NoError,
                                           _job->error() == QKeychain::NoError ? data : QByteArray(), _job->errorString());
                                 });
                job->start();
            }

            void write(const QString& _service, const QString& _key, const QByteArray& _data, bool _isText, Done _done) override
            {
                auto job = new QKeychain::WritePasswordJob(_service);
                setUp(job, _key);
                if (_isText)
                    job->setTextData(QString::fromUtf8(_data));
                else
                    job->setBinaryData(_data);
                QObject::connect(job, &QKeychain::Job::finished, job,
                                 [this, _service, _key, _data, _isText, _done](QKeychain::Job* _job)
                                 {
                                     if (noSecretService(_job->error()))
                                         return fallback()->write(_service, _key, _data, _isText, _done);
                                     _done(KeychainManager::mapError(_job->error()), _job->error() != QKeychain::NoError, {},
                                           _job->errorString());
                                 });
                job->start();
            }

            void remove(const QString& _service, const QString& _key, Done _done) override
            {
                auto job = new QKeychain::DeletePasswordJob(_service);
                setUp(job, _key);
                QObject::connect(job, &QKeychain::Job::finished, job,
                                 [this, _service, _key, _done](QKeychain::Job* _job)
                                 {
                                     if (noSecretService(_job->error()))
                                         return fallback()->remove(_service, _key, _done);
                                     _done(KeychainManager::mapError(_job->error()), _job->error() != QKeychain::NoError, {},
                                           _job->errorString());
                                 });
                job->start();
            }

        private:
            static void setUp(QKeychain::Job* _job, const QString& _key)
            {
                _job->setAutoDelete(true);
                _job->setInsecureFallback(false);
                _job->setKey(_key);
            }

            KeychainBackend* fallback()
            {
                if (!fallback_)
                {
                    qWarning("[KeychainManager] no secret service is running: credentials are kept in a key file of the data folder");
                    fallback_ = KeychainManager::makeFileBackend();
                }
                return fallback_.get();
            }

            std::unique_ptr<KeychainBackend> fallback_;
        };
    } // namespace keychain_detail
} // namespace

KeychainManager::KeychainManager() : backend_(makeDefaultBackend()) {}

KeychainManager::~KeychainManager() = default;

KeychainManager* KeychainManager::instance()
{
    static KeychainManager manager;
    return &manager;
}

KeychainManager::ErrorCode KeychainManager::mapError(int _keychainError)
{
    switch (_keychainError)
    {
    case QKeychain::NoError:
    case QKeychain::NotImplemented:
        return NoError;
    case QKeychain::EntryNotFound:
        return EntryNotFound;
    case QKeychain::CouldNotDeleteEntry:
        return CouldNotDeleteEntry;
    case QKeychain::AccessDeniedByUser:
        return AccessDeniedByUser;
    case QKeychain::AccessDenied:
        return AccessDenied;
    case QKeychain::NoBackendAvailable:
        return NoBackendAvailable;
    default:
        return OtherError;
    }
}

QString KeychainManager::serviceName()
{
    return QStringLiteral("deskora");
}

std::unique_ptr<KeychainBackend> KeychainManager::makeDefaultBackend()
{
    return std::make_unique<keychain_detail::QtKeychainBackend>();
}

std::unique_ptr<KeychainBackend> KeychainManager::makeFileBackend()
{
    return std::make_unique<keychain_detail::FileBackend>();
}

void KeychainManager::setBackend(std::unique_ptr<KeychainBackend> _backend)
{
    backend_ = std::move(_backend);
}

KeychainManager::ErrorCode KeychainManager::waitFor(const std::function<void(KeychainBackend::Done)>& _start, QByteArray* _data)
{
    QEventLoop loop;
    bool finished = false;
    int code = OtherError;
    _start(
        [&](int _code, bool, const QByteArray& _bytes, const QString&)
        {
            code = _code;
            if (_data && _code == NoError)
                *_data = _bytes;
            finished = true;
            loop.quit();
        });
    if (!finished)
        loop.exec();
    return ErrorCode(code);
}

KeychainManager::ErrorCode KeychainManager::writeSync(const QString& _key, const QByteArray& _bytes)
{
    return waitFor([this, &_key, &_bytes](KeychainBackend::Done _done)
                   { backend_->write(serviceName(), _key, _bytes, false, std::move(_done)); },
                   nullptr);
}

KeychainManager::ErrorCode KeychainManager::readSync(const QString& _key, QByteArray& _bytes)
{
    _bytes.clear();
    return waitFor([this, &_key](KeychainBackend::Done _done) { backend_->read(serviceName(), _key, std::move(_done)); }, &_bytes);
}

KeychainManager::ErrorCode KeychainManager::removeSync(const QString& _key)
{
    return waitFor([this, &_key](KeychainBackend::Done _done) { backend_->remove(serviceName(), _key, std::move(_done)); }, nullptr);
}

void KeychainManager::save(const QString& _key, const QByteArray& _bytes)
{
    backend_->write(serviceName(), _key, _bytes, false,
                    [this, _key](int _code, bool _failed, const QByteArray&, const QString& _text)
                    {
                        if (!_failed)
                            Q_EMIT saved(_key);
                        else
                            Q_EMIT error(_key, _code, _text);
                    });
}

void KeychainManager::save(const QString& _key, const QString& _text)
{
    backend_->write(serviceName(), _key, _text.toUtf8(), true,
                    [this, _key](int _code, bool _failed, const QByteArray&, const QString& _errorText)
                    {
                        if (!_failed)
                            Q_EMIT saved(_key);
                        else
                            Q_EMIT error(_key, _code, _errorText);
                    });
}

void KeychainManager::load(const QString& _key)
{
    backend_->read(serviceName(), _key,
                   [this, _key](int _code, bool _failed, const QByteArray& _bytes, const QString& _text)
                   {
                       if (!_failed)
                           Q_EMIT loaded(_key, _bytes);
                       else
                           Q_EMIT error(_key, _code, _text);
                   });
}

void KeychainManager::remove(const QString& _key)
{
    backend_->remove(serviceName(), _key,
                     [this, _key](int _code, bool _failed, const QByteArray&, const QString& _text)
                     {
                         if (!_failed)
                             Q_EMIT removed(_key);
                         else
                             Q_EMIT error(_key, _code, _text);
                     });
}
