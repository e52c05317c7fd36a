#include <QtTest>
#include <QWidget>

#include "common.shared/gui/VirtualDesktopManager.h"
#include "common.shared/gui/window_utils.h"

using common::utils::detail::is_covered;
using common::utils::detail::stacked_window;

Q_DECLARE_METATYPE(stacked_window)

class WindowUtilsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coverage_data()
    {
        QTest::addColumn<QVector<stacked_window>>("above");
        QTest::addColumn<bool>("covered");

        const auto window = [](QRect _rect, bool _visible = true, bool _cloaked = false) {
            return stacked_window{_rect, _visible, _cloaked};
        };
        // The window is QRect(0, 0, 100, 100).
        QTest::newRow("nothing above") << QVector<stacked_window>{} << false;
        QTest::newRow("beside it") << QVector<stacked_window>{window({100, 0, 50, 50})} << false;
        QTest::newRow("30% covered") << QVector<stacked_window>{window({0, 0, 30, 100})} << false;
        QTest::newRow("half covered") << QVector<stacked_window>{window({0, 0, 50, 100})} << true;
        QTest::newRow("70% covered") << QVector<stacked_window>{window({0, 0, 70, 100})} << true;
        QTest::newRow("exactly 60% visible") << QVector<stacked_window>{window({0, 0, 40, 100})} << false;
        QTest::newRow("two windows together") << QVector<stacked_window>{window({0, 0, 30, 100}), window({0, 0, 100, 20})} << true;
        QTest::newRow("overlapping windows count once")
            << QVector<stacked_window>{window({0, 0, 30, 100}), window({0, 0, 30, 100})} << false;
        QTest::newRow("fully covered") << QVector<stacked_window>{window({-10, -10, 200, 200})} << true;
        QTest::newRow("invisible") << QVector<stacked_window>{window({0, 0, 100, 100}, false)} << false;
        QTest::newRow("cloaked") << QVector<stacked_window>{window({0, 0, 100, 100}, true, true)} << false;
    }

    void coverage()
    {
        QFETCH(QVector<stacked_window>, above);
        QFETCH(bool, covered);
        QCOMPARE(is_covered(QRect(0, 0, 100, 100), std::vector<stacked_window>(above.begin(), above.end())), covered);
    }

    // Runs against a real X server (see the x11 test entry); skipped on other platforms.
    void x11_stacking_order()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        QWidget below;
        below.setGeometry(0, 0, 200, 200);
        below.show();
        QVERIFY(QTest::qWaitForWindowExposed(&below));
        QVERIFY(!common::utils::is_window_covered(&below));

        QWidget above;
        above.setGeometry(0, 0, 100, 200);
        above.show();
        QVERIFY(QTest::qWaitForWindowExposed(&above));
        QTRY_VERIFY(common::utils::is_window_covered(&below));
        QVERIFY(!common::utils::is_window_covered(&above));

        above.setGeometry(0, 0, 60, 200);
        QTRY_VERIFY(!common::utils::is_window_covered(&below));
        above.setGeometry(0, 0, 100, 200);
        QTRY_VERIFY(common::utils::is_window_covered(&below));
        above.hide();
        QTRY_VERIFY(!common::utils::is_window_covered(&below));
    }

    void hidden_window_is_not_covered()
    {
        QWidget w;
        QVERIFY(!common::utils::is_window_covered(&w));
        QVERIFY(!common::utils::is_window_covered(nullptr));
    }

    void space_key_follows_key_events()
    {
        QWidget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!common::utils::is_space_pressed());
        QTest::keyPress(&w, Qt::Key_Space);
        QVERIFY(common::utils::is_space_pressed());
        QTest::keyRelease(&w, Qt::Key_A);
        QVERIFY(common::utils::is_space_pressed());
        QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&w, &repeat);
        QVERIFY2(common::utils::is_space_pressed(), "an auto-repeat release does not end the press");
        QTest::keyRelease(&w, Qt::Key_Space);
        QVERIFY(!common::utils::is_space_pressed());
    }

    void moving_between_desktops_is_harmless()
    {
        QWidget first;
        first.setGeometry(10, 20, 300, 200);
        QWidget second;
        second.setGeometry(40, 50, 120, 90);
        common::utils::move_to_current_desktop(&first, &second);
        // the window manager keeps a window where it is: nothing moves, nothing is shown
        QCOMPARE(first.geometry(), QRect(10, 20, 300, 200));
        QCOMPARE(second.geometry(), QRect(40, 50, 120, 90));
        QVERIFY(!first.isVisible());
        QVERIFY(!second.isVisible());
    }
};

QTEST_MAIN(WindowUtilsTest)
#include "window_utils_test.moc"
