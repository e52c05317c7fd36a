#pragma once

namespace core::tools
{
    class tlvpack;

    // An object that saves itself as the records of a TLV pack.
    class iserializable_tlv
    {
    public:
        virtual ~iserializable_tlv() = default;

        // Appends the object's records; the object does not change.
        virtual void serialize(tlvpack& _pack) const = 0;
        // Fills the object from the pack; false when the pack does not hold a valid object.
        virtual bool unserialize(const tlvpack& _pack) = 0;
    };
} // namespace core::tools
