#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include <QObject>
#include <QString>
#include <QVector>

namespace Utils
{
    // A maintenance command that arrived as a URL whose host is "service".
    struct ServiceRequest
    {
        using Id = int32_t;
        enum Type : int32_t
        {
            None = 0,
            SendLogsToServer = 1,
            SendLogsToUin = 2,
            Internal = 3,
        };

        virtual ~ServiceRequest() = default;

        Id id = 0;
        Type type = None;
    };

    struct InternalServiceRequest : ServiceRequest
    {
        enum Command : int32_t
        {
            ClearAvatars = 0,
            ClearCache = 1,
            Debug = 2,
            Update = 3,
        };

        explicit InternalServiceRequest(Command _command);

        Command command;
    };

    struct SendLogsToServerRequest : ServiceRequest
    {
        explicit SendLogsToServerRequest(int32_t _maxLogs);

        int32_t maxLogs; // -1: no limit
    };

    struct SendLogsToUinRequest : ServiceRequest
    {
        SendLogsToUinRequest(const QString& _uin, int32_t _maxLogs, int32_t _maxDumps);

        QString uin;
        int32_t maxLogs;  // -1: no limit
        int32_t maxDumps; // -1: no call dumps
    };

    // Runs one request and reports its end with finished().
    class RequestHandler : public QObject
    {
        Q_OBJECT

    public:
        enum class Result
        {
            Success = 0,
            Failure = 1,
        };

        virtual void process() = 0;
        virtual void stop() = 0;

    Q_SIGNALS:
        void finished(Utils::ServiceRequest::Id _id, Utils::RequestHandler::Result _result);
    };

    class InternalServiceHandler : public RequestHandler
    {
        Q_OBJECT

    public:
        explicit InternalServiceHandler(std::shared_ptr<InternalServiceRequest> _request) : request(std::move(_request)) {}
        void process() override;
        void stop() override {}

        std::shared_ptr<InternalServiceRequest> request;
    };

    class SendLogsToServerHandler : public RequestHandler
    {
        Q_OBJECT

    public:
        explicit SendLogsToServerHandler(std::shared_ptr<SendLogsToServerRequest> _request) : request(std::move(_request)) {}
        void process() override;
        void stop() override {}
        void sendLogsFolder(const QString& _path);

        std::shared_ptr<SendLogsToServerRequest> request;
    };

    class SendLogsToUinHandler : public RequestHandler
    {
        Q_OBJECT

    public:
        explicit SendLogsToUinHandler(std::shared_ptr<SendLogsToUinRequest> _request) : request(std::move(_request)) {}
        void process() override;
        void stop() override {}
        void sendLogsFolder(const QString& _path);
        void sendFile(const QString& _path);

        std::shared_ptr<SendLogsToUinRequest> request;
    };

    // Null for a URL that is not a service command.
    std::unique_ptr<ServiceRequest> parseServiceUrl(const QString& _url);
    // Null for a request of no known type.
    std::unique_ptr<RequestHandler> createRequestHandler(const std::shared_ptr<ServiceRequest>& _request);
    // Whether the product configuration lets logs be sent to this contact.
    bool isLogRecipientAllowed(const QString& _uin);

    // The yes-or-no question the log commands ask before anything leaves the machine; tests
    // answer it themselves.
    using ServiceConfirmation = std::function<bool(const QString& _title, const QString& _text)>;
    void setServiceConfirmation(ServiceConfirmation _confirmation);

    // Runs the service commands, keeping each handler until it has finished.
    class ServiceUrlsManager : public QObject
    {
    public:
        ServiceUrlsManager() = default;
        ~ServiceUrlsManager() override;

        void processServiceUrls(const QVector<QString>& _urlsVector);
        void processServiceRequest(const std::shared_ptr<ServiceRequest>& _request);
        void onRequestFinished(ServiceRequest::Id _id);
        void stopAll();
        void clear();
        size_t pendingCount() const { return handlers_.size(); }

    private:
        std::unordered_map<std::shared_ptr<ServiceRequest>, std::unique_ptr<RequestHandler>> handlers_;
    };
} // namespace Utils
