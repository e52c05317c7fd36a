#pragma once

#include <memory>

#include <QString>

namespace Utils
{
    // A parsed deep link. Until the commands arrive, every URL makes a command that needs no
    // sign-in and only logs its URL.
    class UrlCommand
    {
    public:
        explicit UrlCommand(const QString& _url) : url_(_url) {}
        bool isValid() const { return !url_.isEmpty(); }
        bool needsSignIn() const { return false; }
        void execute() const;

    private:
        QString url_;
    };

    std::unique_ptr<UrlCommand> makeUrlCommand(const QString& _url);

    // The URL as a log line may show it: scheme, host and path, the query's names with masked
    // values, a masked fragment and user part.
    QString maskedUrlForLog(const QString& _url);
} // namespace Utils
