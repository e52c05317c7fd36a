#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QProcess;

namespace testing_support
{
    using header_list = std::vector<std::pair<QString, QString>>;

    // One scripted answer of the fake service.
    struct fake_response
    {
        enum class drop_mode
        {
            none,
            before_headers, // connection closed without any response (HTTP/2: the stream is reset)
            in_body,        // headers and split_at bytes of the body, then closed (or reset)
        };

        int status = 200;
        header_list headers;
        QByteArray body;
        QString encoding{};       // "", "gzip" or "zstd"; sets Content-Encoding
        QString dictionary{};     // zstd with this dictionary of zdicts/; sets IM-ZSTD-Response-Dict
        double delay_seconds = 0; // before the headers
        double stall_seconds = 0; // after split_at bytes of the body
        drop_mode drop = drop_mode::none;
        qint64 split_at = -1; // -1: half the body
        // A long poll: the answer waits until the test releases it (fake_service::release) or this
        // many seconds have passed. Recorded when it arrives.
        double hold_seconds = 0;
    };

    // One request as the fake service received it.
    struct fake_request
    {
        QString scheme;     // "https" or "http"
        QString protocol;   // "h2" (HTTPS clients offering it) or "http/1.1"
        int connection = 0; // the same number for requests that came on one connection
        QString method;
        QString path;  // as sent, without the query
        QString query; // raw query string, as sent
        header_list headers;
        QByteArray body;     // decoded from gzip/zstd when Content-Encoding says so
        QByteArray raw_body; // as received
        // A form body ("application/x-www-form-urlencoded") as its fields in wire order, decoded.
        std::vector<std::pair<QString, QString>> form;
        // A body that is JSON text, parsed; null otherwise.
        QJsonValue json;
        QString decode_error;
        int status = 0; // what the service answered

        QString header(const QString& _name) const;     // first value, case-insensitive; empty if absent
        QString query_item(const QString& _name) const; // percent-decoded
    };

    enum class fake_certificate
    {
        good,     // signed by the test CA (ca_path())
        other_ca, // signed by an unrelated CA
        self_signed,
        expired, // signed by the test CA, valid only in 2020
    };

    // The fake messaging service (tests/fake_service/fake_service.py) in a child process:
    // HTTPS (HTTP/2 for clients offering h2, else HTTP/1.1) and plain HTTP on 127.0.0.1,
    // answering only what the test scripted.
    // Every failure is reported as a test failure with the reason; calls then return false/empty.
    class fake_service
    {
    public:
        explicit fake_service(const QString& _script = default_script());
        ~fake_service();
        fake_service(const fake_service&) = delete;
        fake_service& operator=(const fake_service&) = delete;

        static QString default_script();

        bool is_running() const;
        QString error() const { return error_; }

        QString base_url() const;       // "https://127.0.0.1:<port>"
        QString plain_base_url() const; // "http://127.0.0.1:<port>"
        int https_port() const { return https_port_; }
        int http_port() const { return http_port_; }
        QString ca_path() const { return ca_path_; }            // the test CA the client must trust
        QString certificate_path() const { return cert_path_; } // currently served certificate
        QString key_path() const { return key_path_; }          // its private key

        // Answers `_method _path` (and, if given, only requests whose query holds these items)
        // with the responses in turn; the last one repeats. Scripting the same route again replaces it.
        bool script_route(const QString& _method, const QString& _path, const std::vector<fake_response>& _responses,
                          const std::map<QString, QString>& _query = {});
        bool script_route(const QString& _method, const QString& _path, const fake_response& _response,
                          const std::map<QString, QString>& _query = {});

        // New connections get this certificate.
        bool set_certificate(fake_certificate _certificate);

        std::vector<fake_request> requests();
        // Waits until at least _count requests arrived or _timeout_ms passed; returns all of them.
        std::vector<fake_request> wait_for_requests(int _count, int _timeout_ms = 5000);

        // Lets held answers of the path (any path when empty) go, oldest first: _count of them, or all
        // with -1. Returns how many were released.
        int release(const QString& _path = {}, int _count = -1);
        // How many requests of the path (any when empty) are held; waits up to _timeout_ms for _min_count.
        int held(const QString& _path = {}, int _min_count = 0, int _timeout_ms = 5000);

        // Forgets routes and recorded requests and releases every held answer.
        bool clear();
        void stop();

        // Sends one raw command object (for commands later added to the service); empty on failure.
        QJsonObject call(QJsonObject _command, int _timeout_ms = 10000);

    private:
        bool start(const QString& _script);
        bool fail(const QString& _what); // reports a test failure; returns false
        bool read_line(QByteArray& _line, int _timeout_ms);

        std::unique_ptr<QProcess> process_;
        QString error_;
        int https_port_ = 0;
        int http_port_ = 0;
        QString ca_path_;
        QString cert_path_;
        QString key_path_;
    };
} // namespace testing_support
