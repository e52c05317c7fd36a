#pragma once

#include <cstdint>
#include <string_view>

#include "ibase.h"

namespace common
{
    struct core_gui_settings;
}

// The GUI/core boundary: the GUI reaches the core only through these interfaces and messages.
namespace core
{
    class icollection;
    class iconnector;
    class icore_factory;

    // The core as the GUI holds it.
    class icore_interface : public ibase
    {
    public:
        // Each adds a reference that the caller releases.
        virtual iconnector* get_core_connector() = 0;
        // Null before link.
        virtual iconnector* get_gui_connector() = 0;
        virtual icore_factory* get_factory() = 0;
    };

    // One side of the boundary as the other side sends to it.
    class iconnector : public ibase
    {
    public:
        virtual void link(iconnector* _connector, const common::core_gui_settings& _settings) = 0;
        virtual void unlink() = 0;
        // The receiver adds a reference of its own when it keeps the collection; the caller
        // releases its reference after the call. The GUI's side is called from any core thread.
        virtual void receive_message(std::string_view _name, int64_t _seq, icollection* _collection) = 0;
    };

    class icore_factory : public ibase
    {
    public:
        // A new empty collection holding one reference for the caller.
        virtual icollection* create_collection() = 0;
    };

    // The one entry point of the core: stores a new core instance (one reference, owned by the
    // caller) in _core, null when it could not be created. Always returns true.
    bool create_core_instance(icore_interface** _core);
} // namespace core
