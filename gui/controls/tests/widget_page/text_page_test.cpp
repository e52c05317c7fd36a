// The text page of the widget page: sample text blocks drawn at widths 200 and 400, in the light
// and the dark default theme at the scale of the display's DPI. The screenshots are for the
// developer to look at; the test checks only that every block was laid out and painted.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>

#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/utils.h"
#include "tests/gui_support/gui_test_support.h"

namespace text_page_test_detail
{
    using namespace Ui::TextRendering;
    using Styling::StyleVariable;
    using ftype = core::data::format_type;

    struct Sample
    {
        Sample(QString _caption, QString _text, core::data::format _format = {}, int _maxLines = -1, std::vector<QString> _searchTerms = {},
               std::pair<int, int> _selectedWords = {-1, -1}, QStringList _misspelled = {})
            : caption(std::move(_caption)), text(std::move(_text)), format(std::move(_format)), maxLines(_maxLines),
              searchTerms(std::move(_searchTerms)), selectedWords(_selectedWords), misspelled(std::move(_misspelled))
        {
        }

        QString caption;
        QString text;
        core::data::format format;
        int maxLines = -1;
        std::vector<QString> searchTerms;
        std::pair<int, int> selectedWords{-1, -1}; // word indexes, both included
        QStringList misspelled;
    };

    std::vector<Sample> samples()
    {
        const auto r = [](ftype _type, int _offset, int _length) { return core::data::range_format(_type, {_offset, _length, 1}); };
        std::vector<Sample> list;
        list.push_back({QStringLiteral("Plain and formatted"), QStringLiteral("Plain words, bold, italic, struck and underlined words"),
                        core::data::format{r(ftype::bold, 13, 4), r(ftype::italic, 19, 6), r(ftype::strikethrough, 27, 6),
                                           r(ftype::underline, 38, 10)}});
        list.push_back({QStringLiteral("Inline code"), QStringLiteral("Call make_message(id) to build it"),
                        core::data::format{r(ftype::inline_code, 5, 16)}});
        list.push_back({QStringLiteral("Links, nicknames, commands, hashtags"),
                        QStringLiteral("See https://example.org/docs, ask @john.doe, send /start or look at #news")});
        list.push_back(
            {QStringLiteral("Emoji"), QString::fromUtf8("Emoji \xF0\x9F\x98\x80\xF0\x9F\x98\x8D "
                                                        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
                                                        "\xE2\x80\x8D\xF0\x9F\x91\xA6 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD "
                                                        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
                                                        "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5 \xF0\x9F\x8E\x89 end")});
        list.push_back({QStringLiteral("Hebrew with English"),
                        QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D Hello world "
                                          "\xD7\x95\xD7\xA9\xD7\x95\xD7\x91 \xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA")});
        list.push_back(
            {QStringLiteral("Arabic with English"),
             QString::fromUtf8("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 "
                               "Open Source \xD9\x85\xD8\xB1\xD8\xA9 \xD8\xA3\xD8\xAE\xD8\xB1\xD9\x89")});
        list.push_back({QStringLiteral("A long URL"),
                        QStringLiteral("https://example.org/a/very/long/path/that/goes/on/and/on/for/a/while?query=string&more=values")});
        list.push_back({QStringLiteral("Two lines at most"),
                        QStringLiteral("This block may take two lines only, so the rest of this rather long sentence gives way to "
                                       "an ellipsis at the end of the second line"),
                        {},
                        2});
        list.push_back({QStringLiteral("Search highlight"),
                        QStringLiteral("Find the word message in this message text"),
                        {},
                        -1,
                        {QStringLiteral("message")}});
        list.push_back({QStringLiteral("Selection"), QStringLiteral("The page selects these four words here"), {}, -1, {}, {4, 10}});
        list.push_back({QStringLiteral("Spell check"),
                        QStringLiteral("This sentense has a mispelled word"),
                        {},
                        -1,
                        {},
                        {-1, -1},
                        {QStringLiteral("sentense"), QStringLiteral("mispelled")}});
        return list;
    }

    class TextSamplePage : public QWidget
    {
    public:
        explicit TextSamplePage(const std::vector<int>& _widths) : widths_(_widths)
        {
            for (const auto& s : samples())
            {
                samples_.push_back(s);
                sources_.push_back(std::make_unique<Data::FString>(s.text, s.format));
                for (size_t c = 0; c < widths_.size(); ++c)
                    blocks_.push_back(makeBlock(s, *sources_.back()));
            }
            relayout();
        }

        void relayout()
        {
            int height = 0;
            for (size_t c = 0; c < widths_.size(); ++c)
            {
                int y = gap();
                for (size_t i = 0; i < samples_.size(); ++i)
                {
                    auto& b = block(i, c);
                    b->init(Fonts::appFontScaled(15), Fonts::appFontScaledWithFamily(15, Fonts::monospaceAppFontFamily()),
                            Styling::getColor(StyleVariable::TEXT_SOLID), Styling::getColor(StyleVariable::TEXT_PRIMARY),
                            Styling::getColor(StyleVariable::PRIMARY_SELECTED), Styling::getColor(StyleVariable::SECONDARY_RAINBOW_YELLOW),
                            0, EmojiSizing::EMOJI_NORMAL, LinkUnderlineMode::Underlined, false);
                    b->setHighlightedTextColor(Styling::getColor(StyleVariable::TEXT_SOLID_PERMANENT));
                    prepare(samples_[i], *b);
                    y += captionHeight() + b->getHeight(widths_[c], Utils::scaleValue(4), MeasureMode::Again, false) + gap();
                }
                height = std::max(height, y);
            }
            setFixedSize(columnX(int(widths_.size())), height);
        }

        int paintedBlocks() const { return painted_; }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
            painted_ = 0;
            for (size_t c = 0; c < widths_.size(); ++c)
            {
                const int x = columnX(int(c));
                p.fillRect(QRect(x - 1, 0, 1, height()), Styling::getColor(StyleVariable::BASE_SECONDARY));
                p.fillRect(QRect(x + widths_[c], 0, 1, height()), Styling::getColor(StyleVariable::BASE_SECONDARY));
                int y = gap();
                for (size_t i = 0; i < samples_.size(); ++i)
                {
                    p.setPen(Styling::getColor(StyleVariable::BASE_PRIMARY));
                    p.setFont(Fonts::appFontScaled(11));
                    p.drawText(QRect(x, y, widths_[c], captionHeight()), Qt::AlignLeft | Qt::AlignVCenter, samples_[i].caption);
                    y += captionHeight();
                    QPoint point(x, y);
                    block(i, c)->draw(p, point, ANCHOR_TOP);
                    painted_ += point.y() > y;
                    y += block(i, c)->cachedHeight() + gap();
                }
            }
        }

    private:
        static int gap() { return Utils::scaleValue(10); }
        static int captionHeight() { return Utils::scaleValue(16); }
        int columnX(int _column) const
        {
            int x = gap() * 2;
            for (int c = 0; c < _column; ++c)
                x += widths_[size_t(c)] + gap() * 3;
            return x;
        }

        std::unique_ptr<TextDrawingBlock>& block(size_t _sample, size_t _column) { return blocks_[_sample * widths_.size() + _column]; }

        static std::unique_ptr<TextDrawingBlock> makeBlock(const Sample& _s, const Data::FString& _source)
        {
            auto b = std::make_unique<TextDrawingBlock>(Data::FStringView(_source), 1, LinkDetection::LINKS_ON);
            if (_s.maxLines != -1)
                b->setMaxLinesCount(_s.maxLines, WrapPolicy::WRAP_WHOLE_WORDS);
            return b;
        }

        // Marks set on the words before layout, so the lines carry them.
        static void prepare(const Sample& _s, TextDrawingBlock& _b)
        {
            auto& words = _b.getWords();
            if (_s.selectedWords.first != -1)
            {
                for (int i = _s.selectedWords.first; i <= _s.selectedWords.second && i < int(words.size()); ++i)
                {
                    words[size_t(i)].selectAll(false);
                    words[size_t(i)].isSpaceSelected = i != _s.selectedWords.second;
                }
            }
            for (auto& w : words)
            {
                if (_s.misspelled.contains(w.getText()))
                {
                    for (const auto& syllable : w.getSyllables())
                        w.markAsMisspelled(syllable.offset, syllable.length);
                    w.hasSpellErrors = true;
                }
            }
            if (!_s.searchTerms.empty())
                _b.setHighlighted(_s.searchTerms);
        }

        std::vector<int> widths_;
        std::vector<Sample> samples_;
        std::vector<std::unique_ptr<Data::FString>> sources_;
        std::vector<std::unique_ptr<TextDrawingBlock>> blocks_;
        int painted_ = 0;
    };

    class TextPage : public styles_testing::ScreenPageTest
    {
    protected:
        QImage shoot(const QString& _theme)
        {
            testing_support::initEmojiCatalogue();
            TextSamplePage page({Utils::scaleValue(200), Utils::scaleValue(400)});
            page.setWindowFlags(Qt::FramelessWindowHint);
            page.show();
            EXPECT_TRUE(
                testing_support::wait_until([&] { return page.isVisible() && page.windowHandle() && page.windowHandle()->isExposed(); }));
            const auto image = page.grab().toImage();
            EXPECT_EQ(page.paintedBlocks(), int(samples().size()) * 2);
            const QString dir = qEnvironmentVariable("PALVEX_SCREENSHOT_DIR", QStringLiteral("screenshots"));
            QDir().mkpath(dir);
            const auto dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
            EXPECT_TRUE(image.save(QStringLiteral("%1/text_page_%2_%3.png").arg(dir).arg(dpi).arg(_theme)));
            return image;
        }
    };
} // namespace text_page_test_detail
using namespace text_page_test_detail;

TEST_F(TextPage, sampleBlocksAtTwoWidths)
{
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("default"));
    const auto light = shoot(QStringLiteral("default"));
    themes().switchColorScheme();
    ASSERT_EQ(themes().getCurrentThemeId(), QStringLiteral("dark_default"));
    const auto dark = shoot(QStringLiteral("dark_default"));
    EXPECT_EQ(light.size(), dark.size());
}
