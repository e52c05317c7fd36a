#include <QCoreApplication>
#include <QTranslator>
#include <QWidget>

#include "gui/controls/textrendering/TextRendering.h"
#include "gui/main_window/history_control/MessageTimeWidget.h"
#include "gui/main_window/history_control/tests/history_fixture.h"

namespace time_widget_test_detail
{
    using history_testing::HistoryTest;
    using Styling::StyleVariable;
    using Ui::MessageTimeWidget;

    constexpr int someTime = 1700000000; // 22:13 in UTC, the tests' zone

    using MessageTimeWidgetTest = HistoryTest;

    QString shownText(const MessageTimeWidget& _w)
    {
        return _w.getTextUnit() ? _w.getTextUnit()->getText() : QString();
    }

    TEST_F(MessageTimeWidgetTest, showsTheTimeAndTheEditedWord)
    {
        struct Case
        {
            bool edited;
            bool hideEdited;
            const char* text;
        };
        const Case cases[] = {
            {false, false, "22:13"},
            {true, true, "22:13"},
            {true, false, "edited 22:13"},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.text);
            QWidget row;
            MessageTimeWidget w(&row);
            w.setHideEdited(c.hideEdited);
            w.setEdited(c.edited);
            w.setTime(someTime);
            EXPECT_EQ(shownText(w), QString::fromLatin1(c.text));
            EXPECT_EQ(w.height(), 14);
            const auto& words = w.getTextUnit()->getBlocks().front()->getWords();
            ASSERT_FALSE(words.empty());
            EXPECT_EQ(words.back().font.pixelSize(), 10) << "the time";
            if (c.edited && !c.hideEdited)
            {
                EXPECT_EQ(words.front().font.pixelSize(), 11) << "the word";
            }
        }
    }

    // Knows one word, in the context the label asks for.
    class EditedTranslator : public QTranslator
    {
    public:
        QString translate(const char* _context, const char* _source, const char*, int) const override
        {
            if (qstrcmp(_context, "chat_page") == 0 && qstrcmp(_source, "edited") == 0)
                return QStringLiteral("bearbeitet");
            return QString();
        }
        bool isEmpty() const override { return false; }
    };

    TEST_F(MessageTimeWidgetTest, editedWordIsTranslated)
    {
        EditedTranslator translator;
        QCoreApplication::installTranslator(&translator);
        MessageTimeWidget w(nullptr);
        w.setEdited(true);
        w.setTime(someTime);
        QCoreApplication::removeTranslator(&translator);
        EXPECT_EQ(shownText(w), QStringLiteral("bearbeitet 22:13"));
    }

    TEST_F(MessageTimeWidgetTest, emptyTimeWithoutTheWordChangesNothing)
    {
        MessageTimeWidget w(nullptr);
        const auto size = w.size();
        w.updateText();
        w.setOutgoing(true);
        EXPECT_EQ(w.getTextUnit(), nullptr);
        EXPECT_EQ(w.size(), size);
    }

    TEST_F(MessageTimeWidgetTest, underlayMakesAPillWithRoomAround)
    {
        MessageTimeWidget w(nullptr);
        w.setTime(someTime);
        const auto plain = w.size();
        EXPECT_EQ(w.getTextUnit()->getFont().pixelSize(), 10);
        EXPECT_EQ(w.getHorizontalMargin(), 10);
        EXPECT_EQ(w.getVerticalMargin(), 6);

        w.setUnderlayVisible(true);
        EXPECT_TRUE(w.hasUnderlay());
        EXPECT_EQ(w.height(), 20);
        EXPECT_EQ(w.getTextUnit()->getFont().pixelSize(), 11);
        EXPECT_EQ(w.width(), w.getTextUnit()->desiredWidth() + 16);
        EXPECT_GT(w.width(), plain.width() + 16) << "the larger font is wider";
        EXPECT_EQ(w.getHorizontalMargin(), 8);
        EXPECT_EQ(w.getVerticalMargin(), 8);
    }

    TEST_F(MessageTimeWidgetTest, textColourRoleBySideAndUnderlay)
    {
        struct Case
        {
            bool underlay;
            bool outgoing;
            StyleVariable role;
        };
        const Case cases[] = {
            {true, true, StyleVariable::TEXT_SOLID_PERMANENT},
            {true, false, StyleVariable::TEXT_SOLID_PERMANENT},
            {false, true, StyleVariable::PRIMARY_PASTEL},
            {false, false, StyleVariable::BASE_PRIMARY},
        };
        for (const auto& c : cases)
        {
            MessageTimeWidget w(nullptr);
            w.setContact(QStringLiteral("1@chat.agent"));
            w.setUnderlayVisible(c.underlay);
            w.setOutgoing(c.outgoing);
            w.setTime(someTime);
            const auto key = w.getTextColorKey();
            EXPECT_EQ(key.style(), c.role) << c.underlay << c.outgoing;
            EXPECT_EQ(key.aimId(), QStringLiteral("1@chat.agent"));
            EXPECT_EQ(w.getTextUnit()->getColorKey(), key);
        }
    }

    TEST_F(MessageTimeWidgetTest, unchangedFlagRebuildsNothing)
    {
        MessageTimeWidget w(nullptr);
        w.setTime(someTime);
        const auto unit = w.getTextUnit();
        w.setEdited(false);
        w.setHideEdited(false);
        w.setOutgoing(false);
        w.setUnderlayVisible(false);
        EXPECT_EQ(w.getTextUnit(), unit);
        w.setOutgoing(true);
        EXPECT_NE(w.getTextUnit(), unit);
    }

    TEST_F(MessageTimeWidgetTest, mousePassesThroughToTheRow)
    {
        QWidget row;
        row.resize(200, 50);
        auto w = new MessageTimeWidget(&row);
        w->setTime(someTime);
        w->move(10, 10);
        EXPECT_TRUE(w->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(row.childAt(w->geometry().center()), nullptr);
    }
} // namespace time_widget_test_detail
