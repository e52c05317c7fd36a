#include <gtest/gtest.h>

#include <QPainter>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/controls/textrendering/tests/recording_device.h"
#include "gui/utils/UrlUtils.h"
#include "tests/gui_support/gui_test_support.h"
#include "tests/gui_support/url_recorder.h"

// Hit tests of a whole unit: every point is taken from where the unit drew the word, and the
// hand cursor, the link under it, the word, the click, the double click and a drag all agree.
namespace unit_hit_test_detail
{
    using namespace Ui::TextRendering;
    using core::data::format_type;
    using text_rendering_testing::RecordingDevice;
    using text_rendering_testing::RecordingEngine;

    QFont hitFont()
    {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(10);
        return font;
    }

    core::data::range_format hitFormat(format_type _type, int _offset, int _length, int _start = 1)
    {
        return core::data::range_format(_type, core::data::range{_offset, _length, _start});
    }

    struct DrawnWord
    {
        QString text;
        QPoint point; // inside its glyphs
        int left = 0;
        int right = 0;
    };

    class UnitHitTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite() { testing_support::initEmojiCatalogue(); }

        void SetUp() override
        {
            Utils::setOpenUrlObserver([this](const QString& _url, Utils::OpenUrlConfirm) { opened_.push_back(_url); });
        }

        void TearDown() override { Utils::setOpenUrlObserver({}); }

        TextUnitPtr makeUnit(const Data::FString& _text, int _interval)
        {
            auto unit = createTextUnitFromFormatted(_text, {}, LinkDetection::LINKS_ON);
            TextUnitParams params(hitFont(), Styling::ColorParameter(QColor(Qt::black)));
            params.blocksInterval_ = _interval;
            params.linkColor_ = Styling::ThemeColorKey(Styling::StyleVariable::TEXT_PRIMARY);
            unit->init(params);
            unit->setOffsets(7, 5);
            unit->getHeight(400);
            return unit;
        }

        // The words as the unit paints them, left to right on the screen.
        static std::vector<DrawnWord> drawnWords(TextUnit& _unit)
        {
            RecordingDevice device;
            {
                QPainter p(&device);
                _unit.draw(p);
            }
            std::vector<DrawnWord> words;
            for (const auto& t : device.engine.texts)
            {
                const QString text = t.text.trimmed();
                if (text.isEmpty())
                    continue;
                const int left = int(t.pos.x());
                const int right = int(t.pos.x() + getTextWidth(hitFont(), t.text));
                const QPoint point(left + 2, int(t.pos.y()) - 3);
                // a word may be painted in several runs ("example", ".", "com"): runs that touch are one word
                if (!words.empty() && words.back().point.y() == point.y() && std::abs(words.back().right - left) <= 1)
                {
                    words.back().text += text;
                    words.back().right = right;
                    continue;
                }
                words.push_back({text, point, left, right});
            }
            return words;
        }

        std::vector<QString> opened_;
        testing_support::UrlRecorder browser_; // nothing reaches the system
    };
} // namespace unit_hit_test_detail

using namespace unit_hit_test_detail;

TEST_F(UnitHitTest, linksAgreeUnderEveryHitTest)
{
    const QString twoLinks = QStringLiteral("first line\ngo example.com\nsee example.org");
    const QString quoted = QStringLiteral("first\ngo example.com\nafter");
    struct Row
    {
        const char* name;
        Data::FString text;
        int interval;
        QString link;
    };
    const Row rows[] = {
        {"second block after an interval", Data::FString(twoLinks), 10, QStringLiteral("example.com")},
        {"third block after two intervals", Data::FString(twoLinks), 10, QStringLiteral("example.org")},
        {"inside a quote", Data::FString(quoted, {hitFormat(format_type::quote, 6, 14)}), 10, QStringLiteral("example.com")},
        {"inside an ordered list", Data::FString(quoted, {hitFormat(format_type::ordered_list, 6, 20, 5)}), 10,
         QStringLiteral("example.com")},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto unit = makeUnit(row.text, row.interval);
        const auto words = drawnWords(*unit);
        const auto drawn = std::find_if(words.begin(), words.end(), [&row](const DrawnWord& _w) { return _w.text == row.link; });
        ASSERT_NE(drawn, words.end());
        const QPoint p = drawn->point;

        EXPECT_TRUE(unit->isOverLink(p));
        const auto hit = unit->getLink(p);
        EXPECT_EQ(hit.target, row.link);
        EXPECT_TRUE(hit.rect.translated(unit->offsets()).contains(p)) << "the link is where it is drawn";

        const auto word = unit->getWordAt(p);
        ASSERT_TRUE(word);
        EXPECT_EQ(word->word.getText(), row.link);

        opened_.clear();
        unit->clicked(p);
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_TRUE(opened_.front().contains(row.link)) << opened_.front().toStdString();

        bool doubled = true;
        unit->doubleClicked(p, false, [&doubled](bool _r) { doubled = _r; });
        EXPECT_FALSE(doubled) << "a double click on a live link belongs to the link";
        EXPECT_FALSE(unit->isSelected());

        unit->select(QPoint(drawn->left + 1, p.y()), QPoint(drawn->right + 2, p.y()));
        EXPECT_EQ(unit->getSelectedText().string(), row.link);
        unit->clearSelection();
    }
}

TEST_F(UnitHitTest, mixedDirectionWordsAreFoundWhereTheyAreDrawn)
{
    const QString shalom = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    const QString olam = QStringLiteral("\u05E2\u05D5\u05DC\u05DD");
    struct Row
    {
        const char* name;
        QString text;
    };
    const Row rows[] = {
        {"a left-to-right line with a Hebrew word", QStringLiteral("ab ") + shalom + QStringLiteral(" cd")},
        {"a Hebrew line with two English words and a URL", shalom + QStringLiteral(" hello world example.com ") + olam},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // after a first block and an interval, so the block tops matter too
        auto unit = makeUnit(Data::FString(QStringLiteral("top\n") + row.text), 10);
        const auto words = drawnWords(*unit);
        ASSERT_GT(words.size(), 3u);
        for (const auto& drawn : words)
        {
            if (drawn.text == u"top")
                continue;
            SCOPED_TRACE(drawn.text.toStdString());
            const QPoint p = drawn.point;
            const auto word = unit->getWordAt(p);
            ASSERT_TRUE(word);
            EXPECT_EQ(word->word.getText(), drawn.text);

            const bool isLink = drawn.text == u"example.com";
            EXPECT_EQ(unit->isOverLink(p), isLink);
            EXPECT_EQ(unit->getLink(p).target, isLink ? drawn.text : QString());

            opened_.clear();
            unit->clicked(p);
            EXPECT_EQ(opened_.size(), isLink ? 1u : 0u);

            unit->clearSelection();
            bool doubled = !isLink;
            unit->doubleClicked(p, false, [&doubled](bool _r) { doubled = _r; });
            EXPECT_EQ(doubled, !isLink);
            EXPECT_EQ(unit->getSelectedText().string(), isLink ? QString() : drawn.text);

            unit->clearSelection();
            unit->select(QPoint(drawn.left + 1, p.y()), QPoint(drawn.right + 1, p.y()));
            EXPECT_EQ(unit->getSelectedText().string(), drawn.text) << "a drag over the drawn word selects it";
        }
    }
}
