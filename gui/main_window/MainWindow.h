#pragma once

#include <map>

#include <QAction>
#include <QPointer>
#include <QWidget>

#include "common.shared/message_processing/text_formatting.h"

class QApplication;

namespace Ui
{
    class MainPage;
    class AppsPage;
    class TextEditEx;

    // The main window; empty so far.
    class MainWindow : public QWidget
    {
        Q_OBJECT

    Q_SIGNALS:
        void needActivate();
        void miniAppPageAdded(const QString& _pageId);

    public:
        MainWindow(QApplication* _app, bool _hasValidLogin, bool _locked, const QString& _validOrFirstLogin);
        ~MainWindow() override;

        // Shows the window normally unless _show is false.
        void initWindow(bool _show);
        void activate();
        void prepareForExit();

        // Available geometry of the window's screen; empty without a screen.
        QRect screenAvailableGeometry() const;
        // Geometry of the screen that holds the centre of the native window; empty without one.
        QRect getScreenGeometry() const;

        // Height of the window's own title bar; the window has none of its own yet.
        int getTitleHeight() const { return 0; }

        void showMessengerPage() {}
        bool isMessengerPageCurrent() const { return true; }
        MainPage* getMessengerPage() const { return nullptr; }
        AppsPage* getAppsPage() const { return nullptr; }

        // One action per text format, with its shortcut; rich text edits add them to themselves.
        using FormatActions = std::map<core::data::format_type, QPointer<QAction>>;
        const FormatActions& getFormatActions() const { return formatActions_; }
        // Active: the edit becomes the target of the format actions, which follow what it can
        // apply. Inactive for the current target: no target and all actions off.
        void setFocusedTextEdit(TextEditEx* _edit, bool _active);
        TextEditEx* focusedTextEdit() const;

    private:
        void updateFormatActions();

        FormatActions formatActions_;
        // the edit while it lives
        TextEditEx* formatTarget_ = nullptr;
        QPointer<QObject> formatTargetGuard_;
    };
} // namespace Ui
