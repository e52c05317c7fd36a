#include "get_dialog_gallery.h"

#include "core/connections/wim/log_markers.h"
#include "core/http_request.h"
#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"
#include "core/tools/record_helpers.h"

namespace core::wim
{
    int32_t gallery_answer::unserialize(const rapidjson::Value& _results, bool _with_patch)
    {
        gallery_.emplace(my_aimid_);
        return gallery_->unserialize(_results, _with_patch);
    }

    get_dialog_gallery::get_dialog_gallery(wim_packet_params _params, std::string _aimid, std::string _patch_version,
                                           archive::gallery_entry_id _from, archive::gallery_entry_id _till, int32_t _count,
                                           bool _with_patch)
        : kestrum_packet(std::move(_params)), aimid_(std::move(_aimid)), patch_version_(std::move(_patch_version)), from_(_from),
          till_(_till), count_(_count), with_patch_(_with_patch), result_(aimid_)
    {
    }

    namespace gallery_detail
    {
        rapidjson::Value entry_object(const archive::gallery_entry_id& _id, tools::records::json_allocator& _a)
        {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("mid", _id.msg_id, _a);
            entry.AddMember("seq", _id.seq, _a);
            return entry;
        }
    } // namespace gallery_detail

    int32_t get_dialog_gallery::init_request(const std::shared_ptr<http_request_simple>& _request)
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        auto& a = doc.GetAllocator();

        rapidjson::Value subreq(rapidjson::kObjectType);
        if (from_.empty())
            subreq.AddMember("fromEntryId", "max", a);
        else
            subreq.AddMember("fromEntryId", gallery_detail::entry_object(from_, a), a);
        if (!till_.empty())
            subreq.AddMember("tillEntryId", gallery_detail::entry_object(till_, a), a);
        subreq.AddMember("subreqId", "first", a);
        // negative: the page runs towards older entries
        subreq.AddMember("entryCount", -int64_t(count_), a);
        rapidjson::Value subreqs(rapidjson::kArrayType);
        subreqs.PushBack(std::move(subreq), a);

        rapidjson::Value params(rapidjson::kObjectType);
        tools::records::add_string(params, "sn", aimid_, a);
        tools::records::add_string(params, "galleryPatchVersion", patch_version_.empty() ? std::string_view("init") : patch_version_, a);
        params.AddMember("subreqs", std::move(subreqs), a);
        doc.AddMember("params", std::move(params), a);

        setup_json_request(doc, a, _request, get_method(), false);

        log_replace_functor filter;
        log_markers::add_json_value(filter, "aimsid", aimsid_range_evaluator());
        if (!get_params().full_log)
            filter.add_message_markers();
        _request->set_replace_log_function([filter](tools::binary_stream& _stream) { filter(_stream); });
        return wpie_success;
    }

    int32_t get_dialog_gallery::parse_results(const rapidjson::Value& _results)
    {
        result_.set_my_aimid(get_params().aimid);
        return result_.unserialize(_results, with_patch_);
    }
} // namespace core::wim
