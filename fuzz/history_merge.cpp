// Arbitrary bytes as a script for one chat window: answers to its requests and to forgotten ones,
// events of new, changed, deleted and not yet sent messages, fetches, inits, bound changes and
// errors, fed to the window with the dispatcher recording its requests. After every step the view
// lock is back at 0 and nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>

#include "fuzz/gui_fuzz_world.h"
#include "gui/core_dispatcher.h"
#include "gui/main_window/history_control/history/History.h"
#include "platform/data_location.h"
#include "platform/registry_store.h"
#include "platform/runtime_dir.h"
#include "tests/gui_support/fake_core.h"

namespace
{
    const QString fuzzChat = QStringLiteral("fuzz@chat.agent");

    struct HistoryMergeWorld : gui_fuzz::World
    {
        HistoryMergeWorld() { connectCore(); }
    };

    class ByteReader
    {
    public:
        ByteReader(const uint8_t* _data, size_t _size) : data_(_data), size_(_size) {}
        bool done() const { return pos_ >= size_; }
        uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }

    private:
        const uint8_t* data_;
        size_t size_;
        size_t pos_ = 0;
    };

    Data::MessageBuddySptr makeFuzzRecord(ByteReader& _r)
    {
        auto m = std::make_shared<Data::MessageBuddy>();
        m->aimId = fuzzChat;
        const auto flags = _r.next();
        const int64_t id = _r.next() % 64;
        if (flags & 1)
        {
            // not yet sent
            const int n = _r.next() % 8;
            m->internalId = QStringLiteral("fz-%1").arg(n);
            m->pendingId = n;
            m->outgoing = true;
            m->setTime(2000 + n);
        }
        else
        {
            m->id = id;
            m->prev = (flags & 2) ? id - 1 - (_r.next() % 3) : -1;
            m->outgoing = flags & 4;
            if (flags & 8)
                m->internalId = QStringLiteral("fz-%1").arg(_r.next() % 8);
            m->setTime(int32_t(1000 + id));
        }
        m->setDeleted(flags & 16);
        if (flags & 32)
            m->updatePatchVersion = std::string(size_t(_r.next() % 4), '7');
        if (!(flags & 64))
            m->setText(QStringLiteral("t"));
        return m;
    }

    Data::MessageBuddies makeBatch(ByteReader& _r)
    {
        Data::MessageBuddies list;
        const int count = _r.next() % 12;
        for (int i = 0; i < count; ++i)
            list.push_back(makeFuzzRecord(_r));
        return list;
    }

    // A sequence number the window asked with, or another one.
    qlonglong pickSeq(ByteReader& _r, testing_support::fake_core* _core)
    {
        const auto choice = _r.next();
        if (choice % 4 == 0)
            return 0;
        const auto sent = _core->received();
        if (sent.empty() || choice % 4 == 3)
            return qlonglong(choice);
        return sent[sent.size() - 1 - (choice / 4) % sent.size()].seq;
    }

    Logic::MessageKey pickKey(ByteReader& _r)
    {
        const auto b = _r.next();
        if (b & 1)
        {
            const int n = (b >> 1) % 8;
            Logic::MessageKey key(-1, QStringLiteral("fz-%1").arg(n));
            key.time = 2000 + n;
            key.outgoing = true;
            return key;
        }
        return Logic::MessageKey(int64_t((b >> 1) % 64), QString());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static HistoryMergeWorld world;
    auto core = world.core;
    core->wait_posted();
    core->clear_received();
    hist::History window(Utils::ContactKey(fuzzChat, _size > 0 && _data[0] == 0xff));
    ByteReader r(_data, _size);
    using Opt = Ui::MessagesBuddiesOpt;
    using Dir = hist::FetchDirection;
    while (!r.done())
    {
        core->wait_posted();
        switch (r.next() % 14)
        {
        case 0:
        case 1:
        {
            const auto option = static_cast<Opt>(r.next() % 13);
            const bool havePending = r.next() & 1;
            const auto seq = pickSeq(r, core);
            window.messageBuddies(makeBatch(r), fuzzChat, option, havePending, seq, qlonglong(r.next() % 70) - 1);
            break;
        }
        case 2:
            window.fetchBuddies((r.next() & 1) ? Dir::toOlder : Dir::toNew);
            break;
        case 3:
        {
            const auto b = r.next();
            if (b % 3 == 0)
                window.initForLast();
            else
                window.initFor(int64_t(b % 64) - 1, static_cast<hist::scroll_mode_type>(b % 3));
            break;
        }
        case 4:
            if (r.next() & 1)
                window.setTopBound(pickKey(r), hist::History::CheckViewLock::Yes);
            else
                window.setBottomBound(pickKey(r), hist::History::CheckViewLock::No);
            break;
        case 5:
            window.messagesDeleted(fuzzChat, makeBatch(r));
            break;
        case 6:
            window.messagesDeletedUpTo(fuzzChat, int64_t(r.next() % 70) - 1);
            break;
        case 7:
            window.removePending(fuzzChat, pickKey(r));
            break;
        case 8:
        {
            QVector<qint64> ids;
            const int count = r.next() % 6;
            for (int i = 0; i < count; ++i)
                ids.push_back(r.next() % 70);
            if (r.next() & 1)
                window.messageIdsFromServer(ids, fuzzChat, 0);
            else
                window.messageIdsUpdated(ids, fuzzChat, 0);
            break;
        }
        case 9:
            window.messagesModified(fuzzChat, makeBatch(r));
            break;
        case 10:
        {
            const auto seq = pickSeq(r, core);
            const auto error = (r.next() & 1) ? Ui::MessagesNetworkError::Yes : Ui::MessagesNetworkError::No;
            if (r.next() & 1)
                window.messageContextError(fuzzChat, seq, r.next() % 64, error);
            else
                window.messageLoadAfterSearchError(fuzzChat, seq, r.next() % 64, 30, 30, error);
            break;
        }
        case 11:
        {
            const auto b = r.next();
            window.getInitBuddies(b & 1 ? std::optional<int64_t>(b % 70) : std::nullopt);
            break;
        }
        case 12:
            window.scheduledMessagesBuddies(fuzzChat, makeBatch(r), r.next() & 1);
            break;
        default:
            if (r.next() & 1)
                window.messagesClear(fuzzChat, 0);
            else
                window.messagesEmpty(fuzzChat, 0);
            break;
        }
        if (window.viewLockCount() != 0)
            std::abort();
        window.isViewUnlocked();
        window.hasMessagesBetween(r.next() % 64, r.next() % 64);
    }
    return 0;
}
