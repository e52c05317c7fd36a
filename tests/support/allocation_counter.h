#pragma once

// Counts the heap allocations of each thread by standing in for malloc, calloc and realloc, each
// forwarding to glibc's own allocator, so C++ new, Qt containers and C libraries are all seen.
// (Aligned allocations are not counted.) Include this header in exactly one source file of a
// program: it replaces that program's malloc.

#include <cstddef>

extern "C"
{
    void* __libc_malloc(std::size_t _size) noexcept;
    void* __libc_calloc(std::size_t _count, std::size_t _size) noexcept;
    void* __libc_realloc(void* _p, std::size_t _size) noexcept;
}

namespace testing_support
{
    namespace
    {
        thread_local std::size_t allocation_count = 0;
    }

    // Allocations made so far by the calling thread.
    inline std::size_t thread_allocations()
    {
        return allocation_count;
    }
} // namespace testing_support

extern "C"
{
    void* malloc(std::size_t _size) noexcept
    {
        ++testing_support::allocation_count;
        return __libc_malloc(_size);
    }

    void* calloc(std::size_t _count, std::size_t _size) noexcept
    {
        ++testing_support::allocation_count;
        return __libc_calloc(_count, _size);
    }

    void* realloc(void* _p, std::size_t _size) noexcept
    {
        ++testing_support::allocation_count;
        return __libc_realloc(_p, _size);
    }
}
