// The session's avatar loader: GUI requests in, "avatars/get/result" out.

#include "avatar_loader.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/tools/file_utils.h"
#include "im.h"

namespace core::wim
{
    namespace im_avatars_detail
    {
        void post_avatar(int64_t _seq, const std::shared_ptr<avatar_context>& _context)
        {
            if (!g_core)
                return;
            coll_helper coll(g_core->create_collection(), true);
            auto& data = _context->avatar_data;
            const auto bytes = data.read_available();
            istream* stream = coll.get()->create_stream();
            stream->write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            coll.set_value_as_stream("avatar", stream);
            stream->release();
            // the next download writes from the start again
            data.reset();
            coll.set_value_as_bool("result", true);
            if (!_context->contact.empty())
                coll.set_value_as_string("contact", _context->contact);
            coll.set_value_as_int("size", _context->size);
            g_core->post_message_to_gui("avatars/get/result", _seq, coll.get());
        }

        void post_avatar_failure(int64_t _seq, const std::shared_ptr<avatar_context>& _context, int32_t _error)
        {
            if (!g_core)
                return;
            coll_helper coll(g_core->create_collection(), true);
            coll.set_value_as_bool("result", false);
            coll.set_value_as_string("contact", _context->contact);
            coll.set_value_as_int("size", _context->size);
            const bool network = _error == wpie_network_error || _error == wpie_resolve_error;
            coll.set_value_as_int("error", network ? 1 : 2);
            g_core->post_message_to_gui("avatars/get/result", _seq, coll.get());
        }
    } // namespace im_avatars_detail

    std::shared_ptr<avatar_loader> im::get_avatar_loader()
    {
        if (!avatar_loader_)
            avatar_loader_ = std::make_shared<avatar_loader>();
        return avatar_loader_;
    }

    void im::get_contact_avatar(int64_t _seq, const std::string& _contact, int32_t _size, bool _force)
    {
        auto context = std::make_shared<avatar_context>();
        context->size = _size;
        context->contact = _contact;
        context->force = _force;
        context->avatars_data_path = tools::wide_from_path(get_avatars_data_path());

        const auto handlers = get_avatar_loader()->get_contact_avatar(_seq, build_packet_params(), std::move(context));
        const auto on_image = [weak = weak_self(), _seq](std::shared_ptr<avatar_context> _context)
        {
            if (weak.lock())
                im_avatars_detail::post_avatar(_seq, _context);
        };
        handlers->completed = on_image;
        handlers->updated = on_image;
        handlers->failed = [weak = weak_self(), _seq](std::shared_ptr<avatar_context> _context, int32_t _error)
        {
            if (weak.lock())
                im_avatars_detail::post_avatar_failure(_seq, _context, _error);
        };
    }

    void im::show_contact_avatar(int64_t, const std::string& _contact, int32_t _size)
    {
        get_avatar_loader()->show_contact_avatar(_contact, _size);
    }

    void im::remove_contact_avatars(int64_t, const std::string& _contact)
    {
        get_avatar_loader()->remove_contact_avatars(_contact, tools::wide_from_path(get_avatars_data_path()));
    }

    void im::set_avatar_loader_params(const wim_packet_params& _params)
    {
        if (avatar_loader_)
            avatar_loader_->resume(_params);
    }
} // namespace core::wim
