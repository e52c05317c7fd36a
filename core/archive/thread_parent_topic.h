#pragma once

#include "common.shared/archive/thread_parent_topic_type.h"

namespace core::archive
{
    // The object a thread hangs on.
    struct thread_parent_topic : thread_parent_topic_type
    {
    };
} // namespace core::archive
