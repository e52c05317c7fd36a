#pragma once

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include "common.shared/tls/builtin_certificate.h"
#include "core/curl_handler.h"
#include "tests/support/fake_service.h"

namespace bench_support
{
    // The main of a transport benchmark: the fake service on loopback answers "/ping" with "pong",
    // its test CA is the built-in certificate, and _service points at it while the benchmarks run.
    inline int run_against_fake_service(int argc, char** argv, testing_support::fake_service*& _service)
    {
        QCoreApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (!qEnvironmentVariableIsSet("PALVEX_BENCH_LOG"))
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

        testing_support::fake_service fake;
        if (!fake.is_running())
        {
            std::fprintf(stderr, "the fake service did not start: %s\n", qPrintable(fake.error()));
            return 1;
        }
        testing_support::fake_response pong;
        pong.body = "pong";
        fake.script_route("GET", "/ping", pong);
        _service = &fake;

        QFile ca(fake.ca_path());
        if (ca.open(QIODevice::ReadOnly))
            common::tls::set_builtin_certificate(ca.readAll().toStdString());
        core::curl_handler::instance().init();

        benchmark::RunSpecifiedBenchmarks();

        core::curl_handler::instance().cleanup();
        _service = nullptr;
        benchmark::Shutdown();
        return 0;
    }
} // namespace bench_support
