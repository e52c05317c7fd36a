#include <algorithm>

#include "common.shared/message_processing/message_tokenizer.h"
#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/utils/text_predicates.h"

namespace
{
    using Ui::TextRendering::LinkDetection;
    using Ui::TextRendering::TextWord;
    using Kind = TextWord::WordKind;
    using Space = TextWord::Space;
    using Ui::TextRendering::EmojiSizing;
    using ftype = core::data::format_type;

    constexpr char16_t kBrailleBlank = 0x2800;

    bool coveredByOnePre(const Data::FStringView& _run)
    {
        for (const auto& r : _run.getFormatting())
        {
            if (r.type == ftype::pre && r.range.offset == 0 && r.range.length == _run.size())
                return true;
        }
        return false;
    }

    void appendPiece(std::vector<TextWord>& _words, const Data::FStringView& _view, Space _space, Kind _kind, LinkDetection _links)
    {
        _words.emplace_back(_view, _space, _kind, _links, EmojiSizing::EMOJI_NORMAL);
    }
} // namespace

namespace Ui::TextRendering
{
    std::vector<core::data::range> TextDrawingBlock::collectLinkRanges(const Data::FStringView& _view, TextWord::WordKind _wordType)
    {
        std::vector<core::data::range> ranges;
        const auto formatting = _view.getFormattingUnsorted();
        for (const auto& r : formatting)
        {
            if (r.type == ftype::link)
                ranges.push_back({r.range.offset, r.range.length, 1});
        }
        if (_wordType != Kind::Mention)
        {
            const QString text = _view.toString();
            for (common::tools::message_tokenizer tokens(text, formatting); tokens.has_token(); tokens.next())
            {
                const auto& token = tokens.current();
                if (token.type != common::tools::token_type::url)
                    continue;
                const auto& url = std::get<common::tools::message_token::link>(token.data).text;
                const int start = token.position;
                const int end = start + url.size();
                // "@[" id "]": a mention marker, not a link
                if (start >= 2 && end < text.size() && QStringView(text).mid(start - 2, 2) == u"@[" && text.at(end) == u']')
                    continue;
                ranges.push_back({start, int(url.size()), 1});
            }
        }
        std::stable_sort(ranges.begin(), ranges.end(), [](const auto& _a, const auto& _b) { return _a.offset < _b.offset; });
        return ranges;
    }

    bool TextDrawingBlock::isPunctuationBreak(QStringView _text, qsizetype _i, qsizetype _runStart)
    {
        const QChar c = _text.at(_i);
        if (!c.isPunct())
            return false;
        const bool prevPunct = _i > 0 && _text.at(_i - 1).isPunct();
        if (!prevPunct && (c == u'#' || c == u'@' || c == u'/'))
            return false;
        if (_i > _runStart)
        {
            const QChar first = _text.at(_runStart);
            if ((first.isLetter() || first == u'#') && (c == u'_' || c == u'-'))
                return false;
            if (first == u'@' && c != u',')
                return false;
        }
        return true;
    }

    void TextDrawingBlock::cutWords(Data::FStringView _view, LinkDetection _linksVisibility, std::vector<TextWord>& _words,
                                    TextWord::WordKind _wordType) const
    {
        const QString text = _view.toString();
        const auto spaces = size_t(text.count(u' '));
        if (_words.capacity() < spaces)
            _words.reserve(spaces);

        const auto links =
            _linksVisibility == LinkDetection::LINKS_ON ? collectLinkRanges(_view, _wordType) : std::vector<core::data::range>();
        size_t cursor = 0;
        const qsizetype length = text.size();
        qsizetype runStart = 0;
        const auto finishRun = [&](qsizetype _end)
        {
            if (_end > runStart)
                appendRunWords(_view.mid(int(runStart), int(_end - runStart)), _linksVisibility, _words, _wordType);
        };
        const auto single = [&](qsizetype _at) { appendPiece(_words, _view.mid(int(_at), 1), Space::None, _wordType, _linksVisibility); };

        for (qsizetype i = 0; i < length;)
        {
            // a range that starts where the scan has already passed (inside a link, an emoji or a
            // stepped-over space) is skipped, so the links after it are still found
            while (cursor < links.size() && links[cursor].offset < i)
                ++cursor;
            if (cursor < links.size() && links[cursor].offset == i)
            {
                finishRun(i);
                const qsizetype end = std::min<qsizetype>(i + links[cursor].length, length);
                const bool spaceAfter = end < length && text.at(end).isSpace();
                qsizetype emojiEnd = i;
                const auto code = Emoji::getEmojiCodeAt(text, emojiEnd);
                if (!code.isNull() && emojiEnd == end)
                    _words.emplace_back(_view.mid(int(i), int(end - i)), code, Space::None, EmojiSizing::EMOJI_NORMAL);
                else
                    appendPiece(_words, _view.mid(int(i), int(end - i)), Space::None, Kind::Link, _linksVisibility);
                if (spaceAfter)
                    single(end);
                ++cursor;
                i = runStart = spaceAfter ? end + 1 : end;
                continue;
            }
            const QChar c = text.at(i);
            if (c == QChar(kBrailleBlank) || c.isSpace())
            {
                finishRun(i);
                single(i);
                i = runStart = i + 1;
                continue;
            }
            qsizetype p = i;
            const auto code = Emoji::getEmojiCodeAt(text, p);
            if (!code.isNull())
            {
                finishRun(i);
                _words.emplace_back(_view.mid(int(i), int(p - i)), code, Space::None, EmojiSizing::EMOJI_NORMAL);
                if (p < length && text.at(p).isSpace())
                {
                    single(p);
                    ++p;
                }
                i = runStart = p;
                continue;
            }
            if (isPunctuationBreak(text, i, runStart))
            {
                finishRun(i);
                single(i);
                i = runStart = i + 1;
                continue;
            }
            ++i;
        }
        finishRun(length);
    }

    void TextDrawingBlock::appendRunWords(const Data::FStringView& _run, LinkDetection _linksVisibility, std::vector<TextWord>& _words,
                                          TextWord::WordKind _wordType) const
    {
        const auto links = coveredByOnePre(_run) ? LinkDetection::LINKS_OFF : _linksVisibility;
        TextWord word(_run, Space::None, _wordType, links, EmojiSizing::EMOJI_ENLARGED);
        if (splitNick(word, _words, word.view) || splitHashtag(word, _words, word.view))
            return;
        if (word.type == Kind::Link && splitLinkWord(word, _words))
            return;
        if (word.type == Kind::Command)
        {
            splitCommand(word, _words);
            return;
        }
        _words.push_back(std::move(word));
    }

    bool TextDrawingBlock::splitNick(const TextWord& _word, std::vector<TextWord>& _words, const Data::FStringView& _text) const
    {
        const auto text = _text.string();
        qsizetype at = -1;
        for (qsizetype from = 0; (at = text.indexOf(u'@', from)) >= 0; from = at + 1)
        {
            if (at == 0 || text.at(at - 1).isSpace())
                break;
        }
        if (at < 0)
            return false;
        auto candidate = _text.mid(int(at));
        while (!candidate.isEmpty() && !Utils::isNick(candidate.string()))
            candidate.chop(1);
        if (candidate.isEmpty())
            return false;
        const auto rest = _text.mid(int(at) + candidate.size());
        if (rest.string().startsWith(u'@'))
            return false;

        const auto lv = _word.linksVisible;
        if (at > 0)
            appendPiece(_words, _text.left(int(at)), Space::None, Kind::Text, lv);
        appendPiece(_words, candidate, rest.isEmpty() ? _word.space : Space::None, lv == LinkDetection::LINKS_ON ? Kind::Link : Kind::Text,
                    lv);
        if (!rest.isEmpty() && !splitNick(_word, _words, rest))
            appendPiece(_words, rest, _word.space, Kind::Text, lv);
        return true;
    }

    qsizetype TextDrawingBlock::findHashtagStart(QStringView _text, int _hashtagMode)
    {
        const qsizetype size = _text.size();
        qsizetype from = 0;
        while (true)
        {
            qsizetype p = _text.indexOf(u'#', from);
            if (p < 0)
                return -1;
            QChar next = p + 1 < size ? _text.at(p + 1) : QChar();
            from = p + 1;
            if (p == 0)
            {
                if (next.isLetterOrNumber() || next == u'_')
                    return 0;
                if (next == u'@')
                {
                    const auto open = _text.indexOf(u"@[");
                    const auto close = open >= 0 ? _text.indexOf(u']', open) : -1;
                    if (open >= 0 && close >= 0 && Utils::isHashtag(_text.mid(open + 2, close - open - 2), _hashtagMode))
                        return open + 2;
                }
            }
            if (p + 2 >= size)
                return p;
            if (p == 0)
            {
                p = 1;
                next = _text.at(2);
            }
            const QChar prev = _text.at(p - 1);
            if (prev.isLetterOrNumber())
            {
                from = p + 1;
                continue;
            }
            if ((prev.isSpace() || prev.isPunct()) && !next.isPunct())
                return p;
            qsizetype q = p;
            while (q + 1 < size - 1 && _text.at(q + 1).isPunct())
                ++q;
            return q;
        }
    }

    bool TextDrawingBlock::splitHashtag(const TextWord& _word, std::vector<TextWord>& _words, const Data::FStringView& _text) const
    {
        const auto text = _text.string();
        const qsizetype h = findHashtagStart(text, hashtagMode_);
        if (h < 0)
            return false;
        const auto lv = _word.linksVisible;
        auto candidate = _text.mid(int(h));
        while (!candidate.isEmpty() && !Utils::isHashtag(candidate.string(), hashtagMode_))
            candidate.chop(1);
        if (candidate.isEmpty())
        {
            const auto after = _text.mid(int(h) + 1);
            if (after.size() > 1 && after.string().contains(u'#'))
            {
                // the text up to the "#" stays: it is shown as plain text before the later tag
                std::vector<TextWord> later;
                if (!splitHashtag(_word, later, after))
                    return false;
                appendPiece(_words, _text.left(int(h) + 1), Space::None, Kind::Text, lv);
                std::move(later.begin(), later.end(), std::back_inserter(_words));
                return true;
            }
            return false;
        }
        const auto rest = _text.mid(int(h) + candidate.size());
        const auto restText = rest.string();
        bool plain = false;
        if (restText.startsWith(u'#'))
        {
            plain = true;
            if ((restText.size() <= 1 || !restText.at(1).isPunct()) && !restText.contains(u"##"))
                return false;
        }
        const auto prefix = _text.left(int(h));
        if (!prefix.isEmpty())
            appendPiece(_words, prefix, Space::None, Kind::Text, lv);
        plain = plain || prefix.string().endsWith(u'_') || (_word.styles & int(ftype::pre));
        appendPiece(_words, candidate, rest.isEmpty() ? _word.space : Space::None, plain ? Kind::Text : Kind::Hashtag, lv);
        if (!plain)
            _words.back().setLink(candidate.toString().trimmed());
        if (!rest.isEmpty() && !splitHashtag(_word, _words, rest))
            appendPiece(_words, rest, _word.space, Kind::Text, lv);
        return true;
    }

    bool TextDrawingBlock::splitLinkWord(const TextWord& _word, std::vector<TextWord>& _words)
    {
        const auto view = _word.viewWithoutSpace();
        const auto at = view.string().indexOf(_word.sourceLink);
        if (at < 0 || _word.sourceLink.isEmpty())
            return false;
        const auto lv = _word.linksVisible;
        const int targetEnd = int(at) + _word.sourceLink.size();
        if (at > 0)
            appendPiece(_words, view.left(int(at)), Space::None, Kind::Text, lv);
        const bool last = targetEnd >= view.size();
        appendPiece(_words, view.mid(int(at), _word.sourceLink.size()), last ? _word.space : Space::None, Kind::Link, lv);
        _words.back().sourceLink = _word.sourceLink;
        if (!last)
            appendPiece(_words, view.mid(targetEnd), _word.space, Kind::Text, lv);
        return true;
    }

    void TextDrawingBlock::splitCommand(const TextWord& _word, std::vector<TextWord>& _words)
    {
        const int commandLength = _word.link.size();
        const auto visible = _word.getVisibleTextView();
        if (commandLength >= visible.size())
        {
            _words.push_back(_word);
            return;
        }
        const auto view = _word.viewWithoutSpace();
        appendPiece(_words, view.left(commandLength), Space::None, Kind::Command, _word.linksVisible);
        appendPiece(_words, view.mid(commandLength), _word.space, Kind::Text, _word.linksVisible);
    }
} // namespace Ui::TextRendering
