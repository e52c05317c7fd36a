#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include "gui/utils/utils.h"

TEST(StyleScale, dipLengthsAndImageNames)
{
    struct Case
    {
        const char* in;
        double scale;
        const char* out;
    };
    const Case cases[] = {
        {"QWidget{min-height: 24dip;margin-bottom: 8dip;}", 1.5, "QWidget{min-height: 36px;margin-bottom: 12px;}"},
        {"margin-top: -3dip", 1.25, "margin-top: -3px"},
        {"width: 1dip", 1.5, "width: 1px"},
        {"top:12dip", 2, "top:24px"},
        // every length of a declaration, and what follows it
        {"margin: 4dip 8dip", 2, "margin: 8px 16px"},
        {"border: 1dip solid red;", 2, "border: 2px solid red;"},
        {"a{margin: 4dip -2dip 0dip 7dip}", 1.5, "a{margin: 6px -3px 0px 10px}"},
        {"image: url(:/controls/arrow_a_100)", 1.5, "image: url(:/controls/arrow_a_150)"},
        {"image: url(:/controls/arrow_a_100)", 3, "image: url(:/controls/arrow_a_200)"},
        {"image: url(:/controls/arrow_a_100)", 1.25, "image: url(:/controls/arrow_a_125)"},
        {"image: url(:/img/100/x.png)", 2.5, "image: url(:/img/200/x.png)"},
        {"image: url(:/img/100/x.png)", 1.5, "image: url(:/img/100/x.png)"},
        // a piece with a length converts only the length
        {"width: 8dip; image: url(:/a_100)", 2, "width: 16px; image: url(:/a_200)"},
        {"width: 8dip image: url(:/a_100)", 2, "width: 16px image: url(:/a_100)"},
        {"", 2, ""},
        {";", 2, ";"},
        {";;a;", 2, ";;a;"},
        {"width: 8DIP", 2, "width: 8DIP"},
        {"width: -dip", 2, "width: 0px"},
        {"width: 99999999999dip", 2, "width: 0px"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in << " at " << c.scale);
        EXPECT_EQ(Utils::scaleStyle(QString::fromLatin1(c.in), c.scale).toStdString(), c.out);
    }
}

TEST(StyleScale, applyStyleScalesFillsFontsAndSetsOnlyChanges)
{
    Utils::setScaleCoefficient(2);
    QWidget widget;
    int changes = 0;
    struct Counter : QObject
    {
        int* count;
        explicit Counter(int* _count) : count(_count) {}
        bool eventFilter(QObject*, QEvent* _event) override
        {
            if (_event->type() == QEvent::StyleChange)
                ++*count;
            return false;
        }
    } counter(&changes);
    widget.installEventFilter(&counter);

    const auto sheet = QStringLiteral("QLabel{font-size: 7dip; font-family: %FONT_FAMILY%; font-weight: %FONT_WEIGHT_MEDIUM%;}");
    Utils::applyStyle(&widget, sheet);
    EXPECT_EQ(widget.styleSheet(), QStringLiteral("QLabel{font-size: 14px; font-family: Source Sans Pro; font-weight: 600;}"));
    const int afterFirst = changes;
    EXPECT_GT(afterFirst, 0);
    Utils::applyStyle(&widget, sheet);
    EXPECT_EQ(changes, afterFirst) << "the same text is not set again";
    Utils::applyStyle(nullptr, sheet);
    Utils::setScaleCoefficient(1);
}
