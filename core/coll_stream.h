#pragma once

#include "icollection.h"
#include "ref_counted.h"
#include "tools/binary_stream.h"

namespace core
{
    class coll_stream : public ref_counted<istream>
    {
    public:
        coll_stream() = default;
        coll_stream(const coll_stream&) = delete;
        coll_stream& operator=(const coll_stream&) = delete;

        const uint8_t* read(uint64_t _size) override;
        void write(const uint8_t* _data, uint64_t _size) override;
        void write(std::istream& _source) override;
        bool empty() const override;
        uint64_t size() const override;
        void reset() override;

    protected:
        ~coll_stream() override;

    private:
        tools::binary_stream stream_;
    };
} // namespace core
