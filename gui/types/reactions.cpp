#include "gui/types/reactions.h"

#include <algorithm>

#include "core/coll_helper.h"

namespace Data
{
    namespace reactions_detail
    {
        QString reactionText(const core::coll_helper& _coll, std::string_view _key)
        {
            return QString::fromUtf8(_coll.get_value_as_string(_key));
        }

        template <class Read> void forEachElement(const core::coll_helper& _coll, std::string_view _key, Read&& _read)
        {
            const auto array = _coll.get_value_as_array(_key);
            if (!array)
                return;
            for (int32_t i = 0, size = array->size(); i < size; ++i)
            {
                const auto value = array->get_at(i);
                _read(core::coll_helper(value ? value->get_as_collection() : nullptr, false));
            }
        }

        int32_t arraySize(const core::coll_helper& _coll, std::string_view _key)
        {
            const auto array = _coll.get_value_as_array(_key);
            return array ? array->size() : 0;
        }
    } // namespace reactions_detail

    using namespace reactions_detail;

    void Reactions::unserialize(const core::coll_helper& _coll)
    {
        msgId = _coll.get_value_as_int64("msg_id");
        myReaction = reactionText(_coll, "my_reaction");
        reactions.reserve(size_t(arraySize(_coll, "reactions")));
        forEachElement(_coll, "reactions",
                       [this](const core::coll_helper& _e) {
                           reactions.push_back({reactionText(_e, "reaction"), _e.get_value_as_int64("count")});
                       });
    }

    bool Reactions::isEmpty() const
    {
        return std::all_of(reactions.begin(), reactions.end(), [](const Reaction& _r) { return _r.count == 0; });
    }

    void ReactionsPage::unserialize(const core::coll_helper& _coll)
    {
        exhausted = _coll.get_value_as_bool("exhausted");
        newest = reactionText(_coll, "newest");
        oldest = reactionText(_coll, "oldest");
        reactions.reserve(size_t(arraySize(_coll, "reactions")));
        forEachElement(_coll, "reactions",
                       [this](const core::coll_helper& _e) {
                           reactions.push_back({reactionText(_e, "user"), reactionText(_e, "reaction"), _e.get_value_as_int64("time")});
                       });
    }

    void MessageReactionsData::unserialize(const core::coll_helper& _coll)
    {
        if (_coll.is_value_exist("exist"))
            exist = _coll.get_value_as_bool("exist");
    }
} // namespace Data
