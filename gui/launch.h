#pragma once

#include <functional>

#include <QStringList>

namespace Utils
{
    class CommandLineParser;
}

namespace launch
{
    // What tests replace: the installer check, the run of the application object (from its
    // creation to its destruction; the loop's exit code) and the restart.
    struct Seams
    {
        std::function<bool()> installerIsRunning;
        std::function<int(const Utils::CommandLineParser&, int& _argc, char** _argv)> run;
        std::function<void(const QString& _program, const QStringList& _arguments)> restart;
    };

    // The messenger's main function; returns the process's exit code.
    int main(int _argc, char* _argv[], const Seams& _seams = {});

    // The application object's life: hand-over or the messenger's run and ordered shut-down.
    int runApplication(const Utils::CommandLineParser& _parser, int& _argc, char** _argv);
} // namespace launch
