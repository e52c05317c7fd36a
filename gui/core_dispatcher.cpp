#include "gui/core_dispatcher.h"

#include <atomic>
#include <memory>

#include <QDateTime>
#include <QRandomGenerator64>
#include <QSysInfo>
#include <QTimer>

#include "common.shared/core_gui_settings.h"
#include "common.shared/encryption/cipher.h"
#include "core/coll_helper.h"
#include "core/collection.h"
#include "core/icore_interface.h"
#include "gui/archive/ArchiveManager.h"
#include "gui/folders/FolderManager.h"
#include "gui/gui_settings.h"
#include "gui/main_window/contact_list/InfoStorage.h"
#include "gui/main_window/contact_list/recents/RecentsManager.h"
#include "gui/memory_stats/gui_memory_monitor.h"
#include "gui/utils/KeychainManager.h"
#include "gui/utils/gui_coll_helper.h"
#include "gui/utils/translator.h"
#include "gui/utils/utils.h"

// Queued signals carry the collections of the core's messages.
Q_DECLARE_OPAQUE_POINTER(core::icollection*)
Q_DECLARE_METATYPE(core::icollection*)

namespace Ui
{
    // The signal half of the GUI's connector.
    class gui_signal : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void received(const QString& _name, qlonglong _seq, core::icollection* _collection);
    };

    // The GUI's side of the link: the core calls it from its own thread; it only keeps the
    // collection alive and hands the message to the GUI thread through a queued signal.
    class gui_connector final : public gui_signal, public core::iconnector
    {
    public:
        int32_t add_ref() override { return ++refCount_; }

        int32_t release() override
        {
            const int32_t count = --refCount_;
            if (count == 0)
                delete this;
            return count;
        }

        void link(core::iconnector*, const common::core_gui_settings&) override {}
        void unlink() override {}

        void receive_message(std::string_view _name, int64_t _seq, core::icollection* _collection) override
        {
            if (_collection)
                _collection->add_ref();
            Q_EMIT received(QString::fromLatin1(_name.data(), int(_name.size())), _seq, _collection);
        }

    private:
        std::atomic<int32_t> refCount_{1};
    };

    namespace
    {
        namespace dispatcher_detail
        {
            constexpr int64_t sweepInterval = 30000;
            constexpr int64_t pendingLifetime = 60000;
            constexpr int64_t typingLifetime = 8000;

            int64_t& sequence()
            {
                static int64_t counter = 0;
                return counter;
            }

            std::unique_ptr<core_dispatcher>& instanceSlot()
            {
                static std::unique_ptr<core_dispatcher> instance;
                return instance;
            }

            const QString legacyKeyName = QStringLiteral("tamrin.desktop");

            QByteArray readMasterEncryptionKey(int& _code, const QString& _name)
            {
                QByteArray key;
                _code = KeychainManager::instance()->readSync(_name, key);
                qInfo("[MasterEncryptionKey] read key %s res = %d", qUtf8Printable(_name), _code);
                return _code == KeychainManager::NoError ? key : QByteArray();
            }

            QByteArray createMasterEncryptionKey(int& _code, const QString& _name)
            {
                quint32 words[64];
                QRandomGenerator64::global()->fillRange(words, 64);
                const QByteArray key(reinterpret_cast<const char*>(words), int(sizeof(words)));
                _code = KeychainManager::instance()->writeSync(_name, key);
                qInfo("[MasterEncryptionKey] write key %s res = %d", qUtf8Printable(_name), _code);
                return key;
            }

            // Copies the legacy key under the entry name. Once it is written there it is the key,
            // whatever erasing the legacy entry answers.
            int replaceKeys(const QString& _name, const QString& _legacyName, const QByteArray& _key)
            {
                const int written = KeychainManager::instance()->writeSync(_name, _key);
                if (written != KeychainManager::NoError)
                {
                    qCritical("[MasterEncryptionKey] write key %s failed with error %d", qUtf8Printable(_name), written);
                    return written;
                }
                const int erased = KeychainManager::instance()->removeSync(_legacyName);
                qInfo("[MasterEncryptionKey] erase key %s res = %d", qUtf8Printable(_legacyName), erased);
                if (erased != KeychainManager::NoError && erased != KeychainManager::EntryNotFound)
                    qWarning("[MasterEncryptionKey] erase key %s failed with error %d; the key is kept under %s",
                             qUtf8Printable(_legacyName), erased, qUtf8Printable(_name));
                return KeychainManager::NoError;
            }

            // The key of the local data: read, migrated from the legacy entry, or made anew.
            int setUpMasterKey(QByteArray& _key)
            {
                const QString name = Utils::productKeyName();
                int code = KeychainManager::NoError;
                _key = readMasterEncryptionKey(code, name);
                if (code == KeychainManager::EntryNotFound)
                {
                    if (name == QLatin1String("palvex.desktop"))
                    {
                        _key = readMasterEncryptionKey(code, legacyKeyName);
                        if (code == KeychainManager::NoError)
                            code = replaceKeys(name, legacyKeyName, _key);
                    }
                    if (code == KeychainManager::EntryNotFound)
                        _key = createMasterEncryptionKey(code, name);
                }
                return code;
            }

            // The avatar size of a chat-list row for the chosen density.
            int recentsAvatarSize()
            {
                switch (getGuiSettings()->getIntValue("settings_recents_view", 0))
                {
                case 2:
                    return Utils::scaleValue(32);
                case 1:
                    return Utils::scaleValue(40);
                default:
                    return Utils::scaleValue(52);
                }
            }
        } // namespace dispatcher_detail
    }     // namespace

    using namespace dispatcher_detail;

    core_dispatcher::core_dispatcher(Seams _seams)
        : voipController_(*this), factory_(_seams.factory ? std::move(_seams.factory) : CoreFactory(&core::create_core_instance)),
          clock_(_seams.clock ? std::move(_seams.clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); })),
          typingTimer_(new QTimer(this)), folderManager_(new FolderManager(this)), archiveManager_(new ArchiveManager(this)),
          infoStorage_(new Logic::InfoStorage(this)), recentsManager_(new RecentsManager(this))
    {
        lastSweep_ = clock_();
        init();
    }

    core_dispatcher::~core_dispatcher()
    {
        if (guiConnector_)
        {
            if (coreConnector_)
                coreConnector_->unlink();
            guiConnector_->release();
            guiConnector_ = nullptr;
        }
        if (coreConnector_)
        {
            coreConnector_->release();
            coreConnector_ = nullptr;
        }
        if (coreFace_)
        {
            coreFace_->release();
            coreFace_ = nullptr;
        }
    }

    bool core_dispatcher::init()
    {
        if (!linkCore())
            return false;
        registerHandlers();
        connect(&GuiMemoryMonitor::instance(), &GuiMemoryMonitor::reportsReadyFor, this, &core_dispatcher::reportMemoryUsage);
        typingTimer_->setInterval(1000);
        connect(typingTimer_, &QTimer::timeout, this, &core_dispatcher::expireTyping);
        connect(this, &core_dispatcher::appConfig, this, &core_dispatcher::initUpdatesManager);
        return true;
    }

    bool core_dispatcher::linkCore()
    {
        core::icore_interface* face = nullptr;
        if (!factory_ || !factory_(&face) || !face)
            return false;
        coreFace_ = face;
        coreConnector_ = coreFace_->get_core_connector();
        if (!coreConnector_)
            return false;

        qRegisterMetaType<core::icollection*>("core::icollection*");
        auto connector = new gui_connector();
        connect(connector, &gui_signal::received, this, &core_dispatcher::received, Qt::QueuedConnection);
        guiConnector_ = connector;

        QByteArray key;
        if (const int code = setUpMasterKey(key); code == KeychainManager::NoError)
            common::encryption::set_master_key(key.toStdString());
        else
            qCritical("[encryption]: retrieve key failed with error %d", code);

        const common::core_gui_settings settings(recentsAvatarSize(), QSysInfo::productVersion().toStdString(),
                                                 Utils::getTranslator()->localeName().toStdString());
        coreConnector_->link(guiConnector_, settings);
        return true;
    }

    int64_t core_dispatcher::postMessageToCore(std::string_view _message, core::icollection* _collection, const QObject* _owner,
                                               MessageCallback _callback)
    {
        if (!guiConnector_ || !coreConnector_)
            return -1;
        const int64_t seq = ++sequence();
        coreConnector_->receive_message(_message, seq, _collection);
        if (_callback)
            pending_[seq] = PendingEntry{std::move(_callback), clock_(), _owner};
        if (_owner)
            connect(_owner, &QObject::destroyed, this, [this](QObject* _destroyed) { onOwnerDestroyed(_destroyed); });
        return seq;
    }

    core::icollection* core_dispatcher::createCollection() const
    {
        if (!coreFace_ || !guiConnector_)
            return new core::collection();
        auto factory = coreFace_->get_factory();
        if (!factory)
            return new core::collection();
        auto collection = factory->create_collection();
        factory->release();
        return collection;
    }

    void core_dispatcher::onOwnerDestroyed(const QObject* _owner)
    {
        for (auto it = pending_.begin(); it != pending_.end();)
        {
            if (it->second.owner == _owner)
                it = pending_.erase(it);
            else
                ++it;
        }
    }

    void core_dispatcher::sweepPending(int64_t _now)
    {
        // a clock that went backwards sweeps nothing
        if (_now < lastSweep_ || _now - lastSweep_ < sweepInterval)
            return;
        for (auto it = pending_.begin(); it != pending_.end();)
        {
            if (_now - it->second.postedAt > pendingLifetime)
                it = pending_.erase(it);
            else
                ++it;
        }
        lastSweep_ = _now;
    }

    void core_dispatcher::received(const QString& _name, qlonglong _seq, core::icollection* _collection)
    {
        if (_seq > 0)
        {
            if (auto it = pending_.find(_seq); it != pending_.end())
            {
                auto callback = std::move(it->second.callback);
                pending_.erase(it);
                callback(_collection);
            }
        }
        sweepPending(clock_());

        core::coll_helper helper(_collection, true);
        if (const auto handler = handlers_.find(_name.toStdString()); handler != handlers_.end())
            handler->second(_seq, helper);
    }

    void core_dispatcher::reportMemoryUsage(const Memory_Stats::RequestHandle& _req_handle, const Memory_Stats::ReportsList& _reports_list)
    {
        Ui::gui_coll_helper collection(createCollection(), true);
        Memory_Stats::serializeReports(_reports_list, collection);
        collection.set_value_as_int64("request_id", _req_handle.id_);
        postMessageToCore("report_memory_usage", collection.get());
    }

    void core_dispatcher::registerHandlers()
    {
        registerSessionHandlers();
        registerSettingsHandlers();
        registerThemeHandlers();
        registerPeopleHandlers();

        registerDlgStateHandlers();

        registerPictureHandlers();
        registerChatInfoHandlers();
        registerMessageHandlers();
    }

    void core_dispatcher::startTypingTimer()
    {
        if (!typingTimer_->isActive())
            typingTimer_->start();
    }

    void core_dispatcher::expireTyping()
    {
        const int64_t now = clock_();
        auto& list = Logic::getTypingList();
        for (auto it = list.begin(); it != list.end();)
        {
            if (now - it->time >= typingLifetime)
            {
                Q_EMIT typingStatus(*it, false);
                it = list.erase(it);
            }
            else
            {
                ++it;
            }
        }
        if (list.empty())
            typingTimer_->stop();
    }

    void core_dispatcher::resetSequenceForTests()
    {
        sequence() = 0;
    }

    void createDispatcher(core_dispatcher::Seams _seams)
    {
        auto created = std::make_unique<core_dispatcher>(std::move(_seams));
        auto previous = std::move(instanceSlot());
        instanceSlot() = std::move(created);
        // the storage listens to the dispatcher it lives in
        instanceSlot()->getInfoStorage()->init();
        previous.reset();
    }

    core_dispatcher* getDispatcher()
    {
        return instanceSlot().get();
    }

    void destroyDispatcher()
    {
        auto instance = std::move(instanceSlot());
        instance.reset();
    }
} // namespace Ui

#include "core_dispatcher.moc"
