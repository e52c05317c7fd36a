#pragma once

#include <vector>

#include "gui/controls/textrendering/TextWord.h"

namespace Ui::TextRendering
{
    // A block of text words. For now it cuts its line into words; layout and drawing come with
    // the blocks' own code.
    class TextDrawingBlock
    {
    public:
        TextDrawingBlock(Data::FStringView _view, int _hashtagMode, LinkDetection _linksVisibility, int _blockType = 0);

        const std::vector<TextWord>& getWords() const { return words_; }
        std::vector<TextWord>& getWords() { return words_; }
        int getHashtagMode() const { return hashtagMode_; }

        // Appends the words of _view: white space, emoji, links and punctuation breaks become words
        // of their own, runs of text are split at nicknames, hashtags, link targets and commands.
        void cutWords(Data::FStringView _view, LinkDetection _linksVisibility, std::vector<TextWord>& _words,
                      TextWord::WordKind _wordType = TextWord::WordKind::Text) const;

        // The steps of the cut, usable alone.
        static std::vector<core::data::range> collectLinkRanges(const Data::FStringView& _view, TextWord::WordKind _wordType);
        static bool isPunctuationBreak(QStringView _text, qsizetype _i, qsizetype _runStart);
        static qsizetype findHashtagStart(QStringView _text, int _hashtagMode);
        bool splitNick(const TextWord& _word, std::vector<TextWord>& _words, const Data::FStringView& _text) const;
        bool splitHashtag(const TextWord& _word, std::vector<TextWord>& _words, const Data::FStringView& _text) const;
        static bool splitLinkWord(const TextWord& _word, std::vector<TextWord>& _words);
        static void splitCommand(const TextWord& _word, std::vector<TextWord>& _words);

    private:
        void appendRunWords(const Data::FStringView& _run, LinkDetection _linksVisibility, std::vector<TextWord>& _words,
                            TextWord::WordKind _wordType) const;

        std::vector<TextWord> words_;
        int hashtagMode_ = 0;
        int blockType_ = 0;
    };
} // namespace Ui::TextRendering
