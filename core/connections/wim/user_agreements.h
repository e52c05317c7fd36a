#pragma once

#include <cstdint>
#include <vector>

#include <rapidjson/document.h>

namespace core
{
    class coll_helper;
}

namespace core::wim
{
    // The agreements the own account still has to accept.
    class user_agreements
    {
    public:
        enum class agreement_type : int32_t
        {
            gdpr_pp = 0,
        };

        // Appends the known kinds of the array; anything else is skipped.
        void unserialize(const rapidjson::Value& _node);
        // The array "userAgreement" of the kinds.
        void serialize(coll_helper& _coll) const;

        const std::vector<agreement_type>& kinds() const { return kinds_; }
        bool empty() const { return kinds_.empty(); }

        bool operator==(const user_agreements& _other) const { return kinds_ == _other.kinds_; }
        bool operator!=(const user_agreements& _other) const { return !(*this == _other); }

    private:
        std::vector<agreement_type> kinds_;
    };
} // namespace core::wim
