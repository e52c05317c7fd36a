#include <cmath>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/text_predicates.h"

namespace Ui::TextRendering
{
    namespace links_detail
    {
        using Kind = TextWord::WordKind;

        bool styleUnderlines(LinkUnderlineMode _style)
        {
            if (_style == LinkUnderlineMode::Underlined)
                return true;
            if (_style != LinkUnderlineMode::ByTheme)
                return false;
            const auto theme = Styling::getThemesContainer().getCurrentTheme();
            return theme && theme->isUnderline();
        }
    } // namespace links_detail

    bool linkUnderline(const TextWord& _word, LinkUnderlineMode _style)
    {
        using Kind = TextWord::WordKind;
        const bool live = _word.linksVisible == LinkDetection::LINKS_ON;
        const bool linkWithTarget = _word.type != Kind::Hashtag && !_word.link.isEmpty();
        const bool linkKind = _word.type == Kind::Link || _word.type == Kind::Mention || _word.type == Kind::Nick;
        if (live && (linkKind || _word.type == Kind::Command || linkWithTarget) && links_detail::styleUnderlines(_style))
            return true;
        if (_word.type == Kind::Command)
            return false;
        if (live && (linkKind || linkWithTarget))
            return links_detail::styleUnderlines(_word.linksStyle);
        return _word.font.underline();
    }

    namespace links_detail
    {
        void applyLinksStyle(TextWord& _word, LinkUnderlineMode _style)
        {
            _word.linksStyle = _style;
            if (_word.type == Kind::Emoji && !_word.link.isEmpty())
                return;
            const bool underline = linkUnderline(_word, _style);
            if (underline != _word.font.underline())
                _word.font.setUnderline(underline);
            for (auto& s : _word.subwords)
                s.setUnderline(underline);
        }

        // The word's visible text without its trailing space; only words showing their own source.
        Data::FStringView ownTextView(const TextWord& _word)
        {
            return _word.viewWithoutSpace();
        }
    } // namespace links_detail

    using namespace links_detail;

    void TextDrawingBlock::setLinksStyle(LinkUnderlineMode _style)
    {
        for (auto* list : {&words_, &fullWords_})
        {
            for (auto& w : *list)
                applyLinksStyle(w, _style);
        }
        for (auto& line : lines_)
        {
            for (auto& w : line)
                applyLinksStyle(w, _style);
        }
    }

    std::vector<QRect> TextDrawingBlock::getLinkRects() const
    {
        auto rects = linkRects_;
        if (align_ == 0 || rects.empty())
            return rects;
        for (size_t i = 0; i < lines_.size(); ++i)
        {
            const int shift = lineShift(i);
            if (shift == 0)
                continue;
            const int top = int(i) * lineHeight_;
            const int bottom = top + lineHeight_;
            for (auto& r : rects)
            {
                const int cy = r.center().y();
                if (top < cy && cy < bottom)
                    r.translate(shift, 0);
            }
        }
        return rects;
    }

    bool TextDrawingBlock::isOverLink(const QPoint& _point) const
    {
        const auto rects = getLinkRects();
        return std::any_of(rects.begin(), rects.end(), [&_point](const QRect& _r) { return _r.contains(_point); });
    }

    LinkHit TextDrawingBlock::getLink(const QPoint& _point) const
    {
        const auto rects = getLinkRects();
        const auto found = std::find_if(rects.begin(), rects.end(), [&_point](const QRect& _r) { return _r.contains(_point); });
        if (found == rects.end())
            return {};
        const int index = int(found - rects.begin());
        const auto entry = links_.find(index);
        if (entry == links_.end())
            return {};
        const QString& target = entry->second.target;
        if (!Utils::isMentionLink(target))
            return {target, entry->second.text, *found};

        // only the pieces of the one mention under the point: a piece that ends its line cut goes on in the next
        const auto continuesInNext = [this, &rects](int _index)
        {
            size_t line = 0;
            size_t word = 0;
            int advance = 0;
            return _index >= 0 && size_t(_index) < rects.size() && wordIndexAt(rects[size_t(_index)].center(), line, word, advance) &&
                   lines_[line][word].isLeadingPiece;
        };
        const auto samePiece = [this, &target](int _index)
        {
            const auto it = links_.find(_index);
            return it != links_.end() && it->second.target == target;
        };
        int first = index;
        while (samePiece(first - 1) && continuesInNext(first - 1))
            --first;
        int last = index;
        while (continuesInNext(last) && samePiece(last + 1))
            ++last;
        QString text;
        for (int i = first; i <= last; ++i)
            text += links_.at(i).text;
        text.replace(u'\n', u' ');
        return {target, text, *found};
    }

    std::function<void()> TextDrawingBlock::clicked(const QPoint& _point, const std::function<void(const QString&)>& _onHashtag) const
    {
        const auto word = getWordAt(_point, false);
        if (!word)
            return {};
        return word->word.clicked(_onHashtag);
    }

    void TextDrawingBlock::applyLinks(const std::map<QString, QString>& _phraseToLink)
    {
        if (_phraseToLink.empty())
            return;
        for (const auto& [phrase, target] : _phraseToLink)
        {
            if (phrase.isEmpty())
                continue;
            QString normalized = phrase;
            normalized.replace(u'\n', u' ');
            QString acc;
            std::vector<size_t> matched;
            for (size_t i = 0; i < words_.size(); ++i)
            {
                auto& word = words_[i];
                QString t = word.getText(TextWord::TextMode::Visible);
                bool chopped = false;
                if (t.size() >= 2 && (t.endsWith(u',') || t.endsWith(u'.')))
                {
                    t.chop(1);
                    chopped = true;
                }
                const bool match = acc.isEmpty() ? normalized.startsWith(t) : normalized.contains(t);
                if (match)
                {
                    acc += t;
                    matched.push_back(i);
                    if (chopped && normalized.size() > acc.size() &&
                        (normalized.at(acc.size()) == u'.' || normalized.at(acc.size()) == u','))
                        acc += normalized.at(acc.size());
                }
                else
                {
                    acc.clear();
                    matched.clear();
                }
                if (!acc.isEmpty() && acc == normalized)
                {
                    for (const size_t m : matched)
                    {
                        auto& linked = words_[m];
                        linked.setLink(target);
                        if (linked.type == Kind::Emoji)
                            linked.sourceLink = target;
                    }
                    acc.clear();
                    matched.clear();
                }
                else if (match && word.space == TextWord::Space::SpaceAfter)
                {
                    acc += u' ';
                }
            }
        }
        getHeight(int(std::ceil(desiredWidth_)), lineSpacing_, MeasureMode::Again, false);
    }

    void TextDrawingBlock::applyLinksFont(const QFont& _font)
    {
        for (auto& word : words_)
        {
            if (word.isLink())
                word.setFont(_font);
        }
        calcDesired();
        getHeight(int(std::ceil(desiredWidth_)), lineSpacing_, MeasureMode::Again, false);
    }

    void TextDrawingBlock::applyMentions(const Data::MentionMap& _mentions)
    {
        // cut every placeholder out of the words that hold it with other text
        for (const auto& mention : _mentions)
        {
            const QString placeholder = QStringLiteral("@[") + mention.first + u']';
            size_t i = 0;
            while (i < words_.size())
            {
                const TextWord w = words_[i];
                if (!w.substitution.isEmpty() || w.type == Kind::Emoji)
                {
                    ++i;
                    continue;
                }
                const auto visible = ownTextView(w);
                const int at = visible.string().indexOf(placeholder);
                if (at < 0 || visible.size() == placeholder.size())
                {
                    ++i;
                    continue;
                }
                // the last piece runs to the end of the full view, trailing space included
                std::vector<std::pair<Data::FStringView, TextWord::Space>> parts;
                const int end = at + placeholder.size();
                if (at > 0)
                    parts.emplace_back(w.view.left(at), TextWord::Space::None);
                if (end < visible.size())
                {
                    parts.emplace_back(w.view.mid(at, placeholder.size()), TextWord::Space::None);
                    parts.emplace_back(w.view.mid(end), w.space);
                }
                else
                {
                    parts.emplace_back(w.view.mid(at), w.space);
                }
                std::vector<TextWord> pieces;
                for (const auto& [view, space] : parts)
                {
                    TextWord piece(view, space, w.type, w.linksVisible, w.emojiSizeType);
                    piece.applyStyleFrom(w);
                    if (piece.type != Kind::Link || !splitLinkWord(piece, pieces))
                        pieces.push_back(std::move(piece));
                }
                words_.erase(words_.begin() + std::ptrdiff_t(i));
                words_.insert(words_.begin() + std::ptrdiff_t(i), pieces.begin(), pieces.end());
                // go on at the first inserted word: a later occurrence in the rest is cut as well
            }
        }

        // show the names
        for (const auto& mention : _mentions)
        {
            const Data::FString name(mention.second);
            std::vector<TextWord> nameWords;
            cutWords(Data::FStringView(name), LinkDetection::LINKS_OFF, nameWords, Kind::Mention);
            // a name's spaces go with the words before them, so "Ann Lee" is two words
            std::vector<TextWord> folded;
            for (auto& n : nameWords)
            {
                if (!folded.empty() && n.type != Kind::Emoji && n.getText() == u" " && folded.back().space == TextWord::Space::None)
                {
                    folded.back().space = TextWord::Space::SpaceAfter;
                    continue;
                }
                n.setSubstitution(n.viewWithoutSpace());
                n.view = Data::FStringView();
                folded.push_back(std::move(n));
            }
            nameWords = std::move(folded);
            if (nameWords.size() == 1 && nameWords.front().type != Kind::Emoji)
            {
                for (auto& w : words_)
                    w.applyMention(mention);
                continue;
            }
            const QString placeholder = QStringLiteral("@[") + mention.first + u']';
            for (auto& w : words_)
            {
                if (w.viewWithoutSpace().string() != placeholder)
                    continue;
                w.substitution = Data::FString();
                w.type = Kind::Mention;
                w.linksVisible = LinkDetection::LINKS_ON;
                w.setSubwords(std::vector<TextWord>(nameWords));
                if (w.space == TextWord::Space::SpaceAfter && !w.subwords.empty())
                    w.subwords.back().space = TextWord::Space::SpaceAfter;
                for (auto& s : w.subwords)
                {
                    s.applyStyleFrom(w);
                    s.styles = w.styles;
                    // the pieces of a name are drawn as the mention they make up
                    if (s.type != Kind::Emoji)
                        s.linksVisible = LinkDetection::LINKS_ON;
                }
            }
        }
        calcDesired();
    }

    void TextDrawingBlock::applyMentionsForView(const Data::MentionMap& _mentions)
    {
        applyMentions(_mentions);
    }

    // block lists

    void applyLinksFontToBlocks(const BlocksVector& _blocks, const QFont& _font)
    {
        for (const auto& b : _blocks)
            b->applyLinksFont(_font);
    }

    LinkHit getBlocksLink(const BlocksVector& _blocks, const QPoint& _point, int _blockInterval)
    {
        int y = _point.y();
        for (const auto& b : _blocks)
        {
            auto hit = b->getLink(QPoint(_point.x(), y));
            if (!hit.target.isEmpty())
            {
                hit.rect.translate(0, _point.y() - y);
                return hit;
            }
            y -= _blockInterval + b->cachedHeight();
        }
        return {};
    }

    void blocksClicked(const BlocksVector& _blocks, const QPoint& _point, const std::function<void(const QString&)>& _onHashtag,
                       int _blockInterval)
    {
        std::vector<std::function<void()>> actions;
        int y = _point.y();
        for (const auto& b : _blocks)
        {
            if (auto action = b->clicked(QPoint(_point.x(), y), _onHashtag))
                actions.push_back(std::move(action));
            y -= b->cachedHeight() + _blockInterval;
        }
        for (const auto& action : actions)
            action();
    }
} // namespace Ui::TextRendering
