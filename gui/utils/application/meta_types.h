#pragma once

namespace Utils
{
    // Registers the program's own types that travel in queued signals and QVariants under the
    // names the signals use. Idempotent.
    void registerCustomMetaTypes();
} // namespace Utils
