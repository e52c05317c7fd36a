#pragma once

// What the storage writer program writes, known to the tests that check it.

#include <cstdint>
#include <string>

namespace storage_writer_contents
{
    // Bytes that differ from one number to the next in every position, so a record that is
    // cut, mixed or misplaced never matches.
    inline std::string record(char _tag, int64_t _seq, size_t _size)
    {
        std::string bytes(_size, '\0');
        uint64_t state = uint64_t(_seq) * 0x9E3779B97F4A7C15ull + uint64_t(uint8_t(_tag));
        for (size_t i = 0; i < _size; ++i)
        {
            state ^= state >> 29;
            state *= 0xBF58476D1CE4E5B9ull;
            state += 0x632BE59BD9A7C15Dull;
            bytes[i] = char(state >> 56);
        }
        return bytes;
    }

    // Small records, records of 1024 bytes and more, and records that cross blocks.
    inline size_t record_size(int64_t _seq)
    {
        switch (_seq % 7)
        {
        case 0:
        case 1:
        case 2:
            return size_t(10 + (_seq * 37) % 300);
        case 3:
        case 4:
            return size_t(1024 + (_seq * 131) % 2000);
        case 5:
            return size_t(4000 + (_seq * 53) % 5000);
        default:
            return size_t(1 + _seq % 16);
        }
    }

    inline std::string whole(char _tag, int64_t _seq)
    {
        return std::string(1, _tag) + ":" + std::to_string(_seq) + ":" + record(_tag, _seq, size_t((_seq * 104729) % 9000 + 1));
    }

    inline std::string contact(int64_t _seq)
    {
        return "contact" + std::to_string(_seq) + "@example.org";
    }

    constexpr const char* crash_master_key = "crash test master key";
} // namespace storage_writer_contents
