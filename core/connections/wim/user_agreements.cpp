#include "user_agreements.h"

#include "../../coll_helper.h"
#include "../../tools/record_helpers.h"

namespace core::wim
{
    using namespace core::tools::records;

    void user_agreements::unserialize(const rapidjson::Value& _node)
    {
        if (!_node.IsArray())
            return;
        for (const auto& element : _node.GetArray())
        {
            if (element.IsString() && as_view(element) == "gdpr_pp")
                kinds_.push_back(agreement_type::gdpr_pp);
        }
    }

    void user_agreements::serialize(coll_helper& _coll) const
    {
        std::vector<int32_t> values;
        values.reserve(kinds_.size());
        for (const auto kind : kinds_)
            values.push_back(static_cast<int32_t>(kind));
        add_int_array(_coll, "userAgreement", values);
    }
} // namespace core::wim
