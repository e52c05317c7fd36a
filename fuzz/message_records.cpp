// Arbitrary bytes as one collection from the core (JSON in the fake core's typed form): the
// message readers must read it without crashing, and every record they make can be written back.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/coll_helper.h"
#include "gui/types/messages_answer.h"
#include "tests/gui_support/collection_json.h"

// Qt 5.15's JSON parser loses the value of a key that repeats inside one object; that is Qt's.
// Its inner frames carry no frame pointers, so only the full unwinder reaches fromJson.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QJsonDocument::fromJson\n";
}
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace
{
    void writeAll(const Data::MessageBuddies& _messages)
    {
        for (const auto& message : _messages)
        {
            const core::coll_helper out(testing_support::collection_from_json({}), true);
            message->serialize(out.get());
            (void)message->toKey();
            (void)message->getSenderAimId();
            (void)message->getSummaryText();
            (void)message->isImage();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    const auto doc = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(_data), int(_size)));
    if (!doc.isObject())
        return 0;
    const core::coll_helper c(testing_support::collection_from_json(doc.object()), true);

    Data::MessageBuddies messages;
    Data::unserializeMessages(c.get_value_as_array("messages"), QStringLiteral("chat"), QStringLiteral("me"), -1, -1, messages);
    writeAll(messages);

    const auto answer = Data::unserializeMessagesAnswer(c, QStringLiteral("me"));
    writeAll(answer.messages);
    writeAll(answer.introMessages);
    writeAll(answer.modifications);
    const auto scheduled = Data::unserializeScheduledAnswer(c, QStringLiteral("me"));
    writeAll(scheduled.messages);

    const auto updates = Data::unserializeMessageUpdates(c);
    writeAll(updates.deleted);
    writeAll(updates.modified);
    (void)Data::unserializeMessageIds(c);

    // the collection itself read as one message, and its modification applied to a copy
    const auto one = Data::unserializeMessage(c, QStringLiteral("chat"), QStringLiteral("me"), -1, -1);
    writeAll({one});
    if (!messages.isEmpty())
    {
        auto copy = *messages.front();
        (void)copy.needUpdate(*one);
        copy.applyModification(*one);
    }
    return 0;
}
