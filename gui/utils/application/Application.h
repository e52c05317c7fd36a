#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QObject>
#include <QStringList>

#include "gui/core_dispatcher.h"

namespace common::utils
{
    class InstanceGuard;
}

namespace Ui
{
    class MainWindow;
}

namespace Utils
{
    class CommandLineParser;
    class LocalPeer;
    class NativeEventFilter;
    class ServiceUrlsManager;

    // The Qt application; it passes every event on unchanged.
    class IMApp : public QApplication
    {
    public:
        IMApp(int& _argc, char** _argv) : QApplication(_argc, _argv) {}
        bool notify(QObject* _receiver, QEvent* _event) override { return QApplication::notify(_receiver, _event); }
    };

    // The messenger's application object: the Qt application, the single-instance guard and
    // channel, the main window and the URL commands.
    class Application : public QObject
    {
        Q_OBJECT

    Q_SIGNALS:
        void miniAppAdded(const QString& miniAppId);

    public:
        // What tests replace: the core, the screen's logical DPI and the Qt application's arguments.
        struct Seams
        {
            Ui::core_dispatcher::Seams dispatcher;
            std::function<double()> logicalDpi;
            std::optional<QStringList> arguments;
        };

        // Makes the Qt application unless one exists already (tests).
        Application(int& _argc, char* _argv[], Seams _seams = {});
        ~Application() override;

        bool init(const CommandLineParser& _parser);
        bool isMainInstance() const;
        int exec();
        int switchInstance(const CommandLineParser& _parser);
        void resetMainWindow();
        Ui::MainWindow* mainWindow() const;
        void initStyle(const QString& _style);
        void executeUrlCommand(const QString& _url);

        // Reads a JSON file of chat folders into the folder manager.
        static void loadFolders(const QString& _path);
        static QString foldersFilePath();

        LocalPeer* localPeer() const { return peer_.get(); }
        ServiceUrlsManager* serviceUrlsManager() const { return serviceUrls_.get(); }

    public Q_SLOTS:
        void receiveUrlCommand(const QString& _urlCommand);

    private Q_SLOTS:
        void coreLogins(bool _hasValidLogin, bool _locked, const QString& _validOrFirstLogin);
        void guiSettings();
        void onConfigChanged();
        void getHwndAndActivate();
        void onHwndReceived(uint32_t _hwnd);

    private:
        void addFonts();

        Seams seams_;
        std::unique_ptr<Ui::MainWindow> mainWindow_;
        std::unique_ptr<LocalPeer> peer_;
        std::unique_ptr<QApplication> app_;
        std::unique_ptr<ServiceUrlsManager> serviceUrls_;
        std::unique_ptr<NativeEventFilter> nativeFilter_;
        QString urlCommand_;
        bool foldersEnabled_ = false;
        std::unique_ptr<common::utils::InstanceGuard> guard_;
        QMetaObject::Connection urlOnLogin_;
    };
} // namespace Utils
