#pragma once

#include <cstdint>

namespace core
{
    class coll_helper;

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

        // Once only; "enabled" of the collection switches the periodic check on.
        void init(const coll_helper& _params);
        // Checks on behalf of the request _seq; nothing to check against yet.
        void check(int64_t _seq, const coll_helper& _params);
        // Runs the downloaded update; false while none was downloaded.
        bool run();

        bool is_initialized() const { return initialized_; }

    private:
        bool initialized_ = false;
    };
} // namespace core
