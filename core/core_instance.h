#pragma once

#include <atomic>
#include <mutex>

#include "icore_interface.h"

namespace core
{
    class core_dispatcher;

    // One object behind all three faces of the core, with one reference count: releasing the
    // last reference through any face destroys it. It creates the process's dispatcher and
    // destroys it again.
    class core_instance : public icore_interface, public iconnector, public icore_factory
    {
    public:
        core_instance();
        core_instance(const core_instance&) = delete;
        core_instance& operator=(const core_instance&) = delete;

        int32_t add_ref() override;
        int32_t release() override;

        iconnector* get_core_connector() override;
        iconnector* get_gui_connector() override;
        icore_factory* get_factory() override;

        void link(iconnector* _connector, const common::core_gui_settings& _settings) override;
        void unlink() override;
        void receive_message(std::string_view _name, int64_t _seq, icollection* _collection) override;

        icollection* create_collection() override;

    private:
        ~core_instance() override;

        // Null once another instance has replaced this one's dispatcher.
        core_dispatcher* own_dispatcher() const;

        std::atomic<int32_t> ref_count_{1};
        std::mutex gui_connector_mutex_;
        iconnector* gui_connector_ = nullptr;
        // The dispatcher this instance created; a later instance may have replaced it.
        core_dispatcher* dispatcher_ = nullptr;
    };
} // namespace core
