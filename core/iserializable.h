#pragma once

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;

    // A record with a GUI form; some records are also filled from the service's JSON.
    class iserializable
    {
    public:
        virtual ~iserializable() = default;

        virtual void serialize(coll_helper& _coll) const = 0;
        // False when the collection does not hold an acceptable record.
        virtual bool unserialize(const coll_helper& _coll) = 0;
        // Records without a JSON form keep this one, which reads nothing.
        virtual void unserialize(const rapidjson::Value& _node) { (void)_node; }

    protected:
        iserializable() = default;
        iserializable(const iserializable&) = default;
        iserializable& operator=(const iserializable&) = default;
    };
} // namespace core
