#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <QString>

#include "common.shared/message_processing/link_finder.h"

// Counts the allocations of the calling thread, so the searches can show they make none.
namespace
{
    thread_local size_t allocations = 0;

    void* counted_alloc(std::size_t _size)
    {
        ++allocations;
        if (void* p = std::malloc(_size ? _size : 1))
            return p;
        throw std::bad_alloc();
    }
} // namespace

void* operator new(std::size_t _size)
{
    return counted_alloc(_size);
}
void* operator new[](std::size_t _size)
{
    return counted_alloc(_size);
}
void* operator new(std::size_t _size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(_size ? _size : 1);
}
void* operator new[](std::size_t _size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(_size ? _size : 1);
}
void operator delete(void* _p) noexcept
{
    std::free(_p);
}
void operator delete[](void* _p) noexcept
{
    std::free(_p);
}
void operator delete(void* _p, std::size_t) noexcept
{
    std::free(_p);
}
void operator delete[](void* _p, std::size_t) noexcept
{
    std::free(_p);
}

using namespace common::tools;

namespace
{
    template <typename Searcher, typename Char> size_t allocations_of_full_scan(Searcher& _searcher, const std::basic_string<Char>& _text)
    {
        const Char* first = _text.data();
        const Char* last = first + _text.size();
        _searcher.reset();
        (void)_searcher.find(first, last); // builds the thread's searcher

        const size_t before = allocations;
        _searcher.reset();
        size_t found = 0;
        for (auto r = _searcher.find(first, last); r.second != _searcher.end(); r = _searcher.find(r.first, last))
            ++found;
        EXPECT_GT(found, 0u);
        return allocations - before;
    }
} // namespace

TEST(SearcherAllocations, FindNeverAllocates)
{
    const size_t probe = allocations;
    auto block = std::make_unique<std::vector<int>>(64, 1);
    ASSERT_EQ(block->size(), 64u);
    ASSERT_EQ(allocations - probe, 2u); // the counter sees this thread's allocations

    const std::u16string text = u"Visit HTTPS://example.com or http://example.co.uk, mail ftp://x.org; photo.jpg, clip.webm, "
                                u"\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444";
    const std::string bytes = "Visit HTTPS://example.com or http://example.co.uk, mail ftp://x.org; photo.jpg, clip.webm";

    EXPECT_EQ(allocations_of_full_scan(thread_scheme_searcher<char16_t>(), text), 0u);
    EXPECT_EQ(allocations_of_full_scan(thread_tld_searcher<char16_t>(), text), 0u);
    EXPECT_EQ(allocations_of_full_scan(thread_extension_searcher<char16_t>(), text), 0u);
    EXPECT_EQ(allocations_of_full_scan(thread_scheme_searcher<char>(), bytes), 0u);
    EXPECT_EQ(allocations_of_full_scan(thread_tld_searcher<char>(), bytes), 0u);
    EXPECT_EQ(allocations_of_full_scan(thread_extension_searcher<char>(), bytes), 0u);
}

TEST(SearcherAllocations, ProseCostsNoAllocation)
{
    // Words made of word units (after trimming) never reach the searchers or the expressions.
    const QString prose = QStringLiteral(
        "Hello there, how are you? Fine, thanks! \u041F\u0440\u0438\u0432\u0435\u0442, \u043A\u0430\u043A \u0434\u0435\u043B\u0430?");
    const auto* first = reinterpret_cast<const char16_t*>(prose.utf16());
    const auto* last = first + prose.size();

    const size_t before = allocations;
    for (const char16_t* p = first; p != last;)
    {
        link_range range;
        uint16_t kind = 0;
        p = find_next_link(p, last, range, kind, true, false);
        EXPECT_EQ(range.length, 0);
    }
    EXPECT_EQ(allocations - before, 0u);
}
