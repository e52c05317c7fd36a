#pragma once

#include <QString>

namespace core
{
    class coll_helper;

    // The summary of well-known keys that both directions of the message log append.
    void append_message_log_summary(QString& _line, const coll_helper& _c);
} // namespace core
