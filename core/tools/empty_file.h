#pragma once

#include <QString>

namespace core::tools
{
    // Writes an empty file (replacing one that is there), creating missing folders first.
    bool create_empty_file(const QString& _path);
} // namespace core::tools
