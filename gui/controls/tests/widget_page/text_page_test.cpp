// The text page of the widget page: sample text blocks drawn at widths 200 and 400, in the light
// and the dark default theme at the scale of the display's DPI. The screenshots are for the
// developer to look at; the test checks only that every block was laid out and painted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include "gui/controls/TextEmojiWidget.h"
#include "gui/controls/TextWidget.h"
#include "gui/controls/textrendering/TextDrawingBlock.h"
#include "gui/controls/textrendering/TextRendering.h"
#include "gui/controls/textrendering/TextRenderingUtils.h"
#include "gui/controls/textrendering/tests/recording_device.h"
#include "gui/fonts.h"
#include "gui/styles/ThemeParameters.h"
#include "gui/styles/tests/themes_fixture.h"
#include "gui/utils/UrlUtils.h"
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

    // The unit sample: a quote, lists, a code block, a mention and links.
    Data::FString unitSample()
    {
        const auto r = [](ftype _type, int _offset, int _length, int _start = 1) {
            return core::data::range_format(_type, {_offset, _length, _start});
        };
        QString text;
        core::data::format format;
        const auto add = [&text, &format, &r](const QString& _line, std::optional<ftype> _type = std::nullopt, int _start = 1)
        {
            if (_type)
                format.push_back(r(*_type, int(text.size()), int(_line.size()), _start));
            text += _line;
        };
        add(QStringLiteral("Drag across the quote and the list\n"));
        add(QStringLiteral("A quoted line with example.com in it"), ftype::quote);
        add(QStringLiteral("\n"));
        add(QStringLiteral("First item\nSecond item"), ftype::ordered_list, 5);
        add(QStringLiteral("\n"));
        add(QStringLiteral("One point\nAnother point"), ftype::unordered_list);
        add(QStringLiteral("\n"));
        add(QStringLiteral("make_message(id);"), ftype::pre);
        add(QStringLiteral("\nAsk @[ann] about it"));
        return Data::FString(text, format);
    }

    // A unit that takes the mouse and the keys as a message view will: a drag selects in reading
    // order, a click runs the word's action, a double click selects a word, Ctrl+C copies.
    class TextUnitView : public QWidget
    {
    public:
        explicit TextUnitView(int _width)
        {
            unit_ =
                createTextUnitFromFormatted(unitSample(), {{QStringLiteral("ann"), QStringLiteral("Ann Lee")}}, LinkDetection::LINKS_ON);
            TextUnitParams params(Fonts::appFontScaled(15), Styling::ColorParameter(Styling::ThemeColorKey(StyleVariable::TEXT_SOLID)));
            params.monospaceFont_ = Fonts::appFontScaledWithFamily(15, Fonts::monospaceAppFontFamily());
            params.linkColor_ = Styling::ThemeColorKey(StyleVariable::TEXT_PRIMARY);
            params.selectionColor_ = Styling::ThemeColorKey(StyleVariable::PRIMARY_SELECTED);
            params.linksStyle_ = LinkUnderlineMode::ByTheme;
            params.blocksInterval_ = Utils::scaleValue(4);
            unit_->init(params);
            setFixedSize(_width, unit_->getHeight(_width));
            setMouseTracking(true);
            setFocusPolicy(Qt::StrongFocus);
        }

        TextUnit& unit() { return *unit_; }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
            unit_->draw(p);
        }

        void mousePressEvent(QMouseEvent* _e) override
        {
            if (_e->button() != Qt::LeftButton)
                return;
            press_ = _e->pos();
            dragged_ = false;
            setFocus();
            unit_->clearSelection();
            update();
        }

        void mouseMoveEvent(QMouseEvent* _e) override
        {
            if (!(_e->buttons() & Qt::LeftButton))
            {
                setCursor(unit_->isOverLink(_e->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
                return;
            }
            dragged_ = true;
            const QPoint at = _e->pos();
            const bool backwards = at.y() < press_.y() || (at.y() == press_.y() && at.x() < press_.x());
            unit_->select(backwards ? at : press_, backwards ? press_ : at);
            update();
        }

        void mouseReleaseEvent(QMouseEvent* _e) override
        {
            if (_e->button() == Qt::LeftButton && !dragged_)
                unit_->clicked(_e->pos());
        }

        void mouseDoubleClickEvent(QMouseEvent* _e) override
        {
            unit_->clearSelection();
            unit_->doubleClicked(_e->pos(), false);
            dragged_ = true; // the release that follows is no click
            update();
        }

        void keyPressEvent(QKeyEvent* _e) override
        {
            if (_e->matches(QKeySequence::Copy))
                QApplication::clipboard()->setText(unit_->getSelectedText().string());
        }

    private:
        TextUnitPtr unit_;
        QPoint press_;
        bool dragged_ = false;
    };

    // Where the view's words are painted, in the view's coordinates: runs that touch are one word.
    struct PaintedWord
    {
        QString text;
        QRect rect;
    };

    std::vector<PaintedWord> paintedWords(TextUnit& _unit)
    {
        text_rendering_testing::RecordingDevice device;
        {
            QPainter p(&device);
            _unit.draw(p);
        }
        const int ascent = int(getAscent(_unit.getFont()));
        std::vector<PaintedWord> words;
        for (const auto& t : device.engine.texts)
        {
            const QString text = t.text.trimmed();
            if (text.isEmpty())
                continue;
            const QRect rect(int(t.pos.x()), int(t.pos.y()) - ascent, int(getTextWidth(_unit.getFont(), t.text)), ascent);
            if (!words.empty() && words.back().rect.top() == rect.top() && std::abs(words.back().rect.right() + 1 - rect.left()) <= 1)
            {
                words.back().text += text;
                words.back().rect = words.back().rect.united(rect);
                continue;
            }
            words.push_back({text, rect});
        }
        return words;
    }

    bool xdotool(const QStringList& _args)
    {
        return QProcess::execute(QStringLiteral("xdotool"), _args) == 0;
    }

    QString coordinate(int _v)
    {
        return QString::number(_v);
    }

    // The text widgets under the unit: a text widget, a text-unit label and the emoji text widget in
    // its four modes (plain, elided, faded out, wrapped). Returns the height they take.
    int placeTextWidgets(QWidget& _window, QPoint _at, int _width)
    {
        const int start = _at.y();
        const auto next = [&_at](QWidget* _w)
        {
            _w->move(_at);
            _at.ry() += _w->height() + Utils::scaleValue(8);
        };

        auto* widget = new Ui::TextWidget(&_window, QStringLiteral("A text widget with a link to example.org"));
        TextUnitParams widgetParams(Fonts::appFontScaled(15), Styling::ColorParameter(Styling::ThemeColorKey(StyleVariable::TEXT_SOLID)));
        widgetParams.linkColor_ = Styling::ThemeColorKey(StyleVariable::TEXT_PRIMARY);
        widget->init(widgetParams);
        widget->setMaxWidthAndResize(_width);
        next(widget);

        auto labelUnit = createTextUnit(QStringLiteral("A text-unit label that fits its text"));
        labelUnit->init(
            TextUnitParams(Fonts::appFontScaled(13), Styling::ColorParameter(Styling::ThemeColorKey(StyleVariable::BASE_PRIMARY))));
        auto* label = new Ui::TextUnitLabel(&_window, std::move(labelUnit), ANCHOR_TOP, _width, true);
        label->resize(label->width(), label->sizeHint().height());
        next(label);

        const QString caption = QString::fromUtf8("Emoji caption \xF0\x9F\x98\x80 with a family "
                                                  "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 "
                                                  "that runs on past the width of its widget");
        for (int mode = 0; mode < 4; ++mode)
        {
            auto* emoji = new Ui::TextEmojiWidget(&_window, Fonts::appFontScaled(14),
                                                  Styling::ColorContainer(Styling::ThemeColorKey(StyleVariable::TEXT_SOLID)));
            emoji->setElideEnd(mode == 1);
            emoji->setFadeOut(mode == 2);
            emoji->setWrapLines(mode == 3);
            emoji->setText(caption);
            emoji->resize(_width * 2 / 3, emoji->height());
            // a wrapped caption knows its height only once drawn: room for four lines
            emoji->resize(_width * 2 / 3, mode == 3 ? QFontMetrics(Fonts::appFontScaled(14)).height() * 4 : emoji->sizeHint().height());
            next(emoji);
        }
        return _at.y() - start;
    }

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
            EXPECT_TRUE(testing_support::saveScreenshot(image, QStringLiteral("text_page"), _theme));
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

// A person drags across the quote and the list, copies, double clicks a word and clicks a link.
TEST_F(TextPage, unitTakesTheMouseAndTheKeys)
{
    testing_support::initEmojiCatalogue();
    std::vector<QString> opened;
    Utils::setOpenUrlObserver([&opened](const QString& _url, Utils::OpenUrlConfirm) { opened.push_back(_url); });
    // the system opens addresses through xdg-open: a stub on the PATH records what reaches it
    QTemporaryDir stubDir;
    ASSERT_TRUE(stubDir.isValid());
    const QString reached = stubDir.filePath(QStringLiteral("reached.txt"));
    {
        QFile stub(stubDir.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
        stub.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(reached).toUtf8());
        stub.close();
        stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(stubDir.path()) + ':' + oldPath);
    const auto reachedLines = [&reached]
    {
        QFile f(reached);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    };
    for (const QString theme : {QStringLiteral("default"), QStringLiteral("dark_default")})
    {
        SCOPED_TRACE(theme.toStdString());
        if (themes().getCurrentThemeId() != theme)
            themes().switchColorScheme();
        ASSERT_EQ(themes().getCurrentThemeId(), theme);

        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        auto* view = new TextUnitView(Utils::scaleValue(360));
        view->setParent(&window);
        view->move(Utils::scaleValue(20), Utils::scaleValue(20));
        const int widgetsHeight =
            placeTextWidgets(window, QPoint(view->x(), view->geometry().bottom() + Utils::scaleValue(16)), view->width());
        window.setFixedSize(view->width() + Utils::scaleValue(40), view->height() + widgetsHeight + Utils::scaleValue(56));
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Styling::getColor(StyleVariable::BASE_GLOBALWHITE));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.move(0, 0);
        window.show();
        ASSERT_TRUE(testing_support::wait_until([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        // a wrapped caption takes its height when first drawn: the window grows to hold it
        QCoreApplication::processEvents();
        int bottom = 0;
        for (const auto* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            bottom = std::max(bottom, child->geometry().bottom());
        window.setFixedHeight(bottom + Utils::scaleValue(20));
        QCoreApplication::processEvents();
        const QString windowId = QString::number(window.winId());
        ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}));

        const auto words = paintedWords(view->unit());
        const auto find = [&words](const QString& _text)
        {
            const auto it = std::find_if(words.begin(), words.end(), [&_text](const PaintedWord& _w) { return _w.text == _text; });
            EXPECT_NE(it, words.end()) << _text.toStdString();
            return it == words.end() ? QRect() : it->rect;
        };
        const auto screen = [view](QPoint _p) { return view->mapToGlobal(_p); };
        const auto moveTo = [&screen](QPoint _p)
        {
            const QPoint g = screen(_p);
            return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), coordinate(g.x()), coordinate(g.y())});
        };

        // drag from the start of "quoted" to the end of "Second"
        const QRect quoted = find(QStringLiteral("quoted"));
        const QRect second = find(QStringLiteral("Second"));
        const QPoint from(quoted.left() + 1, quoted.center().y());
        const QPoint to(second.right() + 2, second.center().y());
        ASSERT_TRUE(moveTo(from));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        ASSERT_TRUE(moveTo((from + to) / 2));
        ASSERT_TRUE(moveTo(to));
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        EXPECT_TRUE(testing_support::wait_until([&] { return view->unit().isSelected(); }));
        QApplication::clipboard()->clear();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("--window"), windowId, QStringLiteral("ctrl+c")}));
        const QString copied = QStringLiteral("quoted line with example.com in it\nFirst item\nSecond");
        EXPECT_TRUE(testing_support::wait_until([&] { return QApplication::clipboard()->text() == copied; }))
            << QApplication::clipboard()->text().toStdString();

        window.update();
        EXPECT_TRUE(testing_support::wait_until([&] { return window.windowHandle()->isExposed(); }));
        EXPECT_TRUE(testing_support::saveScreenshot(window.grab().toImage(), QStringLiteral("text_unit_page"), theme));

        // a double click selects one word, without its space
        const QRect drag = find(QStringLiteral("Drag"));
        ASSERT_TRUE(moveTo(drag.center()));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                             QStringLiteral("80"), QStringLiteral("1")}));
        EXPECT_TRUE(testing_support::wait_until([&] { return view->unit().getSelectedText().string() == u"Drag"; }))
            << view->unit().getSelectedText().string().toStdString();

        // a click on the address opens it
        opened.clear();
        const QRect link = find(QStringLiteral("example.com"));
        ASSERT_TRUE(moveTo(link.center()));
        ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        EXPECT_TRUE(testing_support::wait_until([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("http://example.com")});
        EXPECT_TRUE(testing_support::wait_until([&] { return reachedLines().size() == (theme == QStringLiteral("default") ? 1 : 2); }));
        EXPECT_EQ(reachedLines().value(reachedLines().size() - 1), QStringLiteral("http://example.com"));
    }
    qputenv("PATH", oldPath);
    Utils::setOpenUrlObserver({});
}
