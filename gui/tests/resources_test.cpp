// Every resource picture the GUI names exists at every scale, and the icon generator draws what
// its list asks for.
#include <gtest/gtest.h>

#include <set>

#include <QDirIterator>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "gui/utils/image_utils.h"
#include "gui/utils/utils.h"
#include "tests/support/source_tree.h"

namespace
{
    const double resourceTestScales[] = {1.0, 1.25, 1.5, 2.0};

    // ":/…" names inside the string literals of the GUI's own sources (not its tests). Names
    // completed at run time (ending in "/" or followed by an argument) cannot be checked.
    std::set<QString> resourceLiterals()
    {
        static const QRegularExpression literal(QStringLiteral(R"re("(?:[^"\\\n]|\\.)*")re"));
        static const QRegularExpression name(QStringLiteral(R"re((?<![A-Za-z0-9]):/[A-Za-z0-9_./\-]+)re"));
        std::set<QString> names;
        QDirIterator it(testing_support::source_path(QStringLiteral("gui")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const auto path = it.next();
            if (path.contains(QLatin1String("/tests/")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const auto text = QString::fromUtf8(file.readAll());
            for (auto l = literal.globalMatch(text); l.hasNext();)
            {
                const auto content = l.next().captured(0);
                for (auto n = name.globalMatch(content); n.hasNext();)
                {
                    const auto m = n.next();
                    const auto found = m.captured(0);
                    const int end = m.capturedEnd(0);
                    const bool completedLater =
                        found.endsWith(QLatin1Char('/')) || (end < content.size() && content[end] == QLatin1Char('%'));
                    if (!completedLater)
                        names.insert(found);
                }
            }
        }
        return names;
    }

    // Fonts and the built-in theme description come from generators of their own and are no
    // pictures; pictures under those folders are checked like all others.
    bool isNonImageResource(const QString& _name)
    {
        // the emoji pictures come from their own file at run time, and their default pictures are
        // absent on purpose (the catalogue falls back to a transparent square)
        return _name.startsWith(QLatin1String(":/fonts/")) || _name == QLatin1String(":/themes/default_meta") ||
               _name.startsWith(QLatin1String(":/apple_emoji/")) || _name.startsWith(QLatin1String(":/emoji/"));
    }

    // The names of the icon list.
    std::vector<QString> listedIcons()
    {
        std::vector<QString> names;
        QFile list(testing_support::source_path(QStringLiteral("gui/resources/icons/icons.txt")));
        EXPECT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
        while (!list.atEnd())
        {
            const auto line = QString::fromUtf8(list.readLine()).trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                names.push_back(line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
        }
        return names;
    }

    // Opens the picture at every scale; the failures as "name at scale".
    QStringList unreadableAtSomeScale(const QString& _name)
    {
        QStringList failures;
        for (const double scale : resourceTestScales)
        {
            Utils::setScaleCoefficient(scale);
            const auto scaled = Utils::parse_image_name(_name);
            QImageReader reader(scaled);
            if (reader.read().isNull())
                failures.push_back(QStringLiteral("%1 at %2: %3").arg(scaled).arg(scale).arg(reader.errorString()));
        }
        Utils::setScaleCoefficient(1.0);
        return failures;
    }

    struct IconRun
    {
        int exitCode = -1;
        QString errors;
    };

    IconRun runIconGenerator(const QString& _list, const QString& _outDir)
    {
        QTemporaryDir dir;
        const auto listPath = dir.filePath(QStringLiteral("icons.txt"));
        QFile file(listPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(_list.toUtf8());
        file.close();
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(environment);
        process.start(testing_support::program_path(QStringLiteral("palvex_make_icons")), {listPath, _outDir});
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardError())};
    }
} // namespace

TEST(Resources, everyNamedPictureOpensAtEveryScale)
{
    QStringList failures;
    int checked = 0;
    for (const auto& name : resourceLiterals())
    {
        if (isNonImageResource(name))
            continue;
        ++checked;
        failures += unreadableAtSomeScale(name);
    }
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(QLatin1Char('\n')));
    RecordProperty("checked", checked);
}

TEST(Resources, everyListedIconOpensAtEveryScale)
{
    const auto icons = listedIcons();
    for (const char* needed :
         {":/controls/arrow_a_100", ":/context_menu/cascade_arrow_100", ":/context_menu/cascade_arrow_100_dark", ":/placeholders/good_100"})
        EXPECT_NE(std::find(icons.begin(), icons.end(), QString::fromLatin1(needed)), icons.end()) << needed;
    for (const auto& name : icons)
    {
        const auto failures = unreadableAtSomeScale(name);
        EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(QLatin1Char('\n')));
    }
}

TEST(IconGenerator, drawsLayersAndRasterVariants)
{
    QTemporaryDir out;
    const auto run = runIconGenerator(QStringLiteral("# a comment\n"
                                                     ":/t/ring_100 circle 20x10 stroke=2 border=#ff0000 bg=#00ff00\n"
                                                     ":/t/100/tick.png check 16x16 bg=#000000\n"
                                                     ":/t/plain.png plus 8x8 bg=#0000ff\n"
                                                     ":/t/dot_100 circle 12x12 format=png borderbg=#00ff00\n"),
                                      out.path());
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.errors);

    QFile qrc(out.filePath(QStringLiteral("icons.qrc")));
    ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
    const auto collection = QString::fromUtf8(qrc.readAll());
    // one SVG under every scale name
    for (const char* alias : {"t/ring_100", "t/ring_125", "t/ring_150", "t/ring_200"})
        EXPECT_TRUE(collection.contains(QStringLiteral("alias=\"%1\">svg/t/ring_100.svg<").arg(QLatin1String(alias)))) << alias;

    // the layers are elements of their own, and only the ones listed
    QFile svg(out.filePath(QStringLiteral("svg/t/ring_100.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const auto svgText = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(svgText.contains(QLatin1String("id=\"border\"")));
    EXPECT_TRUE(svgText.contains(QLatin1String("id=\"bg\"")));
    EXPECT_FALSE(svgText.contains(QLatin1String("id=\"borderbg\"")));

    // raster names are PNG renderings, one per scale for a "/100/" folder
    const std::pair<const char*, QSize> rasters[] = {
        {"png/t/100/tick.png", QSize(16, 16)},
        {"png/t/125/tick.png", QSize(20, 20)},
        {"png/t/150/tick.png", QSize(24, 24)},
        {"png/t/200/tick.png", QSize(32, 32)},
        {"png/t/plain.png", QSize(8, 8)},
        // format=png: PNG under every scale name
        {"png/t/dot_100.png", QSize(12, 12)},
        {"png/t/dot_125.png", QSize(15, 15)},
        {"png/t/dot_200.png", QSize(24, 24)},
    };
    for (const auto& [file, size] : rasters)
    {
        QImageReader reader(out.filePath(QString::fromLatin1(file)));
        EXPECT_EQ(reader.format(), QByteArrayLiteral("png")) << file;
        EXPECT_EQ(reader.size(), size) << file;
    }
    EXPECT_TRUE(collection.contains(QLatin1String("alias=\"t/150/tick.png\">png/t/150/tick.png<")));
    EXPECT_TRUE(collection.contains(QLatin1String("alias=\"t/dot_150\">png/t/dot_150.png<")));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("png/t/plain_125.png"))));
}

TEST(IconGenerator, refusesBadLines)
{
    const char* lists[] = {
        ":/a_100 blob 10x10 bg=#000000\n",                                 // unknown shape
        ":/a_100 check 10x10 border=#000000\n",                            // a layer the shape lacks
        ":/a_100 check 10 bg=#000000\n",                                   // no height
        ":/a_100 check 10x10 bg=#notacolour\n",                            // bad colour
        ":/a_100 check 10x10\n",                                           // no layer
        "a_100 check 10x10 bg=#000000\n",                                  // not a resource name
        ":/a_100 check 10x10 bg=#000000\n:/a_100 plus 10x10 bg=#000000\n", // made twice
    };
    for (const char* list : lists)
    {
        QTemporaryDir out;
        const auto run = runIconGenerator(QString::fromLatin1(list), out.path());
        EXPECT_NE(run.exitCode, 0) << list;
        EXPECT_TRUE(run.errors.contains(QLatin1String("make_icons: line "))) << qPrintable(run.errors);
    }
}
