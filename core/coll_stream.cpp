#include "coll_stream.h"

#include <istream>

namespace core
{
    coll_stream::~coll_stream() = default;

    const uint8_t* coll_stream::read(uint64_t _size)
    {
        return reinterpret_cast<const uint8_t*>(stream_.read_bytes(_size));
    }

    void coll_stream::write(const uint8_t* _data, uint64_t _size)
    {
        stream_.write(reinterpret_cast<const char*>(_data), _size);
    }

    void coll_stream::write(std::istream& _source)
    {
        auto buffer = _source.rdbuf();
        if (!buffer)
            return;
        char block[64 * 1024];
        std::streamsize got = 0;
        while ((got = buffer->sgetn(block, sizeof(block))) > 0)
            stream_.write(block, uint64_t(got));
    }

    bool coll_stream::empty() const
    {
        return stream_.available() == 0;
    }

    uint64_t coll_stream::size() const
    {
        return stream_.available();
    }

    void coll_stream::reset()
    {
        stream_.reset();
    }
} // namespace core
