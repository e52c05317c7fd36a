#pragma once

#include <QJsonObject>
#include <QJsonValue>

namespace core
{
    class icollection;
}

namespace testing_support
{
    // Collections of the GUI/core boundary written as JSON, for scripts and recordings:
    // a number without a fraction is an int32; {"$i64": n}, {"$double": x}, {"$word": n} (type
    // tag 10) and {"$stream": "<base64>"} carry the other types; strings, booleans, arrays and
    // objects map directly.

    // A new collection (one reference for the caller) filled from the object.
    core::icollection* collection_from_json(const QJsonObject& _object);

    // Every value of the collection; streams are read without losing their bytes.
    QJsonObject collection_to_json(core::icollection* _collection);

    // A 64-bit value in the typed form ({"$i64": n}).
    inline QJsonObject i64(qint64 _value)
    {
        return QJsonObject{{"$i64", _value}};
    }
} // namespace testing_support
