#include <algorithm>

#include "gui/controls/textrendering/TextDrawingParagraph.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/utils/utils.h"

namespace Ui::TextRendering
{
    namespace blocks_builder_detail
    {
        using core::data::format_type;

        bool isCharacterFormat(format_type _type)
        {
            switch (_type)
            {
            case format_type::bold:
            case format_type::italic:
            case format_type::underline:
            case format_type::strikethrough:
            case format_type::inline_code:
            case format_type::link:
            case format_type::mention:
                return true;
            default:
                return false;
            }
        }

        // 0 regular, 1 quote, 2 pre, 3 ordered list, 4 unordered list
        int paragraphKindOf(format_type _type)
        {
            switch (_type)
            {
            case format_type::quote:
                return 1;
            case format_type::pre:
                return 2;
            case format_type::ordered_list:
                return 3;
            case format_type::unordered_list:
                return 4;
            default:
                return 0;
            }
        }

        constexpr int kPreKind = 2;
        constexpr int kQuoteKind = 1;

        void appendParagraph(BlocksVector& _result, BlocksVector _blocks, int _kind, bool _needsTopMargin, int _startIndex)
        {
            _result.push_back(
                std::make_unique<TextDrawingParagraph>(std::move(_blocks), ParagraphKind(_kind), _needsTopMargin, _startIndex));
        }
    } // namespace blocks_builder_detail

    std::vector<core::data::range_format> splitIntoParagraphRanges(const core::data::format& _formats, int _textLength)
    {
        using namespace blocks_builder_detail;
        std::vector<core::data::range_format> kept;
        for (const auto& r : _formats)
        {
            if (!isCharacterFormat(r.type))
                kept.push_back(r);
        }
        std::sort(kept.begin(), kept.end(), [](const auto& _a, const auto& _b) { return _a.range.offset < _b.range.offset; });

        // Ranges may overlap (a list inside a quote, equal ranges): the part an earlier range
        // already covers is cut from the later one, so no character is shown twice.
        std::vector<core::data::range_format> result;
        int cursor = 0;
        for (auto r : kept)
        {
            int offset = std::clamp(r.range.offset, 0, _textLength);
            int end = std::clamp(r.range.offset + std::max(0, r.range.length), 0, _textLength);
            offset = std::max(offset, cursor);
            if (end <= offset)
                continue;
            if (offset > cursor)
                result.emplace_back(format_type::none, core::data::range{cursor, offset - cursor, 1});
            r.range.offset = offset;
            r.range.length = end - offset;
            result.push_back(std::move(r));
            cursor = end;
        }
        if (_textLength - cursor > 0)
            result.emplace_back(format_type::none, core::data::range{cursor, _textLength - cursor, 1});
        return result;
    }

    BlocksVector splitIntoLineBlocks(const Data::FStringView& _view, int _hashtagMode, const Data::MentionMap* _mentions,
                                     LinkDetection _linksVisibility)
    {
        BlocksVector blocks;
        if (_view.isEmpty())
            return blocks;

        auto rest = _view;
        bool first = true;
        int i = rest.indexOf(QChar::LineFeed);
        while (i != -1 && !rest.isEmpty())
        {
            const auto line = rest.mid(0, i);
            if (!line.isEmpty())
                blocks.push_back(std::make_unique<TextDrawingBlock>(line, _hashtagMode, _linksVisibility, BlockKind::Text));
            if (!first)
                blocks.push_back(std::make_unique<NewLineBlock>(rest.mid(i, 1)));
            rest = rest.mid(i + 1);
            i = rest.indexOf(QChar::LineFeed);
            first = i != 0;
        }
        if (!rest.isEmpty())
            blocks.push_back(std::make_unique<TextDrawingBlock>(rest, _hashtagMode, _linksVisibility, BlockKind::Text));

        if (_mentions && !_mentions->empty())
        {
            for (const auto& b : blocks)
                b->applyMentionsForView(*_mentions);
        }
        return blocks;
    }

    BlocksVector buildBlocks(const Data::FString& _text, int _hashtagMode, const Data::MentionMap& _mentions,
                             LinkDetection _linksVisibility)
    {
        using namespace blocks_builder_detail;
        BlocksVector result;
        const auto ranges = splitIntoParagraphRanges(_text.formatting(), _text.size());
        const Data::FStringView whole(_text, 0, -1);

        bool followsParagraph = false;
        for (size_t n = 0; n < ranges.size(); ++n)
        {
            const auto& range = ranges[n];
            const bool first = n == 0;
            const int kind = paragraphKindOf(range.type);
            const bool needsTopMargin =
                (!first && kind != 0) || (followsParagraph && kind == 0) || (first && (kind == kPreKind || kind == kQuoteKind));
            const auto part = whole.mid(range.range.offset, range.range.length);

            if (kind == 0)
            {
                auto blocks = splitIntoLineBlocks(part, _hashtagMode, &_mentions, _linksVisibility);
                if (needsTopMargin && !blocks.empty() && blocks.front()->getType() == BlockKind::Text)
                    blocks.front()->setMargins(QMargins(0, Utils::scaleValue(6), 0, 0));
                for (auto& b : blocks)
                    result.push_back(std::move(b));
            }
            else
            {
                // no links are looked for in code
                const auto links = kind == kPreKind ? LinkDetection::LINKS_OFF : _linksVisibility;
                auto blocks = splitIntoLineBlocks(part, _hashtagMode, &_mentions, links);
                appendParagraph(result, std::move(blocks), kind, needsTopMargin, kind == kPreKind ? 1 : range.range.start_index);
            }
            followsParagraph = kind != 0;
        }
        return result;
    }
} // namespace Ui::TextRendering
