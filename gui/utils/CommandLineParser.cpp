#include "gui/utils/CommandLineParser.h"

namespace Utils
{
    struct CommandLineParser::Private
    {
        QStringList arguments;
        QString executable;
        QString urlCommand;
        bool version = false;
        bool develop = false;
        bool startup = false;

        void parse()
        {
            executable = arguments.value(0);
            const auto at = arguments.indexOf(QStringLiteral("-urlcommand"));
            if (at >= 0 && at + 1 < arguments.size() && !arguments.at(at + 1).startsWith(QLatin1Char('-')))
                urlCommand = arguments.at(at + 1);
            version = arguments.size() > 1 && arguments.at(1) == QLatin1String("--version");
            develop = arguments.contains(QStringLiteral("--develop"));
            startup = arguments.contains(QStringLiteral("/startup"));
        }
    };

    CommandLineParser::CommandLineParser(int _argc, char* _argv[]) : d(std::make_unique<Private>())
    {
        for (int i = 0; i < _argc; ++i)
            d->arguments.push_back(QString::fromLocal8Bit(_argv[i]));
        d->parse();
    }

    CommandLineParser::CommandLineParser(const QStringList& _arguments) : d(std::make_unique<Private>())
    {
        d->arguments = _arguments;
        d->parse();
    }

    CommandLineParser::~CommandLineParser() = default;

    const QString& CommandLineParser::getExecutable() const
    {
        return d->executable;
    }

    QString CommandLineParser::getArgument(int _index) const
    {
        return _index < 0 ? QString() : d->arguments.value(_index);
    }

    int CommandLineParser::argumentCount() const
    {
        return d->arguments.size();
    }

    const QString& CommandLineParser::getUrlCommand() const
    {
        return d->urlCommand;
    }

    bool CommandLineParser::hasUrlCommand() const
    {
        return !d->urlCommand.isEmpty();
    }

    bool CommandLineParser::isVersion() const
    {
        return d->version;
    }

    bool CommandLineParser::isDevelop() const
    {
        return d->develop;
    }

    bool CommandLineParser::isStartup() const
    {
        return d->startup;
    }
} // namespace Utils
