// Arbitrary bytes as a run of the chat list: batches of dialog states from the core (ids from a
// small set, counters, read marks, times, drafts, flags) and hides, under changing pin lists, fed
// to the chat list model through the dispatcher with Qt's model checker on the model and on a
// proxy without a filter. Each chat stays listed once, its row and its lookup agree, the proxy
// keeps the model's row count, and nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>

#include "common.shared/config/config.h"
#include "core/configuration/api_version.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/contact_list/RecentsModel.h"
#include "gui/my_info.h"
#include "fuzz/gui_fuzz_world.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "tests/gui_support/fake_core.h"

namespace
{
    const char* const chatIds[] = {"ann@x.org", "bob@x.org", "me@example.org", "team@chat.hollis", "news@chat.hollis", "~unknowns~"};
    constexpr size_t chatIdCount = sizeof(chatIds) / sizeof(chatIds[0]);

    // the model checker reports through qFatal: keep its words for the crash report
    void recentsMergeLog(QtMsgType _type, const QMessageLogContext&, const QString& _text)
    {
        if (_type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(_text));
    }

    struct RecentsMergeWorld : gui_fuzz::World
    {
        RecentsMergeWorld() : gui_fuzz::World(recentsMergeLog)
        {
            auto o = std::make_shared<config::external_configuration>();
            o->feature_overrides.emplace_back(config::features::pin_chats_enabled, true);
            o->value_overrides.emplace_back(config::values::server_api_version, config::typed_value(int64_t(121)));
            config::set_external_configuration(o, false);
            core::get_api_version_info().update();
            Ui::getMyInfo()->setAimId(QStringLiteral("me@example.org"));
            connectCore();
            deliver();
        }

        void deliver()
        {
            core->wait_posted();
            QCoreApplication::sendPostedEvents();
        }
    };

    RecentsMergeWorld& world()
    {
        static auto* w = new RecentsMergeWorld();
        return *w;
    }

    // Reads the input a byte at a time; zeros once it runs out.
    struct ByteReader
    {
        const uint8_t* data;
        size_t size;
        size_t pos = 0;

        bool more() const { return pos < size; }
        uint8_t next() { return pos < size ? data[pos++] : 0; }
        QString chatId() { return QString::fromLatin1(chatIds[next() % chatIdCount]); }
    };

    QJsonObject i64(qint64 _value)
    {
        return QJsonObject{{"$i64", QString::number(_value)}};
    }

    QJsonObject dlgStateFrom(ByteReader& _in)
    {
        const QString id = _in.chatId();
        const uint8_t flags = _in.next();
        const qint64 lastMsgId = _in.next() % 8;
        const int time = 1000 + _in.next() * 10;
        QJsonObject state{{"contact", id},
                          {"last_msg_id", i64(lastMsgId)},
                          {"unreads", i64(_in.next() % 4 == 3 ? 1000 + _in.next() : _in.next() % 4)},
                          {"yours_last_read", i64(_in.next() % 8)},
                          {"theirs_last_read", i64(_in.next() % 8)},
                          {"theirs_last_delivered", i64(_in.next() % 8)},
                          {"unread_mention_count", _in.next() % 3},
                          {"attention", bool(flags & 1)},
                          {"suspicious", bool(flags & 2)},
                          {"stranger", bool(flags & 4)},
                          {"visible", !(flags & 8)},
                          {"serialize_message", true}};
        if (lastMsgId > 0)
        {
            QJsonObject message{{"id", i64(lastMsgId)}, {"time", time}, {"server_time", time}, {"outgoing", bool(flags & 16)}};
            if (flags & 32)
                message.insert("text", QStringLiteral("text of %1").arg(id));
            state.insert("message", message);
        }
        if (flags & 64)
        {
            const int draftTime = 1000 + _in.next() * 10;
            state.insert("draft", QJsonObject{{"synced", true},
                                              {"server_timestamp", draftTime},
                                              {"local_timestamp", i64(draftTime)},
                                              {"message", QJsonObject{{"text", QStringLiteral("draft")}}}});
        }
        if (flags & 128)
            state.insert("no_recents_update", true);
        return state;
    }

    QStringList pinsFrom(uint8_t _mask)
    {
        QStringList pins;
        for (size_t i = 0; i < chatIdCount; ++i)
        {
            if (_mask & (1u << i))
                pins.push_back(QString::fromLatin1(chatIds[(i + _mask / 64) % chatIdCount]));
        }
        pins.removeDuplicates();
        return pins;
    }

    void checkConsistent(const Logic::RecentsModel& _model, const QSortFilterProxyModel& _proxy)
    {
        if (_proxy.rowCount() != _model.rowCount() || _model.rowCount() != _model.dialogsCount())
            std::abort();
        QSet<QString> seen;
        for (int r = 0; r < _model.rowCount(); ++r)
        {
            const QString id = _model.data(_model.index(r), Qt::UserRole + 1).toString();
            if (id.isEmpty() || seen.contains(id))
                std::abort();
            seen.insert(id);
            if (_model.contactIndex(id).row() != r || !_model.contains(id))
                std::abort();
            if (_proxy.index(r, 0).data(Qt::UserRole + 1).toString() != id)
                std::abort();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto& w = world();
    Logic::RecentsModel::setPinsSeam({});
    auto model = std::make_unique<Logic::RecentsModel>();
    {
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(model.get());
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);

        ByteReader in{_data, _size};
        int steps = 0;
        while (in.more() && steps++ < 64)
        {
            switch (in.next() % 4)
            {
            case 0:
            case 1:
            {
                QJsonArray states;
                const int count = 1 + in.next() % 6;
                for (int i = 0; i < count; ++i)
                    states.push_back(dlgStateFrom(in));
                w.core->post("dlg_states", 0, QJsonObject{{"my_aimid", "me@example.org"}, {"dlg_states", states}});
                break;
            }
            case 2:
                w.core->post("active_dialogs_hide", 0, QJsonObject{{"contact", in.chatId()}, {"close_page", bool(in.next() & 1)}});
                break;
            default:
                Logic::RecentsModel::setPinsSeam(pinsFrom(in.next()));
                model->refresh();
                break;
            }
            w.deliver();
            checkConsistent(*model, proxy);
        }
    }
    model.reset();
    Logic::RecentsModel::setPinsSeam({});
    w.core->clear_received();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
