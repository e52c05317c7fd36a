#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace Utils
{
    // The program's arguments, read once before anything else runs. Every comparison is exact.
    class CommandLineParser
    {
    public:
        CommandLineParser(int _argc, char* _argv[]);
        explicit CommandLineParser(const QStringList& _arguments);
        ~CommandLineParser();
        CommandLineParser(const CommandLineParser&) = delete;
        CommandLineParser& operator=(const CommandLineParser&) = delete;

        const QString& getExecutable() const;
        QString getArgument(int _index) const;
        int argumentCount() const;
        const QString& getUrlCommand() const;
        bool hasUrlCommand() const;
        bool isVersion() const;
        bool isDevelop() const;
        bool isStartup() const;

    private:
        struct Private;
        std::unique_ptr<Private> d;
    };
} // namespace Utils
