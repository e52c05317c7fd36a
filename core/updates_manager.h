#pragma once

namespace core
{
    // Checks for and prepares updates of the program. Checks come with the update service;
    // for now it only has its life cycle.
    class updates_manager
    {
    public:
        updates_manager();
        ~updates_manager();

        updates_manager(const updates_manager&) = delete;
        updates_manager& operator=(const updates_manager&) = delete;

        // Before deletion.
        void stop();
    };
} // namespace core
