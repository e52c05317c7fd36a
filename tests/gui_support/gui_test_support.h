#pragma once

#include <functional>

#include <QList>
#include <QString>

class QImage;

class QObject;
class QWidget;

namespace Ui
{
    class GeneralDialog;
}

namespace testing_support
{
    class fake_core;

    // A new dispatcher talking to _core, once the messages it posts at start are handled.
    void dispatch_to(fake_core* _core);

    // The credential store of the GUI becomes a key file in the test's data folder, so that no
    // test ever reads or writes the desktop's secret service.
    void use_file_credential_store();

    // Widgets below _root (itself included) whose automation name is _name.
    QList<QWidget*> find_by_automation_name(QWidget* _root, const QString& _name);
    QWidget* find_one_by_automation_name(QWidget* _root, const QString& _name);

    // Runs the event loop until _done holds or about 20 s have passed; returns _done().
    bool wait_until(const std::function<bool()>& _done);
    // The same, running _again every _againMs while the condition does not hold: for input that a
    // loaded display may drop (a key or a hover the window manager took while moving the focus).
    bool wait_until(const std::function<bool()>& _done, const std::function<void()>& _again, int _againMs);

    // Saves a screenshot as <name>_<dpi>_<variant>.png in PALVEX_SCREENSHOT_DIR ("screenshots" when
    // unset), dpi being the primary screen's.
    bool saveScreenshot(const QImage& _image, const QString& _name, const QString& _variant);

    // Runs _act once on the visible general dialog, as soon as its loop runs; for the code that
    // opens one and waits on it.
    void while_dialog_runs(std::function<void(Ui::GeneralDialog*)> _act);

    // The program's own faces and family substitutions, as the shell loads them at start; once.
    // Returns whether every face loaded.
    bool load_program_fonts();

    // The emoji catalogue with its pictures, as the program builds it at sign-in.
    void initEmojiCatalogue();
} // namespace testing_support
