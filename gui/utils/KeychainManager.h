#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

// Where KeychainManager keeps its entries: the desktop's secret service, a key file, or a test's
// script. Every operation ends by calling _done once, with a KeychainManager::ErrorCode value and
// whether the store reported an error (qtkeychain's "not implemented" is an error of code 0).
class KeychainBackend
{
public:
    using Done = std::function<void(int _code, bool _failed, const QByteArray& _data, const QString& _errorText)>;

    virtual ~KeychainBackend() = default;
    virtual void read(const QString& _service, const QString& _key, Done _done) = 0;
    virtual void write(const QString& _service, const QString& _key, const QByteArray& _data, bool _isText, Done _done) = 0;
    virtual void remove(const QString& _service, const QString& _key, Done _done) = 0;
};

// The GUI's access to the credential store: byte strings under a key, all under one service name.
class KeychainManager : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode
    {
        NoError = 0,
        EntryNotFound = 1,
        CouldNotDeleteEntry = 2,
        AccessDeniedByUser = 3,
        AccessDenied = 4,
        NoBackendAvailable = 5,
        OtherError = 7,
    };

    static KeychainManager* instance();

    // The code of a qtkeychain error (its QKeychain::Error value).
    static ErrorCode mapError(int _keychainError);
    static QString serviceName();

    // The desktop's secret service; where none runs, the key file below (one warning a run).
    static std::unique_ptr<KeychainBackend> makeDefaultBackend();
    // A key file in the product data folder, readable by the user only.
    static std::unique_ptr<KeychainBackend> makeFileBackend();
    void setBackend(std::unique_ptr<KeychainBackend> _backend);

    // Blocking forms: each waits in a local event loop for the store's answer.
    ErrorCode writeSync(const QString& _key, const QByteArray& _bytes);
    ErrorCode readSync(const QString& _key, QByteArray& _bytes);
    ErrorCode removeSync(const QString& _key);

public Q_SLOTS:
    void save(const QString& _key, const QByteArray& _bytes);
    void save(const QString& _key, const QString& _text);
    void load(const QString& _key);
    void remove(const QString& _key);

Q_SIGNALS:
    void saved(QString _key);
    void loaded(QString _key, QByteArray _bytes);
    void removed(QString _key);
    void error(QString _key, int _errorCode, QString _errorText);
    void errorNotFound(QString _key);

private:
    KeychainManager();
    ~KeychainManager() override;

    ErrorCode waitFor(const std::function<void(KeychainBackend::Done)>& _start, QByteArray* _data);

    std::unique_ptr<KeychainBackend> backend_;
};
