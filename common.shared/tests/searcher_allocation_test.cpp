#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include <QString>
#include <QStringList>

#include "common.shared/message_processing/link_finder.h"

// Replaces malloc in this program: every heap allocation of a thread is counted, C++ or not.
#include "tests/support/allocation_counter.h"

using namespace common::tools;

namespace
{
    template <typename Searcher, typename Char> size_t allocations_of_full_scan(Searcher& _searcher, const std::basic_string<Char>& _text)
    {
        const Char* first = _text.data();
        const Char* last = first + _text.size();
        _searcher.reset();
        (void)_searcher.find(first, last); // builds the thread's searcher

        const size_t before = testing_support::thread_allocations();
        _searcher.reset();
        size_t found = 0;
        for (auto r = _searcher.find(first, last); r.second != _searcher.end(); r = _searcher.find(r.first, last))
            ++found;
        EXPECT_GT(found, 0u);
        return testing_support::thread_allocations() - before;
    }
} // namespace

TEST(SearcherAllocations, FindNeverAllocates)
{
    const size_t probe = testing_support::thread_allocations();
    auto block = std::make_unique<std::vector<int>>(64, 1);
    const QString filled(100, QLatin1Char('x'));
    ASSERT_EQ(block->size(), 64u);
    ASSERT_EQ(testing_support::thread_allocations() - probe, 3u); // new as well as Qt's own allocations are seen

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

    const size_t before = testing_support::thread_allocations();
    for (const char16_t* p = first; p != last;)
    {
        link_range range;
        uint16_t kind = 0;
        p = find_next_link(p, last, range, kind, true, false);
        EXPECT_EQ(range.length, 0);
    }
    EXPECT_EQ(testing_support::thread_allocations() - before, 0u);
}

namespace
{
    struct scan_result
    {
        size_t links = 0;
        size_t allocations = 0;
    };

    // Finds every link of _text as the tokenizer does and counts the allocations made meanwhile.
    scan_result scan(const QString& _text, bool _dot_comma)
    {
        const auto* p = reinterpret_cast<const char16_t*>(_text.utf16());
        const auto* last = p + _text.size();
        scan_result result;
        const size_t before = testing_support::thread_allocations();
        while (p != last)
        {
            link_range range;
            uint16_t kind = 0;
            p = find_next_link(p, last, range, kind, true, _dot_comma);
            result.links += range.length > 0;
        }
        result.allocations = testing_support::thread_allocations() - before;
        return result;
    }

    // Chat text with links of every path through the finder: allowed and refused schemes, an
    // application scheme left to the expression, bare hosts, user@host, IPv4 with port,
    // internationalised hosts, a lone surrogate (not valid UTF-16), long words.
    QString mixed_chat_text()
    {
        const QStringList lines = {
            QStringLiteral("Check https://example.com/articles/2024/release-notes?utm_source=chat#changes please"),
            QStringLiteral("see (https://en.example.org/wiki/Link_(disambiguation)) for details."),
            QStringLiteral("mail alice.smith@example.org, or ftp://files.example.net/pub (refused) and ssh://host.example.io"),
            QStringLiteral("build log at 10.0.12.7:8080/jobs/1532/console, mirror 192.168.0.1/index.html."),
            QStringLiteral("open quillo://chat/12345, quillo://) or vux://blocked, and www.example.net/docs"),
            QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442, \u0441\u043C\u043E\u0442\u0440\u0438 "
                           "\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444 \u0438 xn--80ak6aa92e.com/a%20b"),
            QStringLiteral("user:secret@git.example.com:2222/repo.git notes.txt main.cpp example.co.uk."),
            QStringLiteral("broken a\xD800") + QLatin1String("b.example.com and ") +
                QStringLiteral("\U0001F600 emoji.example.com/\U0001F600"),
        };
        QString text = lines.join(QLatin1Char('\n'));
        // A long link whose match needs more than the first part of the JIT stack, and a word too long to examine.
        text += QStringLiteral(" example.com/") + QString(3000, QLatin1Char('a'));
        text += QLatin1Char(' ') + QStringLiteral("https://example.com/") + QString(4100, QLatin1Char('a')) + QLatin1Char('\n');
        return text.repeated(50);
    }
} // namespace

// After a thread's first call has built its searchers and expressions, finding links allocates nothing.
TEST(SearcherAllocations, LinkFindingAllocatesNothingAfterWarmUp)
{
    const QString text = mixed_chat_text();
    const auto check_thread = [&text]
    {
        for (bool dot_comma : {false, true})
        {
            const QString warm_up = QStringLiteral("see example.com, https://a.org ftp://b.org quillo://)");
            EXPECT_GT(scan(warm_up, dot_comma).links, 0u);

            const scan_result result = scan(text, dot_comma);
            EXPECT_GE(result.links, 50u * 13u) << "dot_comma " << dot_comma;
            EXPECT_EQ(result.allocations, 0u) << "dot_comma " << dot_comma;
        }
    };
    check_thread();
    // Another thread builds its own searchers and expressions on first use.
    std::thread other(check_thread);
    other.join();
}
