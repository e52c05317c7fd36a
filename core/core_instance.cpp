#include "core_instance.h"

#include <exception>

#include <QtGlobal>

#include "collection.h"
#include "core.h"

namespace core
{
    bool create_core_instance(icore_interface** _core)
    {
        if (!_core)
            return true;
        try
        {
            *_core = new core_instance();
        }
        catch (const std::exception& _e)
        {
            qCritical("core instance cannot be created: %s", _e.what());
            *_core = nullptr;
        }
        return true;
    }

    core_instance::core_instance()
    {
        // destroys a dispatcher stored before, if any
        g_core = std::make_unique<core_dispatcher>();
        dispatcher_ = g_core.get();
    }

    core_instance::~core_instance()
    {
        if (own_dispatcher())
            g_core.reset();
    }

    core_dispatcher* core_instance::own_dispatcher() const
    {
        return g_core.get() == dispatcher_ ? dispatcher_ : nullptr;
    }

    int32_t core_instance::add_ref()
    {
        return ref_count_.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    int32_t core_instance::release()
    {
        const int32_t count = ref_count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0)
            delete this;
        return count;
    }

    iconnector* core_instance::get_core_connector()
    {
        add_ref();
        return this;
    }

    iconnector* core_instance::get_gui_connector()
    {
        std::lock_guard<std::mutex> lock(gui_connector_mutex_);
        if (gui_connector_)
            gui_connector_->add_ref();
        return gui_connector_;
    }

    icore_factory* core_instance::get_factory()
    {
        add_ref();
        return this;
    }

    void core_instance::link(iconnector* _connector, const common::core_gui_settings& _settings)
    {
        if (_connector)
            _connector->add_ref();
        iconnector* previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(gui_connector_mutex_);
            previous = gui_connector_;
            gui_connector_ = _connector;
        }
        if (previous)
            previous->release();

        if (auto dispatcher = own_dispatcher())
            dispatcher->link(this, _settings);
    }

    void core_instance::unlink()
    {
        if (auto dispatcher = own_dispatcher())
            dispatcher->unlink();

        iconnector* previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(gui_connector_mutex_);
            previous = gui_connector_;
            gui_connector_ = nullptr;
        }
        if (previous)
            previous->release();
    }

    void core_instance::receive_message(std::string_view _name, int64_t _seq, icollection* _collection)
    {
        if (auto dispatcher = own_dispatcher())
            dispatcher->receive_message_from_gui(_name, _seq, _collection);
    }

    icollection* core_instance::create_collection()
    {
        return new collection();
    }
} // namespace core
