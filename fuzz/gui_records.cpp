// Arbitrary bytes as one collection from the core (JSON in the fake core's typed form): every
// chat-list record reader must read it without crashing, whatever the keys and their types.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/types/chat_info.h"
#include "gui/types/contact.h"
#include "gui/types/dlg_state.h"
#include "gui/types/lastseen.h"
#include "gui/types/poll.h"
#include "gui/types/reactions.h"
#include "gui/types/task.h"
#include "gui/types/thread.h"
#include "tests/gui_support/collection_json.h"

// Qt 5.15's JSON parser loses the value of a key that repeats inside one object; that is Qt's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QJsonDocument::fromJson\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const auto doc = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(_data), int(_size)));
    if (!doc.isObject())
        return 0;
    const core::coll_helper c(testing_support::collection_from_json(doc.object()), true);

    const auto state = Data::unserializeDlgState(c, QStringLiteral("me"));
    (void)state.getTypingText();
    (void)state.hasDraft();

    (void)Data::unserializeChatInfo(c);
    (void)Data::unserializeChatMembersPage(c);
    (void)Data::unserializeChatContacts(c);
    (void)Data::unserializeChatsHome(c);

    Data::ThreadUpdate update;
    update.unserialize(c);
    Data::ThreadInfo threadInfo;
    threadInfo.unserialize(c);
    if (const auto topic = Data::createParentTopic(Data::getParentTopicType(c.get())))
        topic->unserialize(c.get());

    Data::TaskData task;
    task.unserialize(c);
    (void)task.getTagsText();
    Data::TaskChange change;
    change.unserialize(c);
    // what was read can always be written again
    const core::coll_helper out(testing_support::collection_from_json({}), true);
    task.serialize(out.get());
    change.serialize(out.get());
    (void)Data::TaskChange(task, Data::TaskData());

    Data::PollData poll;
    poll.unserialize(c.get());
    if (poll.answersById.size() > poll.answers.size())
        std::abort();
    poll.serialize(out.get());

    Data::Reactions reactions;
    reactions.unserialize(c);
    (void)reactions.isEmpty();
    Data::ReactionsPage page;
    page.unserialize(c);
    Data::MessageReactionsData marker;
    marker.unserialize(c);

    Data::ContactList contacts;
    QString type;
    Data::unserializeContactList(c, contacts, type);
    (void)Data::unserializePresence(c);
    const Data::LastSeen lastSeen(c);
    (void)lastSeen.getStatusString();
    (void)lastSeen.getStatusString(true, true);
    return 0;
}
