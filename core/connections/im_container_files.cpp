// File, avatar and content messages of the IM container.

#include "im_container.h"

#include <optional>

#include "base_im.h"
#include "gui_args.h"

namespace core
{
    namespace
    {
        // The earlier request a cancel names by its own "seq" key; empty when the key is absent.
        std::optional<int64_t> optional_seq(const coll_helper& _params)
        {
            if (!_params.is_value_exist("seq"))
                return std::nullopt;
            return _params.get_value_as_int64("seq");
        }
    } // namespace

    void im_container::register_files_messages()
    {
        register_message("avatars/get", &im_container::on_avatars_get);
        register_message("avatars/show", &im_container::on_avatars_show);
        register_message("avatars/remove", &im_container::on_avatars_remove);
        register_message("files/upload", &im_container::on_files_upload);
        register_message("files/upload/abort", &im_container::on_files_upload_abort);
        register_message("files/preview_size", &im_container::on_files_preview_size);
        register_message("files/download/metainfo", &im_container::on_files_download_metainfo);
        register_message("files/download", &im_container::on_files_download);
        register_message("mini_apps/download/icon", &im_container::on_mini_apps_download_icon);
        register_message("files/download/abort", &im_container::on_files_download_abort);
        register_message("image/download", &im_container::on_image_download);
        register_message("loader/download/cancel", &im_container::on_loader_download_cancel);
        register_message("external_file_path/get", &im_container::on_external_file_path_get);
        register_message("link_metainfo/download", &im_container::on_link_metainfo_download);
        register_message("download/raise_priority", &im_container::on_download_raise_priority);
        register_message("files/speech_to_text", &im_container::on_files_speech_to_text);
        register_message("emoji/get", &im_container::on_emoji_get);
        register_message("miniapp/get", &im_container::on_miniapp_get);
        register_message("cloud/save", &im_container::on_cloud_save);
        register_message("cloud/cancel_save", &im_container::on_cloud_cancel_save);
        register_message("cloud/get_file_link", &im_container::on_cloud_get_file_link);
    }

    void im_container::on_avatars_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const bool force = gui_args::flag_if_present(_params, "force", false);
        const auto contact = gui_args::text(_params, "contact");
        im->get_contact_avatar(_seq, contact, _params.get_value_as_int("size"), force);
    }

    void im_container::on_avatars_show(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto contact = gui_args::text(_params, "contact");
        im->show_contact_avatar(_seq, contact, _params.get_value_as_int("size"));
    }

    void im_container::on_avatars_remove(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->remove_contact_avatars(_seq, gui_args::text(_params, "contact"));
    }

    void im_container::on_files_upload(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->upload_file_sharing(_seq, _params);
    }

    void im_container::on_files_upload_abort(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto process_seq = gui_args::text(_params, "process_seq");
        const auto contact = gui_args::text(_params, "contact");
        im->abort_file_sharing_upload(_seq, contact, process_seq);
    }

    void im_container::on_files_preview_size(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto url = gui_args::text(_params, "url");
        im->get_file_sharing_preview_size(_seq, url, _params.get_value_as_int("orig_size"));
    }

    void im_container::on_files_download_metainfo(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->download_file_sharing_metainfo(_seq, gui_args::filesharing_id(_params));
    }

    void im_container::on_files_download(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto download_dir = gui_args::text(_params, "download_dir");
        const auto filename = gui_args::text(_params, "filename");
        const auto url = gui_args::text(_params, "url");
        const auto contact = gui_args::text(_params, "contact");
        const bool raise = gui_args::flag_if_present(_params, "raise", false);
        const bool force_request_metainfo = _params.get_value_as_bool("force_request_metainfo");
        im->download_file_sharing(_seq, contact, url, force_request_metainfo, filename, download_dir, raise);
    }

    void im_container::on_mini_apps_download_icon(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->download_mini_app_icon(_seq, _params);
    }

    void im_container::on_files_download_abort(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->abort_file_sharing_download(gui_args::text(_params, "url"), optional_seq(_params));
    }

    void im_container::on_image_download(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto destination = gui_args::text_if_present(_params, "destination");
        const auto uri = gui_args::text(_params, "uri");
        const bool raise = gui_args::flag_if_present(_params, "raise", false);
        // images come from outside the service unless the GUI says otherwise
        const bool ext_resource = gui_args::flag_if_present(_params, "ext_resource", true);
        const auto preview_height = gui_args::int_if_present(_params, "preview_height", 0);
        const auto preview_width = gui_args::int_if_present(_params, "preview_width", 0);
        const bool is_preview = _params.get_value_as_bool("is_preview");
        im->download_image(_seq, uri, destination, is_preview, preview_width, preview_height, ext_resource, raise);
    }

    void im_container::on_loader_download_cancel(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->cancel_loader_task(gui_args::text(_params, "url"), optional_seq(_params));
    }

    void im_container::on_external_file_path_get(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->get_external_file_path(_seq, gui_args::text(_params, "url"));
    }

    void im_container::on_link_metainfo_download(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto log_str = gui_args::text_if_present(_params, "log_str");
        const auto uri = gui_args::text(_params, "uri");
        const bool load_preview = gui_args::flag_if_present(_params, "load_preview", false);
        const auto preview_height = gui_args::int_if_present(_params, "preview_height", 0);
        const auto preview_width = gui_args::int_if_present(_params, "preview_width", 0);
        im->download_link_metainfo(_seq, uri, preview_width, preview_height, load_preview, log_str);
    }

    void im_container::on_download_raise_priority(int64_t, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->raise_download_priority(_params.get_value_as_int64("proc_id"));
    }

    void im_container::on_files_speech_to_text(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto locale = gui_args::text(_params, "locale");
        const auto url = gui_args::text(_params, "url");
        im->speech_to_text(_seq, url, locale);
    }

    void im_container::on_cloud_save(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto folder = gui_args::text(_params, "folder");
        im->save_file_to_cloud(_seq, gui_args::filesharing_id(_params), folder);
    }

    void im_container::on_cloud_cancel_save(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->cancel_save_to_cloud(_seq, gui_args::filesharing_id(_params));
    }

    void im_container::on_cloud_get_file_link(int64_t _seq, coll_helper& _params)
    {
        if (const auto im = get_im())
            im->open_cloud_file(_seq, gui_args::filesharing_id(_params));
    }

    void im_container::on_emoji_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto size = _params.get_value_as_int("size");
        im->get_emoji(_seq, gui_args::view(_params, "code"), size);
    }

    void im_container::on_miniapp_get(int64_t _seq, coll_helper& _params)
    {
        const auto im = get_im();
        if (!im)
            return;
        const auto id = gui_args::text(_params, "id");
        const auto fragment = gui_args::text(_params, "fragment");
        const auto path = gui_args::text(_params, "path");
        const auto query = gui_args::text(_params, "query");
        im->get_miniapp(_seq, id, fragment, path, query);
    }
} // namespace core
