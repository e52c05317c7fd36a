#include "gui/controls/textrendering/TextWord.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/styles/ThemesContainer.h"
#include "gui/utils/InterConnector.h"
#include "gui/utils/UrlUtils.h"
#include "gui/utils/text_predicates.h"
#include "gui/utils/utils.h"

namespace
{
    using Ui::TextRendering::TextWord;
    using WordKind = TextWord::WordKind;
    using ftype = core::data::format_type;

    constexpr int kLinkBit = int(ftype::link);
    constexpr int kMaxCommandLength = 32;

    bool isAsciiLetter(QChar _c)
    {
        const auto l = _c.toLatin1();
        return (l >= 'A' && l <= 'Z') || (l >= 'a' && l <= 'z');
    }

    bool isAsciiDigit(QChar _c)
    {
        const auto l = _c.toLatin1();
        return l >= '0' && l <= '9';
    }

    bool isAsciiPunct(QChar _c)
    {
        const auto l = uchar(_c.toLatin1());
        return l != 0 && l < 128 && std::ispunct(l);
    }

    void addCutPosition(std::vector<int>& _cuts, int _pos, int _viewLength, int _withoutSpaceLength)
    {
        if (_pos != 0 && _pos != _viewLength && _pos != _withoutSpaceLength)
            _cuts.push_back(_pos);
    }
} // namespace

namespace Ui::TextRendering
{
    TextWord::TextWord(Data::FStringView _view, Space _space, WordKind _type, LinkDetection _linksVisible, EmojiSizing _emojiSizeType)
        : space(_space), type(_type), view(std::move(_view)), linksVisible(_linksVisible), emojiSizeType(_emojiSizeType)
    {
        if ((type == WordKind::Link || type == WordKind::Hashtag) && linksVisible == LinkDetection::LINKS_ON)
            sourceLink = view.toString();
        checkSpecialWord();
        init();
    }

    TextWord::TextWord(Data::FStringView _view, Emoji::EmojiCode _code, Space _space, EmojiSizing _emojiSizeType)
        : code(_code), space(_space), type(WordKind::Emoji), view(std::move(_view)), linksVisible(LinkDetection::LINKS_ON),
          emojiSizeType(_emojiSizeType)
    {
        init();
    }

    void TextWord::checkSpecialWord()
    {
        if (linksVisible != LinkDetection::LINKS_ON || type == WordKind::Emoji)
            return;
        const QString t = viewWithoutSpace().toString();
        if (t.size() < 2)
            return;
        if (t.startsWith(u'@'))
        {
            if (Utils::isNick(t))
                type = WordKind::Nick;
            return;
        }
        if (!t.startsWith(u'/'))
            return;
        const QStringView c = QStringView(t).mid(1);
        if (c.size() > kMaxCommandLength || !isAsciiLetter(c.front()))
            return;
        qsizetype i = 1;
        while (i < c.size() && (isAsciiLetter(c.at(i)) || isAsciiDigit(c.at(i)) || c.at(i) == u'_'))
            ++i;
        if (i == c.size())
        {
            type = WordKind::Command;
            link = t;
            return;
        }
        for (qsizetype j = i; j < c.size(); ++j)
        {
            const QChar ch = c.at(j);
            if (!isAsciiPunct(ch) || ch == u'_' || ch == u'/')
                return;
        }
        type = WordKind::Command;
        link = t.left(int(i) + 1);
    }

    void TextWord::init()
    {
        if (view.isEmpty())
            return;
        const auto withoutSpace = viewWithoutSpace();
        const int viewLength = view.size();
        const int withoutSpaceLength = withoutSpace.size();

        std::vector<int> cuts;
        int flags = 0;
        for (const auto& r : withoutSpace.getFormatting())
        {
            flags |= int(r.type);
            if (r.type == ftype::link)
            {
                if (r.data)
                {
                    sourceLink = link = QString::fromStdString(*r.data);
                    if (type == WordKind::Text)
                        type = WordKind::Link;
                }
                continue;
            }
            addCutPosition(cuts, r.range.offset, viewLength, withoutSpaceLength);
            addCutPosition(cuts, r.range.offset + r.range.length, viewLength, withoutSpaceLength);
        }
        styles = flags;

        const bool rtl = getText().isRightToLeft();
        const bool linkLike = isLink();
        const auto chars = withoutSpace.string();
        if (linkLike)
        {
            for (qsizetype i = 0; i < chars.size();)
            {
                const QChar c = chars.at(i);
                if (c == u' ' || (rtl && c.isPunct()))
                {
                    addCutPosition(cuts, int(i), viewLength, withoutSpaceLength);
                    ++i;
                    continue;
                }
                qsizetype e = i;
                if (!Emoji::getEmojiCodeAt(chars, e).isNull())
                {
                    addCutPosition(cuts, int(i), viewLength, withoutSpaceLength);
                    addCutPosition(cuts, int(e), viewLength, withoutSpaceLength);
                    i = e;
                }
                else
                {
                    ++i;
                }
            }
        }
        cuts.push_back(viewLength);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        if (cuts.size() < 2)
            return;

        const auto lv = linkLike ? linksVisible : LinkDetection::LINKS_OFF;
        int prev = 0;
        for (const int p : cuts)
        {
            const auto pieceSpace = (!rtl && p == viewLength) ? space : Space::None;
            const auto piece = view.mid(prev, p - prev);
            qsizetype emojiEnd = 0;
            const auto pieceChars = piece.string();
            const auto emoji = linkLike ? Emoji::getEmojiCodeAt(pieceChars, emojiEnd) : Emoji::EmojiCode();
            if (!emoji.isNull())
            {
                subwords.emplace_back(view.mid(prev, int(emojiEnd)), emoji, pieceSpace, EmojiSizing::EMOJI_NORMAL);
                prev += int(emojiEnd);
            }
            else
            {
                subwords.emplace_back(piece, pieceSpace, type, lv, emojiSizeType);
                if (rtl && p != viewLength)
                    subwords.emplace_back(view.mid(p, 1), Space::None, type, lv, EmojiSizing::EMOJI_NORMAL);
                if (type == WordKind::Link)
                    subwords.back().sourceLink = sourceLink;
                prev = rtl ? p + 1 : p;
            }
        }
    }

    QString TextWord::getText(TextMode _mode) const
    {
        if (type == WordKind::Emoji)
            return code.toQString();
        if (_mode == TextMode::Visible && !substitution.isEmpty())
            return substitution.string();
        if (!subwords.empty() && _mode != TextMode::Source)
        {
            QString text;
            for (const auto& w : subwords)
            {
                text += w.getText(_mode);
                if (w.space == Space::SpaceAfter)
                    text += spaceString();
            }
            return text;
        }
        return viewWithoutSpace().toString();
    }

    Data::FStringView TextWord::getVisibleTextView() const
    {
        return substitution.isEmpty() ? view : Data::FStringView(substitution);
    }

    Data::FStringView TextWord::viewWithoutSpace() const
    {
        if (space == Space::SpaceAfter && !view.isEmpty() && view.back() == u' ')
            return view.left(view.size() - 1);
        return view;
    }

    QStringView TextWord::sourceString() const
    {
        return viewWithoutSpace().string();
    }

    QStringView TextWord::visibleString() const
    {
        return substitution.isEmpty() ? sourceString() : QStringView(substitution.string());
    }

    int TextWord::visibleLength() const
    {
        return type == WordKind::Emoji ? 1 : getVisibleTextView().size();
    }

    bool TextWord::isResizable() const
    {
        return emojiSizeType == EmojiSizing::EMOJI_ENLARGED && !getVisibleTextView().hasFormatting();
    }

    int TextWord::computeEmojiSize(int _emojiOnlyCount) const
    {
        if (emojiSizeType == EmojiSizing::EMOJI_COMPACT)
            return getEmojiSizeCompact(font, _emojiOnlyCount);
        const bool resizable = isResizable();
        int size = getEmojiSize(font, resizable ? _emojiOnlyCount : 0);
        if (resizable && _emojiOnlyCount == 0)
            size += Utils::scaleValue(1);
        return size;
    }

    double TextWord::width(MeasureMode _mode, int _emojiOnlyCount, bool _isLastWord)
    {
        if (_mode == MeasureMode::Again)
            cachedWidth_ = 0;
        else if (std::abs(cachedWidth_) > 1e-12 && _emojiOnlyCount == 0)
            return cachedWidth_;

        emojiSize = computeEmojiSize(_emojiOnlyCount);
        double w = 0;
        if (subwords.empty())
        {
            spaceWidth = getSpaceWidth(font);
            if (type == WordKind::Emoji)
                w = emojiSize;
            else if (_isLastWord && font.italic())
                w = getBoundingWidth(font, visibleString());
            else
                w = getTextWidth(font, visibleString());
        }
        else
        {
            for (size_t i = 0; i < subwords.size(); ++i)
            {
                auto& s = subwords[i];
                const bool last = i + 1 == subwords.size();
                w += s.width(_mode, _emojiOnlyCount, _isLastWord && last);
                if (s.space == Space::SpaceAfter)
                {
                    if (last)
                        spaceWidth = getSpaceWidth(font);
                    else
                        w += s.lastSpaceWidth();
                }
            }
        }
        cachedWidth_ = w;
        return w;
    }

    void TextWord::setWidth(double _width, int _emojiOnlyCount)
    {
        emojiSize = getEmojiSize(font, isResizable() ? _emojiOnlyCount : 0);
        spaceWidth = getSpaceWidth(font);
        cachedWidth_ = isResizable() ? std::max(double(emojiSize), _width) : _width;
    }

    int TextWord::getPosByX(int _x) const
    {
        if (_x <= 0)
            return 0;
        if (type == WordKind::Emoji)
            return _x >= cachedWidth_ / 2 ? 1 : 0;
        const QString t = subwords.empty() ? getVisibleTextView().toString() : getText();
        if (_x >= cachedWidth_)
            return t.size();

        // whole characters only: a pair of surrogates or a base with its marks is one step
        const double avg = averageCharWidth(font);
        double s = 0;
        int start = 0;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
        while (finder.toNextBoundary() > 0)
        {
            const int end = finder.position();
            const double w = getTextWidth(font, QStringView(t).mid(start, end - start));
            const double h = avg > w ? std::ceil(w) : std::ceil(w * 0.5);
            if (s + h >= _x)
                return start;
            s += w;
            start = end;
        }
        return t.size();
    }

    double TextWord::lastSpaceWidth() const
    {
        return subwords.empty() ? spaceWidth : subwords.back().lastSpaceWidth();
    }

    void TextWord::setFont(const QFont& _font)
    {
        font = _font;
        for (auto& s : subwords)
            s.setFont(_font);
        cachedWidth_ = 0;
    }

    void TextWord::setColor(const QColor& _color)
    {
        color = _color;
        for (auto& s : subwords)
            s.setColor(_color);
    }

    void TextWord::setBold(bool _on)
    {
        if (type == WordKind::Emoji)
            return;
        if (font.bold() != _on)
            font.setBold(_on);
        for (auto& s : subwords)
            s.setBold(_on);
    }

    void TextWord::setItalic(bool _on)
    {
        if (type == WordKind::Emoji)
            return;
        if (font.italic() != _on)
            font.setItalic(_on);
        for (auto& s : subwords)
            s.setItalic(_on);
    }

    void TextWord::setStrikethrough(bool _on)
    {
        if (type == WordKind::Emoji)
            return;
        if (font.strikeOut() != _on)
            font.setStrikeOut(_on);
        for (auto& s : subwords)
            s.setStrikethrough(_on);
    }

    void TextWord::setUnderline(bool _on)
    {
        if (type == WordKind::Emoji && !link.isEmpty())
            return;
        if (font.underline() != _on)
            font.setUnderline(_on);
        for (auto& s : subwords)
            s.setUnderline(_on);
    }

    void TextWord::applyFonts(const QFont& _font, const QFont& _monospaceFont)
    {
        font = (styles & int(ftype::inline_code)) ? _monospaceFont : _font;
        cachedWidth_ = 0;
        if (styles & int(ftype::bold))
            setBold(true);
        if (styles & int(ftype::italic))
            setItalic(true);
        if (styles & int(ftype::strikethrough))
            setStrikethrough(true);
        if (styles & int(ftype::underline))
            setUnderline(true);
        for (auto& s : subwords)
            s.applyFonts(_font, _monospaceFont);
    }

    void TextWord::applyStyleFrom(const TextWord& _other)
    {
        font = _other.font;
        for (auto& s : subwords)
            s.setFont(_other.font);
        cachedWidth_ = 0;
        setColor(_other.color);
        if (type == WordKind::Emoji)
            setUnderline(_other.type == WordKind::Mention ? _other.underline() : false);
        setItalic(_other.font.italic());
        setBold(_other.font.bold());
        setStrikethrough(_other.font.strikeOut());
        setHasSpellErrors(_other.hasSpellErrors);
    }

    void TextWord::clearSelection()
    {
        if (selectionFixed_)
            return;
        selectedFrom = selectedTo = -1;
        isSpaceSelected = false;
        for (auto& s : subwords)
            s.clearSelection();
    }

    void TextWord::selectAll(bool _withoutSpace)
    {
        const bool spaceSelected = !_withoutSpace && space == Space::SpaceAfter;
        if (selectionFixed_)
        {
            isSpaceSelected = spaceSelected;
            return;
        }
        selectedFrom = 0;
        selectedTo = visibleLength();
        isSpaceSelected = spaceSelected;
        for (auto& s : subwords)
            s.selectAll(false);
    }

    void TextWord::select(int _from, int _to, bool _selectionEnds)
    {
        const int textLength = type == WordKind::Emoji ? 1 : getText().size();
        if (selectionFixed_)
        {
            const int end = type == WordKind::Emoji ? 1 : view.size();
            isSpaceSelected = selectedTo == end && !_selectionEnds && space == Space::SpaceAfter;
            return;
        }
        if (type == WordKind::Mention)
        {
            if (_from == 0 && _to == 0)
                clearSelection();
            else
                selectAll(!(!_selectionEnds && space == Space::SpaceAfter && _to == getText().size()));
            return;
        }
        if (_from == _to)
        {
            if (_from == 0)
                clearSelection();
            return;
        }
        selectedFrom = _from;
        selectedTo = type == WordKind::Emoji ? 1 : _to;
        isSpaceSelected = selectedTo == textLength && !_selectionEnds && space == Space::SpaceAfter;

        if (subwords.empty())
            return;
        const bool rtl = getText().isRightToLeft();
        int o = 0;
        const auto handDown = [&](TextWord& _s)
        {
            _s.clearSelection();
            const int m = _s.type == WordKind::Emoji ? std::min(1, _s.getVisibleTextView().size()) : _s.getVisibleTextView().size();
            const int a = std::clamp(selectedFrom - o, 0, m);
            if (a < m)
            {
                _s.selectedFrom = a;
                _s.selectedTo = std::max(a, std::min(selectedTo - o, m));
            }
            o += m;
        };
        if (rtl)
            std::for_each(subwords.rbegin(), subwords.rend(), handDown);
        else
            std::for_each(subwords.begin(), subwords.end(), handDown);
        subwords.back().isSpaceSelected = isSpaceSelected;
    }

    bool TextWord::isFullSelected() const
    {
        return selectedFrom == 0 && selectedTo == visibleLength();
    }

    void TextWord::setHighlighted(bool _on)
    {
        highlightedFrom = 0;
        highlightedTo = _on ? visibleLength() : 0;
        for (auto& s : subwords)
            s.setHighlighted(_on);
    }

    void TextWord::setHighlighted(int _from, int _to)
    {
        const int n = visibleLength();
        highlightedFrom = std::clamp(_from, 0, n);
        highlightedTo = std::clamp(_to, 0, n);
    }

    void TextWord::setHighlighted(const std::vector<QString>& _terms)
    {
        for (const auto& term : _terms)
        {
            if (type == WordKind::Emoji)
            {
                qsizetype pos = 0;
                if (Emoji::getEmojiCodeAt(term, pos) == code)
                {
                    setHighlighted(true);
                    return;
                }
                continue;
            }
            const QString text = getVisibleTextView().toString();
            if (term.size() > text.size())
                continue;
            const int at = text.indexOf(term, 0, Qt::CaseInsensitive);
            if (at >= 0)
            {
                highlightedFrom = at;
                highlightedTo = at + term.size();
                return;
            }
        }
    }

    bool TextWord::isHighlightedToEnd() const
    {
        return highlightedFrom != highlightedTo && highlightedTo == visibleLength();
    }

    std::vector<TextWord::Syllable>& TextWord::getSyllables()
    {
        if (syllables_.empty())
        {
            const QString text = getText();
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            while (finder.position() >= 0 && finder.position() < text.size())
            {
                if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                {
                    const int start = finder.position();
                    const int end = finder.toNextBoundary();
                    if (end < 0)
                        break;
                    if (end > start)
                        syllables_.push_back({start, end - start, false});
                }
                if (finder.toNextBoundary() < 0)
                    break;
            }
        }
        return syllables_;
    }

    const std::vector<TextWord::Syllable>& TextWord::getSyllables() const
    {
        return const_cast<TextWord*>(this)->getSyllables();
    }

    std::optional<TextWord::Syllable> TextWord::getSyllableAt(int _x) const
    {
        const auto& syllables = getSyllables();
        if (syllables.empty())
            return std::nullopt;
        if (syllables.size() == 1 && syllables.front().offset == 0 && syllables.front().length == getText().size())
            return syllables.front();
        const int pos = getPosByX(_x);
        for (const auto& s : syllables)
        {
            if (pos >= s.offset && pos < s.offset + s.length)
                return s;
        }
        return std::nullopt;
    }

    bool TextWord::markAsMisspelled(int _offset, int _length)
    {
        for (auto& s : getSyllables())
        {
            if (s.offset == _offset && s.length == _length)
            {
                s.misspelled = true;
                return true;
            }
        }
        return false;
    }

    void TextWord::setHasSpellErrors(bool _on)
    {
        if (hasSpellErrors == _on)
            return;
        hasSpellErrors = _on;
        const auto& own = getSyllables();
        int x = 0;
        for (auto& s : subwords)
        {
            const int length = s.viewWithoutSpace().size();
            s.syllables_.clear();
            for (const auto& syllable : own)
            {
                const core::data::range r{syllable.offset, syllable.length, 1};
                const auto overlap = r.intersect(x, length);
                if (overlap.length > 0)
                    s.syllables_.push_back({overlap.offset - x, overlap.length, syllable.misspelled});
            }
            s.setHasSpellErrors(_on);
            x += length;
        }
    }

    void TextWord::setSubwords(std::vector<TextWord>&& _words)
    {
        subwords = std::move(_words);
        cachedWidth_ = 0;
        if (type == WordKind::Mention)
        {
            for (auto& s : subwords)
                s.view = view;
        }
    }

    bool TextWord::isLink() const
    {
        switch (type)
        {
        case WordKind::Link:
        case WordKind::Mention:
        case WordKind::Nick:
        case WordKind::Command:
        case WordKind::Hashtag:
            return true;
        default:
            return !link.isEmpty();
        }
    }

    bool TextWord::underline() const
    {
        if (type == WordKind::Command)
            return false;
        const bool linkKind = type == WordKind::Link || type == WordKind::Mention || type == WordKind::Nick;
        if (linksVisible == LinkDetection::LINKS_ON && (linkKind || (type != WordKind::Hashtag && !link.isEmpty())))
        {
            switch (linksStyle)
            {
            case LinkUnderlineMode::ByTheme:
            {
                const auto theme = Styling::getThemesContainer().getCurrentTheme();
                return theme && theme->isUnderline();
            }
            case LinkUnderlineMode::Underlined:
                return true;
            case LinkUnderlineMode::Plain:
                return false;
            }
        }
        return font.underline();
    }

    LinkHit TextWord::getLink() const
    {
        const QString shown = getText();
        switch (type)
        {
        case WordKind::Link:
            return {link.isEmpty() ? viewWithoutSpace().toString() : link, shown, {}};
        case WordKind::Mention:
        case WordKind::Nick:
            return {viewWithoutSpace().toString(), shown, {}};
        case WordKind::Command:
        case WordKind::Hashtag:
            return {link, shown, {}};
        case WordKind::Emoji:
            return sourceLink.isEmpty() ? LinkHit() : LinkHit{link, shown, {}};
        case WordKind::Text:
            break;
        }
        return {};
    }

    std::function<void()> TextWord::clicked(const std::function<void(const QString&)>& _onHashtag) const
    {
        switch (type)
        {
        case WordKind::Mention:
            Utils::openUrl(viewWithoutSpace().toString(), Utils::OpenUrlConfirm::No);
            return {};
        case WordKind::Nick:
            return [id = viewWithoutSpace().toString()]
            { Q_EMIT Utils::InterConnector::instance().openDialogOrProfileById(id, false, std::nullopt); };
        case WordKind::Command:
            if (styles & kLinkBit)
            {
                openLink();
                return {};
            }
            if (!link.isEmpty())
                return [command = link] { Q_EMIT Utils::InterConnector::instance().sendBotCommand(command); };
            return {};
        case WordKind::Hashtag:
            if (_onHashtag)
                return [handler = _onHashtag, tag = link.mid(1)] { handler(tag); };
            if (styles & kLinkBit)
            {
                openLink();
                return {};
            }
            if (!link.isEmpty())
                return [tag = link] { Q_EMIT Utils::InterConnector::instance().startSearchHashtag(tag); };
            return {};
        case WordKind::Link:
        case WordKind::Text:
        case WordKind::Emoji:
            if (type != WordKind::Link && link.isEmpty())
                return {};
            if (Utils::isMentionLink(link))
                Utils::openUrl(link, Utils::OpenUrlConfirm::No);
            else
                openLink();
            return {};
        }
        return {};
    }

    void TextWord::openLink() const
    {
        const bool linkBit = styles & kLinkBit;
        const QString s = ((!link.isEmpty() || linkBit) ? link : viewWithoutSpace().toString()).trimmed();
        const QString u = getUrlFromText(s);
        const QString target = u.isEmpty() ? QStringLiteral("http://%1").arg(s) : u;
        if (linkBit)
            Utils::openUrl(target, Utils::OpenUrlConfirm::Yes);
        else if (!u.isEmpty())
            Utils::openUrl(target, Utils::OpenUrlConfirm::No);
    }

    QString TextWord::disableCommand()
    {
        for (auto& s : subwords)
            s.disableCommand();
        if (type != WordKind::Command)
            return {};
        type = WordKind::Text;
        linksVisible = LinkDetection::LINKS_OFF;
        if (font.underline())
            setUnderline(false);
        return std::exchange(link, QString());
    }

    bool TextWord::applyMention(const std::pair<const QString, QString>& _mention)
    {
        const QString text = view.toString();
        if (!Utils::isMentionLink(text) || text.mid(2, text.size() - 3) != _mention.first)
            return false;
        setSubstitution(QStringView(_mention.second));
        type = WordKind::Mention;
        linksVisible = LinkDetection::LINKS_ON;
        return true;
    }

    void TextWord::setSubstitution(const Data::FStringView& _text)
    {
        substitution = _text.toFString();
    }

    void TextWord::setSubstitution(QStringView _text)
    {
        substitution = Data::FString(_text.toString());
    }

    void TextWord::setLink(const QString& _link)
    {
        link = _link;
        if (type == WordKind::Text)
            type = WordKind::Link;
    }

    std::vector<TextWord> TextWord::splitByWidth(int _width)
    {
        std::vector<TextWord> result;
        if (subwords.empty())
            return result;

        const auto measured = [this](std::vector<TextWord> _subwords)
        {
            TextWord copy = *this;
            copy.setSubwords(std::move(_subwords));
            copy.width(MeasureMode::Again, 0, false);
            return copy;
        };
        std::vector<TextWord> kept;
        // the kept sub-words as one word, and the sub-words from _i on as another
        const auto closeAt = [&](size_t _i)
        {
            result.push_back(measured(kept));
            if (_i < subwords.size())
                result.push_back(measured(std::vector<TextWord>(subwords.begin() + long(_i), subwords.end())));
        };
        const auto makePiece = [this](const TextWord& _s, const Data::FStringView& _piece)
        {
            TextWord w(_s.substitution.isEmpty() ? _piece : _s.view, Space::None, type, linksVisible, EmojiSizing::EMOJI_NORMAL);
            if (!_s.substitution.isEmpty())
                w.setSubstitution(_piece);
            w.applyStyleFrom(_s);
            w.width(MeasureMode::Cached, 0, false);
            if (w.isLink())
            {
                w.link = w.sourceLink;
                if (w.type == WordKind::Text)
                    w.type = WordKind::Link;
            }
            return w;
        };

        int used = 0;
        for (size_t i = 0; i < subwords.size(); ++i)
        {
            const auto& s = subwords[i];
            if (_width >= used + s.cachedWidth())
            {
                used = int(used + s.cachedWidth());
                if (s.space == Space::SpaceAfter)
                    used = int(used + s.lastSpaceWidth());
                kept.push_back(s);
                continue;
            }
            if (s.type == WordKind::Emoji)
            {
                closeAt(i);
                return result;
            }
            const auto v = s.getVisibleTextView();
            const auto c = cutViewToWidth(s.font, v, _width - used);
            if (c.isEmpty())
            {
                closeAt(i);
                return result;
            }
            auto leading = makePiece(s, c);
            leading.isLeadingPiece = true;
            kept.push_back(std::move(leading));
            if (c.toString() == v.toString())
            {
                closeAt(i + 1);
                return result;
            }
            std::vector<TextWord> rest;
            rest.push_back(makePiece(s, v.mid(c.size())));
            rest.insert(rest.end(), subwords.begin() + long(i) + 1, subwords.end());
            result.push_back(measured(std::move(kept)));
            result.push_back(measured(std::move(rest)));
            return result;
        }
        result.push_back(measured(std::move(kept)));
        return result;
    }
} // namespace Ui::TextRendering
