#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QUrl>

namespace Utils
{
    // Where a deep link came from: the command line or a second instance, or a link inside the application.
    enum class UrlCommandSource
    {
        External = 0,
        InApp = 1,
    };

    // A parsed deep link. A plain UrlCommand is never valid and does nothing.
    class UrlCommand
    {
    public:
        virtual ~UrlCommand() = default;
        virtual void execute() {}
        // false for the commands that must also run while nobody is signed in
        virtual bool requiresSignIn() const { return true; }
        bool isValid() const { return valid_; }

    protected:
        bool valid_ = false;
    };

    // The browser's answer to a sign-in, a provider sign-in or a provider linking page.
    class AuthBrowserResult : public UrlCommand
    {
    public:
        explicit AuthBrowserResult(const QUrl& _url);
        void execute() override;
        bool requiresSignIn() const override { return false; }

        void handleBrowserResponse();
        void handleProviderBrowserResponse();

    private:
        QUrl url_;
    };

    // The answer of an authorisation window opened for a mini app.
    class AuthModalResult : public UrlCommand
    {
    public:
        AuthModalResult(const QString& _redirectQuery, const QString& _requestId);
        void execute() override;

        const QString& redirectQuery() const { return redirectQuery_; }
        const QString& requestId() const { return requestId_; }

    private:
        QString redirectQuery_;
        QString requestId_;
    };

    // Always a command; an invalid one when the URL is none.
    std::unique_ptr<UrlCommand> parseUrlCommand(const QString& _url, UrlCommandSource _source);

    // The application's own URL schemes, from "register_url_scheme_csv"; read once per process.
    const QStringList& registeredUrlSchemes();
    bool isRegisteredScheme(const QString& _scheme);

    // The URL as a log line may show it: scheme, host and path, the query's names with masked
    // values, a masked fragment and user part.
    QString maskedUrlForLog(const QString& _url);
    // The URL with the values of the sign-in items ("client_id", "atoken", "code", "state") masked,
    // everything else as it stands.
    QString maskAuthItemsForLog(const QUrl& _url);
} // namespace Utils
