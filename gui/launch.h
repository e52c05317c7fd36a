#pragma once

#include <functional>

#include <QStringList>

#include "gui/utils/application/Application.h"

namespace Utils
{
    class CommandLineParser;
}

namespace launch
{
    // What tests replace: the installer check, the run of the application object (from its
    // creation to its destruction; the loop's exit code), the restart, and inside that run the
    // start of a staged update and the application object's own seams.
    struct Seams
    {
        std::function<bool()> installerIsRunning;
        std::function<int(const Utils::CommandLineParser&, int& _argc, char** _argv)> run;
        std::function<void(const QString& _program, const QStringList& _arguments)> restart;
        std::function<bool()> runStagedUpdate;
        Utils::Application::Seams application;
    };

    // The messenger's main function; returns the process's exit code.
    int main(int _argc, char* _argv[], const Seams& _seams = {});

    // The application object's life: hand-over or the messenger's run and ordered shut-down.
    int runApplication(const Utils::CommandLineParser& _parser, int& _argc, char** _argv, const Seams& _seams = {});
} // namespace launch
