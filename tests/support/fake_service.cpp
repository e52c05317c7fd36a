#include "fake_service.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include "tests/support/source_tree.h"

namespace
{
    // Making the certificates takes a moment on a loaded machine.
    constexpr int start_timeout_ms = 30000;

    QJsonArray to_json(const testing_support::header_list& _headers)
    {
        QJsonArray result;
        for (const auto& [name, value] : _headers)
            result.append(QJsonArray{name, value});
        return result;
    }

    QJsonObject to_json(const testing_support::fake_response& _r)
    {
        QJsonObject o{
            {"status", _r.status},
            {"headers", to_json(_r.headers)},
            {"body_base64", QString::fromLatin1(_r.body.toBase64())},
        };
        if (!_r.encoding.isEmpty())
            o["encoding"] = _r.encoding;
        if (!_r.dictionary.isEmpty())
            o["dictionary"] = _r.dictionary;
        if (_r.delay_seconds > 0)
            o["delay"] = _r.delay_seconds;
        if (_r.stall_seconds > 0)
            o["stall"] = _r.stall_seconds;
        if (_r.hold_seconds > 0)
            o["hold"] = _r.hold_seconds;
        if (_r.drop == testing_support::fake_response::drop_mode::before_headers)
            o["drop"] = "before_headers";
        else if (_r.drop == testing_support::fake_response::drop_mode::in_body)
            o["drop"] = "in_body";
        if (_r.split_at >= 0)
            o["split_at"] = _r.split_at;
        return o;
    }

    testing_support::fake_request request_from_json(const QJsonObject& _o)
    {
        testing_support::fake_request r;
        r.scheme = _o["scheme"].toString();
        r.method = _o["method"].toString();
        r.path = _o["path"].toString();
        r.query = _o["query"].toString();
        for (const auto& h : _o["headers"].toArray())
            r.headers.emplace_back(h.toArray().at(0).toString(), h.toArray().at(1).toString());
        r.body = QByteArray::fromBase64(_o["body_base64"].toString().toLatin1());
        r.raw_body = QByteArray::fromBase64(_o["raw_base64"].toString().toLatin1());
        r.decode_error = _o["decode_error"].toString();
        for (const auto& f : _o["form"].toArray())
            r.form.emplace_back(f.toArray().at(0).toString(), f.toArray().at(1).toString());
        r.json = _o["json"];
        r.status = _o["status"].toInt();
        r.protocol = _o["protocol"].toString();
        r.connection = _o["connection"].toInt();
        return r;
    }

    // The real interpreter behind _python when it can serve HTTP/2 (python3-h2), else empty. python3 on
    // PATH may be a version-manager shim costing half a second a start, so this is asked once.
    QString interpreter_with_h2(const QString& _python)
    {
        if (_python.isEmpty())
            return {};
        QProcess p;
        p.start(_python,
                {QStringLiteral("-c"), QStringLiteral("import importlib.util, sys; "
                                                      "print(sys.executable) if importlib.util.find_spec('h2') else sys.exit(1)")});
        if (!p.waitForFinished(start_timeout_ms) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        const QString real = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return QFileInfo(real).isExecutable() ? real : _python;
    }

    // python3 on PATH, or Debian's own, which has the Debian packages; without either, python3 on PATH
    // (the service then says what is missing).
    QString find_python()
    {
        static const QString python = []
        {
            const QString on_path = QStandardPaths::findExecutable(QStringLiteral("python3"));
            for (const QString& candidate : {on_path, QStringLiteral("/usr/bin/python3")})
            {
                if (const QString found = interpreter_with_h2(candidate); !found.isEmpty())
                    return found;
            }
            return on_path;
        }();
        return python;
    }

    const char* certificate_name(testing_support::fake_certificate _c)
    {
        switch (_c)
        {
        case testing_support::fake_certificate::good:
            return "good";
        case testing_support::fake_certificate::other_ca:
            return "other_ca";
        case testing_support::fake_certificate::self_signed:
            return "self_signed";
        case testing_support::fake_certificate::expired:
            return "expired";
        }
        return "good";
    }
} // namespace

namespace testing_support
{
    QString fake_request::header(const QString& _name) const
    {
        for (const auto& [name, value] : headers)
        {
            if (name.compare(_name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    QString fake_request::query_item(const QString& _name) const
    {
        return QUrlQuery(query).queryItemValue(_name, QUrl::FullyDecoded);
    }

    QString fake_service::default_script()
    {
        return source_path(QStringLiteral("tests/fake_service/fake_service.py"));
    }

    fake_service::fake_service(const QString& _script)
    {
        start(_script);
    }

    bool fake_service::start(const QString& _script)
    {
        const QString python = find_python();
        if (python.isEmpty())
            return fail(QStringLiteral("python3 not found on PATH"));
        if (!QFileInfo::exists(_script))
            return fail(QStringLiteral("script not found: ") + _script);

        process_ = std::make_unique<QProcess>();
        // Its diagnostics go straight into the test output.
        process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_->start(python, {_script});
        if (!process_->waitForStarted(start_timeout_ms))
            return fail(QStringLiteral("cannot start %1: %2").arg(python, process_->errorString()));

        QByteArray line;
        if (!read_line(line, start_timeout_ms))
            return fail(QStringLiteral("%1 %2 did not announce itself (exit code %3; its stderr is above)")
                            .arg(python, _script)
                            .arg(process_->exitCode()));
        const QJsonObject ready = QJsonDocument::fromJson(line).object();
        if (!ready["ready"].toBool())
            return fail(QStringLiteral("could not start: ") +
                        (ready.contains("error") ? ready["error"].toString() : QString::fromUtf8(line)));
        https_port_ = ready["https_port"].toInt();
        http_port_ = ready["http_port"].toInt();
        ca_path_ = ready["ca"].toString();
        cert_path_ = ready["cert"].toString();
        key_path_ = ready["key"].toString();
        return true;
    }

    fake_service::~fake_service()
    {
        stop();
    }

    void fake_service::stop()
    {
        if (!process_)
            return;
        if (process_->state() == QProcess::Running)
        {
            process_->write("{\"cmd\": \"shutdown\"}\n");
            process_->closeWriteChannel(); // it also ends on end of input
            if (!process_->waitForFinished(5000))
            {
                process_->kill();
                process_->waitForFinished(5000);
            }
        }
        process_.reset();
    }

    bool fake_service::is_running() const
    {
        return process_ && process_->state() == QProcess::Running && https_port_ != 0;
    }

    QString fake_service::base_url() const
    {
        return QStringLiteral("https://127.0.0.1:%1").arg(https_port_);
    }

    QString fake_service::plain_base_url() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(http_port_);
    }

    bool fake_service::fail(const QString& _what)
    {
        error_ = _what;
        ADD_FAILURE() << "fake service: " << _what.toStdString();
        return false;
    }

    bool fake_service::read_line(QByteArray& _line, int _timeout_ms)
    {
        const QDeadlineTimer deadline(_timeout_ms);
        while (!process_->canReadLine())
        {
            if (process_->state() != QProcess::Running || deadline.hasExpired())
                return false;
            process_->waitForReadyRead(int(deadline.remainingTime()));
        }
        _line = process_->readLine();
        return true;
    }

    QJsonObject fake_service::call(QJsonObject _command, int _timeout_ms)
    {
        const QString cmd = _command["cmd"].toString();
        if (!is_running())
        {
            fail(cmd + QStringLiteral(": the service is not running") + (error_.isEmpty() ? QString() : " (" + error_ + ")"));
            return {};
        }
        process_->write(QJsonDocument(_command).toJson(QJsonDocument::Compact) + '\n');
        process_->waitForBytesWritten(_timeout_ms);
        QByteArray line;
        if (!read_line(line, _timeout_ms))
        {
            fail(cmd + QStringLiteral(": no reply (state %1, exit code %2)").arg(process_->state()).arg(process_->exitCode()));
            return {};
        }
        QJsonObject reply = QJsonDocument::fromJson(line).object();
        if (!reply["ok"].toBool())
        {
            fail(cmd + QStringLiteral(" failed: ") + (reply.contains("error") ? reply["error"].toString() : QString::fromUtf8(line)));
            return {};
        }
        return reply;
    }

    bool fake_service::script_route(const QString& _method, const QString& _path, const std::vector<fake_response>& _responses,
                                    const std::map<QString, QString>& _query)
    {
        QJsonArray responses;
        for (const auto& r : _responses)
            responses.append(to_json(r));
        QJsonObject query;
        for (const auto& [name, value] : _query)
            query[name] = value;
        return !call({{"cmd", "route"}, {"method", _method}, {"path", _path}, {"query", query}, {"responses", responses}}).isEmpty();
    }

    bool fake_service::script_route(const QString& _method, const QString& _path, const fake_response& _response,
                                    const std::map<QString, QString>& _query)
    {
        return script_route(_method, _path, std::vector<fake_response>{_response}, _query);
    }

    bool fake_service::set_certificate(fake_certificate _certificate)
    {
        const QJsonObject reply = call({{"cmd", "certificate"}, {"name", certificate_name(_certificate)}});
        if (reply.isEmpty())
            return false;
        cert_path_ = reply["cert"].toString();
        key_path_ = reply["key"].toString();
        return true;
    }

    std::vector<fake_request> fake_service::requests()
    {
        return wait_for_requests(0, 0);
    }

    std::vector<fake_request> fake_service::wait_for_requests(int _count, int _timeout_ms)
    {
        const QJsonObject reply =
            call({{"cmd", "requests"}, {"min_count", _count}, {"timeout", _timeout_ms / 1000.0}}, _timeout_ms + 10000);
        std::vector<fake_request> result;
        for (const auto& r : reply["requests"].toArray())
            result.push_back(request_from_json(r.toObject()));
        return result;
    }

    bool fake_service::clear()
    {
        return !call({{"cmd", "clear"}}).isEmpty();
    }

    int fake_service::release(const QString& _path, int _count)
    {
        QJsonObject command{{"cmd", "release"}};
        if (!_path.isEmpty())
            command["path"] = _path;
        if (_count >= 0)
            command["count"] = _count;
        return call(command).value("released").toInt();
    }

    int fake_service::held(const QString& _path, int _min_count, int _timeout_ms)
    {
        QJsonObject command{{"cmd", "held"}, {"min_count", _min_count}, {"timeout", _timeout_ms / 1000.0}};
        if (!_path.isEmpty())
            command["path"] = _path;
        return call(command, _timeout_ms + 10000).value("count").toInt();
    }
} // namespace testing_support
