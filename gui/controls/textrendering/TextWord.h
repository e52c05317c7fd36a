#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "gui/cache/emoji/Emoji.h"
#include "gui/types/fstring.h"

namespace Ui::TextRendering
{
    enum class LinkDetection
    {
        LINKS_OFF = 0,
        LINKS_ON = 1,
    };

    enum class EmojiSizing
    {
        EMOJI_NORMAL = 0,
        EMOJI_ENLARGED = 1,
        EMOJI_TOOLTIP = 2,
        EMOJI_COMPACT = 3,
    };

    enum class LinkUnderlineMode
    {
        Plain = 0,
        Underlined = 1,
        ByTheme = 2,
    };

    // 0 reuses a cached result, 1 computes again.
    enum class MeasureMode
    {
        Cached = 0,
        Again = 1,
    };

    // A link of a text: where it leads, what it shows, where it stands.
    struct LinkHit
    {
        QString target;
        QString text;
        QRect rect;
    };

    // One word of the rich-text engine over a stretch of the unit's source text, which it does not own.
    class TextWord
    {
    public:
        enum class WordKind
        {
            Text = 0,
            Link = 1,
            Mention = 2,
            Emoji = 3,
            Nick = 4,
            Command = 5,
            Hashtag = 6,
        };

        enum class Space
        {
            None = 0,
            SpaceAfter = 1,
        };

        enum class TextMode
        {
            Visible = 0,
            Source = 1,
        };

        struct Syllable
        {
            int offset = 0;
            int length = 0;
            bool misspelled = false;
        };

        TextWord(Data::FStringView _view, Space _space, WordKind _type, LinkDetection _linksVisible, EmojiSizing _emojiSizeType);
        TextWord(Data::FStringView _view, Emoji::EmojiCode _code, Space _space, EmojiSizing _emojiSizeType);

        // text
        QString getText(TextMode _mode = TextMode::Visible) const;
        Data::FStringView getVisibleTextView() const;
        Data::FStringView viewWithoutSpace() const;
        QStringView sourceString() const;
        QStringView visibleString() const;

        // measuring
        double width(MeasureMode _mode, int _emojiOnlyCount, bool _isLastWord);
        void setWidth(double _width, int _emojiOnlyCount);
        double cachedWidth() const { return cachedWidth_; }
        int getPosByX(int _x) const;
        double lastSpaceWidth() const;
        bool isResizable() const;

        // style
        void applyFonts(const QFont& _font, const QFont& _monospaceFont);
        void applyStyleFrom(const TextWord& _other);
        void setFont(const QFont& _font);
        void setColor(const QColor& _color);
        void setBold(bool _on);
        void setItalic(bool _on);
        void setStrikethrough(bool _on);
        void setUnderline(bool _on);

        // selection
        void select(int _from, int _to, bool _selectionEnds);
        void selectAll(bool _withoutSpace);
        void clearSelection();
        bool isFullSelected() const;
        void fixSelection() { selectionFixed_ = true; }
        void releaseSelection() { selectionFixed_ = false; }

        // search highlight
        void setHighlighted(const std::vector<QString>& _terms);
        void setHighlighted(int _from, int _to);
        void setHighlighted(bool _on);
        bool isHighlightedToEnd() const;

        // spell checking
        std::vector<Syllable>& getSyllables();
        const std::vector<Syllable>& getSyllables() const;
        std::optional<Syllable> getSyllableAt(int _x) const;
        bool markAsMisspelled(int _offset, int _length);
        void setHasSpellErrors(bool _on);

        void setSubwords(std::vector<TextWord>&& _words);

        // links and actions
        bool isLink() const;
        bool underline() const;
        LinkHit getLink() const;
        std::function<void()> clicked(const std::function<void(const QString&)>& _onHashtag = {}) const;
        void openLink() const;
        QString disableCommand();
        bool applyMention(const std::pair<const QString, QString>& _mention);
        void setSubstitution(const Data::FStringView& _text);
        void setSubstitution(QStringView _text);
        // Sets the link; a Text word becomes a Link word, other kinds keep theirs.
        void setLink(const QString& _link);

        // The parts that fit _width and the rest.
        std::vector<TextWord> splitByWidth(int _width);

        // fields
        Emoji::EmojiCode code;
        Space space = Space::None;
        WordKind type = WordKind::Text;
        Data::FStringView view;
        QString link;
        LinkUnderlineMode linksStyle = LinkUnderlineMode::Plain;
        QString sourceLink;
        Data::FString substitution;
        int emojiSize = 22;
        int selectedFrom = -1;
        int selectedTo = -1;
        double spaceWidth = 0;
        int highlightedFrom = 0;
        int highlightedTo = 0;
        bool isSpaceSelected = false;
        bool isSpaceHighlighted = false;
        bool isLeadingPiece = false;
        bool hasSpellErrors = false;
        LinkDetection linksVisible = LinkDetection::LINKS_ON;
        QFont font;
        QColor color;
        std::vector<TextWord> subwords;
        EmojiSizing emojiSizeType = EmojiSizing::EMOJI_NORMAL;
        int shadowOffsetX = 0;
        int shadowOffsetY = 0;
        QColor shadowColor;
        int styles = 0;

    private:
        void checkSpecialWord();
        void init();
        int computeEmojiSize(int _emojiOnlyCount) const;
        int visibleLength() const;

        double cachedWidth_ = 0;
        bool selectionFixed_ = false;
        mutable std::vector<Syllable> syllables_;
    };
} // namespace Ui::TextRendering
