#pragma once

#include <memory>

#include <QColor>
#include <QPointF>
#include <QVarLengthArray>

#include "gui/types/fstring.h"

class QPainter;

namespace Ui::TextRendering
{
    class TextWord;

    // Paints the words of one block, one word at a time, from a current point that advances.
    class WordPainter
    {
    public:
        struct Background
        {
            core::data::range range; // length 0: the whole fragment
            QColor color;
        };

        // A run of a word's text drawn in one colour.
        struct Fragment
        {
            core::data::range range;
            QColor textColor;
            QVarLengthArray<Background, 16> backgrounds;
            bool spellError = false;
        };
        using Fragments = QVarLengthArray<Fragment, 16>;

        WordPainter(QPainter* _painter, QPointF _origin, int _lineHeight, int _lineSpacing, int _topOffset, int _verPos,
                    const QColor& _selectionColor, const QColor& _highlightColor, const QColor& _highlightedTextColor,
                    const QColor& _linkColor);
        ~WordPainter();
        WordPainter(const WordPainter&) = delete;
        WordPainter& operator=(const WordPainter&) = delete;

        void setPoint(double _x, double _y);
        QPointF point() const { return {x_, y_}; }
        void drawWord(const TextWord& _word, bool _whole, bool _lastInLine);

        // Cuts the fragments at _from and _to; the part inside gets the colours and the spell mark.
        static void splitFragments(Fragments& _fragments, int _from, int _to, const QColor& _textColor, const QColor& _backgroundColor,
                                   bool _spell);
        // Adds a background span over [_from, _to) of the fragments it overlaps.
        static void addBackground(Fragments& _fragments, int _from, int _to, const QColor& _color);

    private:
        struct Engine;

        void drawText(const TextWord& _word, bool _whole, bool _lastInLine);
        void drawEmoji(const TextWord& _word, bool _whole);
        double baselineOffset(double _ascent, double _descent) const;

        QPainter* painter_;
        double x_;
        double y_;
        int lineHeight_;
        int lineSpacing_;
        int topOffset_;
        int verPos_;
        QColor selectionColor_;
        QColor highlightColor_;
        QColor highlightedTextColor_;
        QColor linkColor_;
        Fragments fragments_;
        double spaceWidth_ = 0;
        std::unique_ptr<Engine> engine_;
    };
} // namespace Ui::TextRendering
