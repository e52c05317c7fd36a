#pragma once

#include <QString>

namespace testing_support
{
    // A file or folder of the source tree, given relative to its root.
    // Only the test helpers' own source carries the root: every other object stays the same in
    // every clone of the tree, so clones share their compiler cache.
    QString source_path(const QString& _relative);

    // A file beside the running test program, given relative to the program's folder.
    QString program_path(const QString& _relative);
} // namespace testing_support
