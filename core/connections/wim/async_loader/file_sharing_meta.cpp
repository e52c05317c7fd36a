#include "file_sharing_meta.h"

#include <limits>
#include <vector>

#include <QtGlobal>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/tools/binary_stream.h"

namespace core::wim::file_sharing_meta_detail
{
    const rapidjson::Value* fsm_member(const rapidjson::Value& _node, const char* _name)
    {
        if (!_node.IsObject())
            return nullptr;
        const auto it = _node.FindMember(_name);
        return it == _node.MemberEnd() ? nullptr : &it->value;
    }

    const rapidjson::Value* fsm_object_member(const rapidjson::Value& _node, const char* _name)
    {
        const auto m = fsm_member(_node, _name);
        return m && m->IsObject() ? m : nullptr;
    }

    void fsm_read_string(const rapidjson::Value& _node, const char* _name, std::string& _out)
    {
        if (const auto m = fsm_member(_node, _name); m && m->IsString())
            _out.assign(m->GetString(), m->GetStringLength());
    }

    void fsm_read_bool(const rapidjson::Value& _node, const char* _name, bool& _out)
    {
        const auto m = fsm_member(_node, _name);
        if (!m)
            return;
        if (m->IsBool())
            _out = m->GetBool();
        else if (m->IsInt())
            _out = m->GetInt() != 0;
        else if (m->IsUint())
            _out = m->GetUint() != 0;
    }

    void fsm_read_int64(const rapidjson::Value& _node, const char* _name, int64_t& _out)
    {
        if (const auto m = fsm_member(_node, _name); m && m->IsInt64())
            _out = m->GetInt64();
    }

    void fsm_read_uint64(const rapidjson::Value& _node, const char* _name, uint64_t& _out)
    {
        if (const auto m = fsm_member(_node, _name); m && m->IsUint64())
            _out = m->GetUint64();
    }

    rapidjson::Value fsm_text(std::string_view _s, rapidjson::Document::AllocatorType& _a)
    {
        return rapidjson::Value(_s.data(), static_cast<rapidjson::SizeType>(_s.size()), _a);
    }
} // namespace core::wim::file_sharing_meta_detail

namespace core::wim
{
    using namespace file_sharing_meta_detail;

    void file_sharing_info::parse(const rapidjson::Value& _node)
    {
        fsm_read_bool(_node, "has_previews", is_previewable);
        fsm_read_string(_node, "dlink", dlink);
        fsm_read_string(_node, "mime", mime);
        fsm_read_string(_node, "file_name", file_name);
        fsm_read_int64(_node, "file_size", file_size);
        fsm_read_string(_node, "md5", md5);
        fsm_read_bool(_node, "trustRequired", trust_required);
        if (const auto av = fsm_object_member(_node, "antivirus"))
            antivirus.unserialize(*av);
        else
            antivirus.result = antivirus::check::result::unchecked;
        cloud_status = cloud_file_status::not_saved;
        if (const auto cloud = fsm_object_member(_node, "cloudFileStatus"))
        {
            if (const auto s = fsm_member(*cloud, "status"); s && s->IsString())
                cloud_status = cloud_file_status_from_string(std::string_view(s->GetString(), s->GetStringLength()));
        }
    }

    void file_sharing_info::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.AddMember("has_previews", is_previewable, _a);
        _node.AddMember("dlink", fsm_text(dlink, _a), _a);
        _node.AddMember("mime", fsm_text(mime, _a), _a);
        _node.AddMember("file_name", fsm_text(file_name, _a), _a);
        _node.AddMember("file_size", file_size, _a);
        _node.AddMember("md5", fsm_text(md5, _a), _a);
        _node.AddMember("trustRequired", trust_required, _a);
        rapidjson::Value av(rapidjson::kObjectType);
        antivirus.serialize(av, _a);
        _node.AddMember("antivirus", av, _a);
        rapidjson::Value cloud(rapidjson::kObjectType);
        cloud.AddMember("status", fsm_text(cloud_file_status_to_string(cloud_status), _a), _a);
        _node.AddMember("cloudFileStatus", cloud, _a);
    }

    void file_sharing_ptt::parse(const rapidjson::Value& _node)
    {
        fsm_read_uint64(_node, "duration", duration);
        fsm_read_bool(_node, "is_recognized", is_recognized);
        fsm_read_string(_node, "language", language);
        fsm_read_string(_node, "text", text);
    }

    void file_sharing_ptt::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.AddMember("duration", duration, _a);
        _node.AddMember("is_recognized", is_recognized, _a);
        _node.AddMember("language", file_sharing_meta_detail::fsm_text(language, _a), _a);
        _node.AddMember("text", file_sharing_meta_detail::fsm_text(text, _a), _a);
    }

    void file_sharing_video::parse(const rapidjson::Value& _node)
    {
        fsm_read_uint64(_node, "duration", duration);
        fsm_read_bool(_node, "has_audio", has_audio);
    }

    void file_sharing_video::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.AddMember("duration", duration, _a);
        _node.AddMember("has_audio", has_audio, _a);
    }

    void file_sharing_audio::parse(const rapidjson::Value& _node)
    {
        fsm_read_uint64(_node, "duration", duration);
    }

    void file_sharing_audio::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.AddMember("duration", duration, _a);
    }

    uint64_t file_sharing_extra::get_duration() const
    {
        if (ptt)
            return ptt->duration;
        if (video)
            return video->duration;
        if (audio)
            return audio->duration;
        return 0;
    }

    void file_sharing_extra::parse(const rapidjson::Value& _node)
    {
        fsm_read_string(_node, "file_type", file_type);
        if (const auto p = fsm_object_member(_node, "ptt"))
        {
            ptt.emplace();
            ptt->parse(*p);
        }
        else if (const auto v = fsm_object_member(_node, "video"))
        {
            video.emplace();
            video->parse(*v);
        }
        else if (const auto a = fsm_object_member(_node, "audio"))
        {
            audio.emplace();
            audio->parse(*a);
        }
    }

    void file_sharing_extra::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.AddMember("file_type", fsm_text(file_type, _a), _a);
        rapidjson::Value part(rapidjson::kObjectType);
        if (ptt)
        {
            ptt->serialize(part, _a);
            _node.AddMember("ptt", part, _a);
        }
        else if (video)
        {
            video->serialize(part, _a);
            _node.AddMember("video", part, _a);
        }
        else if (audio)
        {
            audio->serialize(part, _a);
            _node.AddMember("audio", part, _a);
        }
    }

    void file_sharing_local::parse(const rapidjson::Value& _node)
    {
        fsm_read_string(_node, "local_path", local_path);
        fsm_read_uint64(_node, "last_modified", last_modified);
    }

    void file_sharing_local::serialize(rapidjson::Value& _node, rapidjson::Document::AllocatorType& _a) const
    {
        _node.AddMember("local_path", fsm_text(local_path, _a), _a);
        _node.AddMember("last_modified", last_modified, _a);
    }

    std::unique_ptr<file_sharing_meta> file_sharing_meta::parse_json(char* _json)
    {
        auto meta = std::make_unique<file_sharing_meta>();
        if (!_json)
            return meta;
        rapidjson::Document doc;
        if (doc.ParseInsitu(_json).HasParseError())
            return meta;
        const auto status = fsm_object_member(doc, "status");
        if (!status)
            return meta;
        const auto code = fsm_member(*status, "code");
        if (!code || !code->IsInt())
            return meta;
        meta->status = code->GetInt();

        std::string line = "file_sharing_meta; status: " + std::to_string(meta->status) + "; ";
        struct log_on_return
        {
            std::string& line;
            ~log_on_return() { qInfo("%s", line.c_str()); }
        } logger{line};

        if (meta->status != 200 && meta->status != 20000 && meta->status != 20002)
            return meta;
        const auto result = fsm_object_member(doc, "result");
        if (!result)
            return meta;
        const auto info = fsm_object_member(*result, "info");
        if (!info)
            return meta;
        meta->info.parse(*info);
        const auto extra = fsm_object_member(*result, "extra");
        if (!extra)
            return meta;
        meta->extra.parse(*extra);
        if (const auto local = fsm_object_member(doc, "local"))
        {
            meta->local.emplace();
            meta->local->parse(*local);
        }
        if (fsm_object_member(*result, "previews"))
            meta->previews.emplace();

        const auto& i = meta->info;
        line += "mime: " + i.mime + "; filename: " + i.file_name + "; filesize: " + std::to_string(i.file_size) +
                "; is_previewable: " + (i.is_previewable ? "1" : "0") + "; file_type: " + meta->extra.file_type + "; ";
        const auto& e = meta->extra;
        if (e.ptt)
        {
            line += "is_recognized: " + std::string(e.ptt->is_recognized ? "1" : "0") + "; duration: " + std::to_string(e.ptt->duration);
            if (!e.ptt->language.empty())
                line += "; language: " + e.ptt->language;
        }
        else if (e.video)
        {
            line += "duration: " + std::to_string(e.video->duration) + "; has_audio: " + (e.video->has_audio ? "1" : "0");
        }
        else if (e.audio)
        {
            line += "duration: " + std::to_string(e.audio->duration);
        }
        return meta;
    }

    std::unique_ptr<file_sharing_meta> file_sharing_meta::parse_json_file(const std::wstring& _path)
    {
        tools::binary_stream stream;
        if (!stream.load_from_file(std::filesystem::path(_path)))
            return nullptr;
        const auto bytes = stream.read_available();
        if (bytes.empty())
            return nullptr;
        std::vector<char> buffer(bytes.begin(), bytes.end());
        buffer.push_back('\0');
        return parse_json(buffer.data());
    }

    void file_sharing_meta::serialize(rapidjson::Value& _root, rapidjson::Document::AllocatorType& _a) const
    {
        rapidjson::Value st(rapidjson::kObjectType);
        st.AddMember("code", status, _a);
        _root.AddMember("status", st, _a);
        if (local)
        {
            rapidjson::Value l(rapidjson::kObjectType);
            local->serialize(l, _a);
            _root.AddMember("local", l, _a);
        }
        rapidjson::Value result(rapidjson::kObjectType);
        rapidjson::Value i(rapidjson::kObjectType);
        info.serialize(i, _a);
        result.AddMember("info", i, _a);
        rapidjson::Value e(rapidjson::kObjectType);
        extra.serialize(e, _a);
        result.AddMember("extra", e, _a);
        if (previews)
            result.AddMember("previews", rapidjson::Value(rapidjson::kObjectType), _a);
        _root.AddMember("result", result, _a);
    }

    std::string file_sharing_meta::to_json() const
    {
        rapidjson::Document doc(rapidjson::kObjectType);
        serialize(doc, doc.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        return std::string(buffer.GetString(), buffer.GetSize());
    }
} // namespace core::wim
