// Plays a messenger process for the tests of the local channel and the shutdown helper.
//   palvex serve                      the main instance; prints "ready", then every URL it is handed
//   palvex serve-ignoring-shutdown    a main instance that acknowledges "shutdown_process" but stays
//   palvex send-url URL               a second instance handing its URL over; exit code 0 once sent
//   palvex idle                       a messenger without a channel; prints "ready" and waits to be killed
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include "gui.shared/local_peer/local_peer.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";

    if (std::strcmp(mode, "send-url") == 0 && argc > 2)
    {
        Utils::LocalPeer peer(nullptr, false);
        QObject::connect(&peer, &Utils::LocalPeer::commandSent, &app, [] { QCoreApplication::exit(0); });
        QObject::connect(&peer, &Utils::LocalPeer::error, &app, [] { QCoreApplication::exit(3); });
        peer.sendUrlCommand(QString::fromLocal8Bit(argv[2]));
        return app.exec();
    }

    if (std::strcmp(mode, "idle") == 0)
    {
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;)
            app.exec();
    }

    const bool serve = std::strcmp(mode, "serve") == 0;
    const bool ignoreShutdown = std::strcmp(mode, "serve-ignoring-shutdown") == 0;
    if (!serve && !ignoreShutdown)
        return 2;

    Utils::LocalPeer peer(nullptr, true);
    if (!peer.isListening())
        return 4;
    QObject::connect(&peer, &Utils::LocalPeer::schemeUrl,
                     [](const QString& _url)
                     {
                         std::printf("url %s\n", _url.toUtf8().constData());
                         std::fflush(stdout);
                     });
    std::printf("ready\n");
    std::fflush(stdout);
    int code = app.exec();
    while (ignoreShutdown)
        code = app.exec();
    return code;
}
