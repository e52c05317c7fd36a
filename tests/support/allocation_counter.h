#pragma once

// Counts the heap allocations of each thread, so C++ new, Qt containers and C libraries are all
// seen. Include this header in exactly one source file of a program.
//
// A plain build stands in for malloc, calloc and realloc, each forwarding to glibc's own
// allocator; free stays glibc's, which takes both. (Aligned allocations are not counted.)
// Under AddressSanitizer or ThreadSanitizer the sanitizer owns the heap, and a malloc of our own
// would hand it blocks it never made: the sanitizer's allocation hook counts instead.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PALVEX_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PALVEX_SANITIZED_HEAP 1
#endif
#endif

#ifdef PALVEX_SANITIZED_HEAP
#include <sanitizer/allocator_interface.h>
#else
extern "C"
{
    void* __libc_malloc(std::size_t _size) noexcept;
    void* __libc_calloc(std::size_t _count, std::size_t _size) noexcept;
    void* __libc_realloc(void* _p, std::size_t _size) noexcept;
}
#endif

namespace testing_support
{
    namespace
    {
        thread_local std::size_t allocation_count = 0;

#ifdef PALVEX_SANITIZED_HEAP
        void count_allocation(const volatile void*, std::size_t)
        {
            ++allocation_count;
        }

        void ignore_release(const volatile void*) {}

        // Before main: every allocation a test makes is seen.
        [[maybe_unused]] const int hooks_installed = __sanitizer_install_malloc_and_free_hooks(count_allocation, ignore_release);
#endif
    } // namespace

    // Allocations made so far by the calling thread.
    inline std::size_t thread_allocations()
    {
        return allocation_count;
    }
} // namespace testing_support

#ifndef PALVEX_SANITIZED_HEAP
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
#endif
