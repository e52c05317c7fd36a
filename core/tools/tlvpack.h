#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tlv.h"

namespace core::tools
{
    // The core's one serialisation format: a flat sequence of records, each a
    // little-endian 32-bit type, a 32-bit length and the value bytes, with no
    // header, count or checksum; it ends where its stream ends. Stored files
    // depend on every byte of it.
    class tlvpack
    {
    public:
        tlvpack() = default;
        tlvpack(const tlvpack&) = default;
        tlvpack(tlvpack&&) noexcept = default;
        tlvpack& operator=(const tlvpack&) = default;
        tlvpack& operator=(tlvpack&&) noexcept = default;
        virtual ~tlvpack();

        // Appends a copy of the record.
        void push_child(const tlv& _record);
        // Appends the record itself, which is then shared with the caller.
        void push_child(std::shared_ptr<tlv> _record);

        // The first record of that type; null when there is none.
        std::shared_ptr<tlv> get_item(uint32_t _type) const;

        // Iteration in the order the records were added; null at the end.
        // Adding records invalidates the iteration.
        std::shared_ptr<tlv> get_first() const;
        std::shared_ptr<tlv> get_next() const;

        size_t size() const { return records_.size(); }
        void reserve(size_t _count) { records_.reserve(_count); }

        // Appends the records to the stream; records with an empty value are left out.
        void serialize(binary_stream& _stream) const;
        // Appends the records read from the stream up to its end. False when a
        // record's length runs past the end; the records before it are kept.
        bool unserialize(binary_stream& _stream);

    private:
        static constexpr size_t no_cursor = size_t(-1);

        std::vector<std::shared_ptr<tlv>> records_;
        mutable size_t cursor_ = no_cursor;
    };
} // namespace core::tools
