#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace common::utils::installer
{
    class ShutdownHelperPrivate;

    // Makes sure no messenger of this user runs before the installer replaces its files: asks the
    // main instance over the local channel to exit and ends every messenger process that is still
    // there. All the work happens, blocking, in the constructor.
    class ShutdownHelper
    {
    public:
        ShutdownHelper();
        // Looks only at the processes the filter accepts (tests keep to the processes they started).
        explicit ShutdownHelper(std::function<bool(uint32_t)> _processFilter);
        ~ShutdownHelper();

        ShutdownHelper(const ShutdownHelper&) = delete;
        ShutdownHelper& operator=(const ShutdownHelper&) = delete;

        // The messenger processes found when it started.
        const std::vector<uint32_t>& targetProcessIds() const;

    private:
        std::unique_ptr<ShutdownHelperPrivate> d;
    };
} // namespace common::utils::installer
