#include "face.h"

#include "core/async_task.h"
#include "core/coll_helper.h"
#include "core/core.h"
#include "core/stickers/cache.h"
#include "core/tools/binary_stream.h"

namespace core::stickers
{
    face::face(std::filesystem::path _folder)
        : folder_(std::move(_folder)), cache_(std::make_shared<cache>(folder_)), executer_(std::make_shared<async_executer>("stickers", 1))
    {
    }

    face::~face() = default;

    template <class T, class Work, class Deliver>
    std::shared_ptr<result_handler<T>> face::run(const char* _name, Work _work, Deliver _deliver)
    {
        auto handler = std::make_shared<result_handler<T>>();
        // the task holds the cache, not the face: the cache lives while work for it is queued
        executer_->run_async_function([c = cache_, work = std::move(_work)]() mutable { return work(*c); }, _name)->on_result =
            [handler, deliver = std::move(_deliver)](int32_t _result)
        {
            if (handler->on_result)
                deliver(*handler, _result);
        };
        return handler;
    }

    namespace face_detail
    {
        template <class H> void deliver_success(H& _handler, int32_t _result)
        {
            _handler.on_result(_result == 0);
        }

        template <class H> void deliver_count(H& _handler, int32_t _result)
        {
            _handler.on_result(_result);
        }
    } // namespace face_detail

    std::shared_ptr<result_handler<const load_result&>> face::load_meta_from_local()
    {
        auto etag = std::make_shared<std::string>();
        return run<const load_result&>(
            "stickers load meta", [etag](cache& _c) { return _c.load_meta_from_local(*etag); },
            [etag](auto& _h, int32_t _result) {
                _h.on_result(load_result{_result == 0, *etag});
            });
    }

    std::shared_ptr<result_handler<bool>> face::parse(std::shared_ptr<tools::binary_stream> _data, bool _insitu)
    {
        return run<bool>(
            "stickers parse", [_data, _insitu](cache& _c) { return _c.parse(*_data, _insitu) ? 0 : -1; },
            [](auto& _h, int32_t _r) { face_detail::deliver_success(_h, _r); });
    }

    std::shared_ptr<result_handler<bool>> face::save(std::shared_ptr<tools::binary_stream> _data)
    {
        return run<bool>(
            "stickers save meta", [_data](cache& _c) { return _c.save_meta(*_data) ? 0 : -1; },
            [](auto& _h, int32_t _r) { face_detail::deliver_success(_h, _r); });
    }

    std::shared_ptr<result_handler<bool>> face::set_etag(std::string _etag)
    {
        return run<bool>(
            "stickers set etag", [etag = std::move(_etag)](cache& _c) { return _c.set_etag(etag) ? 0 : -1; },
            [](auto& _h, int32_t _r) { face_detail::deliver_success(_h, _r); });
    }

    std::shared_ptr<result_handler<const std::string&>> face::get_etag()
    {
        auto etag = std::make_shared<std::string>();
        return run<const std::string&>(
            "stickers get etag",
            [etag](cache& _c)
            {
                *etag = _c.get_etag();
                return 0;
            },
            [etag](auto& _h, int32_t) { _h.on_result(*etag); });
    }

    std::shared_ptr<result_handler<coll_helper>> face::get_stickers(coll_helper _coll, std::string _icon_size)
    {
        return run<coll_helper>(
            "stickers get meta",
            [_coll, size = std::move(_icon_size)](cache& _c) mutable
            {
                _c.serialize_meta(_coll, size);
                return 0;
            },
            [_coll](auto& _h, int32_t) { _h.on_result(_coll); });
    }

    std::shared_ptr<result_handler<coll_helper>> face::get_store(coll_helper _coll)
    {
        return run<coll_helper>(
            "stickers get store",
            [_coll](cache& _c) mutable
            {
                _c.serialize_store(_coll);
                return 0;
            },
            [_coll](auto& _h, int32_t) { _h.on_result(_coll); });
    }

    std::shared_ptr<result_handler<bool>> face::get_suggests(coll_helper _coll)
    {
        return run<bool>(
            "stickers get suggests",
            [_coll](cache& _c) mutable
            {
                _c.serialize_suggests(_coll);
                return 0;
            },
            [](auto& _h, int32_t _r) { face_detail::deliver_success(_h, _r); });
    }

    std::shared_ptr<result_handler<bool>> face::parse_store(std::shared_ptr<tools::binary_stream> _data)
    {
        return run<bool>(
            "stickers parse store", [_data](cache& _c) { return _c.parse_store(*_data) ? 0 : -1; },
            [](auto& _h, int32_t _r) { face_detail::deliver_success(_h, _r); });
    }

    std::shared_ptr<result_handler<const std::filesystem::path&>> face::get_sticker(int32_t _set_id, int32_t _sticker_id,
                                                                                    const tools::filesharing_id& _fs_id, sticker_size _size)
    {
        auto path = std::make_shared<std::filesystem::path>();
        return run<const std::filesystem::path&>(
            "stickers get sticker",
            [path, _set_id, _sticker_id, _fs_id, _size](cache& _c)
            {
                _c.get_sticker(_set_id, _sticker_id, _fs_id, _size, *path);
                return 0;
            },
            [path](auto& _h, int32_t) { _h.on_result(*path); });
    }

    std::shared_ptr<result_handler<const std::filesystem::path&>> face::get_set_big_icon(int32_t _set_id)
    {
        auto path = std::make_shared<std::filesystem::path>();
        return run<const std::filesystem::path&>(
            "stickers get big icon",
            [path, _set_id](cache& _c)
            {
                _c.get_set_big_icon(_set_id, *path);
                return 0;
            },
            [path](auto& _h, int32_t) { _h.on_result(*path); });
    }

    void face::clean_set_big_icon(int32_t _set_id)
    {
        run<int32_t>(
            "stickers clean big icon",
            [_set_id](cache& _c)
            {
                _c.clean_set_big_icon(_set_id);
                return 0;
            },
            [](auto&, int32_t) {});
    }

    std::shared_ptr<result_handler<int32_t>> face::make_set_icons_download_tasks(std::string _size_name)
    {
        return run<int32_t>(
            "stickers icon tasks", [size = std::move(_size_name)](cache& _c) { return _c.make_set_icons_download_tasks(size); },
            [](auto& _h, int32_t _r) { face_detail::deliver_count(_h, _r); });
    }

    std::shared_ptr<result_handler<const std::vector<download_task>&>> face::take_download_tasks()
    {
        auto tasks = std::make_shared<std::vector<download_task>>();
        return run<const std::vector<download_task>&>(
            "stickers take tasks",
            [tasks](cache& _c)
            {
                *tasks = _c.take_download_tasks();
                return 0;
            },
            [tasks](auto& _h, int32_t) { _h.on_result(*tasks); });
    }

    std::shared_ptr<result_handler<int32_t>> face::remove_task(download_task _task)
    {
        return run<int32_t>(
            "stickers remove task", [task = std::move(_task)](cache& _c) { return _c.remove_task(task); },
            [](auto& _h, int32_t _r) { face_detail::deliver_count(_h, _r); });
    }

    std::shared_ptr<result_handler<int32_t>> face::cancel_download_stickers(std::vector<tools::filesharing_id> _fs_ids, sticker_size _size)
    {
        return run<int32_t>(
            "stickers cancel", [ids = std::move(_fs_ids), _size](cache& _c) { return _c.cancel_download_stickers(ids, _size); },
            [](auto& _h, int32_t _r) { face_detail::deliver_count(_h, _r); });
    }

    namespace face_detail
    {
        void put_sticker_ids(coll_helper& _coll, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id)
        {
            if (_set_id >= 0)
                _coll.set_value_as_int("set_id", _set_id);
            _coll.set_value_as_int("sticker_id", _sticker_id);
            if (!_fs_id.file_id.empty())
                _coll.set_value_as_string("file_id", _fs_id.file_id);
            if (!_fs_id.source_id.empty())
                _coll.set_value_as_string("source_id", _fs_id.source_id);
        }
    } // namespace face_detail

    void post_sticker_2_gui(int64_t _seq, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, sticker_size _size,
                            const std::filesystem::path& _path)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        face_detail::put_sticker_ids(coll, _set_id, _sticker_id, _fs_id);
        coll.set_value_as_int("error", 0);
        if (const auto key = size_path_key(_size); !key.empty())
            coll.set_value_as_string(key, _path.u8string());
        g_core->post_message_to_gui("stickers/sticker/get/result", _seq, coll.get());
    }

    void post_sticker_error_2_gui(int64_t _seq, int32_t _set_id, int32_t _sticker_id, const tools::filesharing_id& _fs_id, int32_t _error)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        face_detail::put_sticker_ids(coll, _set_id, _sticker_id, _fs_id);
        coll.set_value_as_int("error", _error);
        coll.set_value_as_string("path/small", std::string());
        g_core->post_message_to_gui("stickers/sticker/get/result", _seq, coll.get());
    }

    void post_set_icon_2_gui(std::string_view _message, int32_t _set_id, int32_t _error, const std::filesystem::path& _path)
    {
        if (!g_core)
            return;
        coll_helper coll(g_core->create_collection(), true);
        coll.set_value_as_int("error", _error);
        coll.set_value_as_int("set_id", _set_id);
        if (!_path.empty())
            coll.set_value_as_string("icon_path", _path.u8string());
        g_core->post_message_to_gui(_message, 0, coll.get());
    }

    namespace face_detail
    {
        void on_sticker_downloaded(const std::shared_ptr<face>& _face, const download_task& _task, int32_t _error)
        {
            if (_task.pack_icon == 1)
            {
                post_set_icon_2_gui("stickers/set_icon", _task.set_id, _error, _error == 0 ? _task.destination : std::filesystem::path());
                return;
            }
            const bool big_icon = _task.sticker_id == -1 && _task.fs_id.file_id.empty();
            if (_error != 0)
            {
                if (big_icon)
                    post_set_icon_2_gui("stickers/set_icon_big", _task.set_id, _error, std::filesystem::path());
                else
                    post_sticker_error_2_gui(0, _task.set_id, _task.sticker_id, _task.fs_id, _error);
                return;
            }
            if (big_icon)
            {
                _face->get_set_big_icon(_task.set_id)->on_result = [set_id = _task.set_id](const std::filesystem::path& _path)
                { post_set_icon_2_gui("stickers/set_icon_big", set_id, 0, _path); };
                return;
            }
            _face->get_sticker(_task.set_id, _task.sticker_id, _task.fs_id, _task.size)->on_result =
                [task = _task](const std::filesystem::path& _path)
            {
                if (!_path.empty())
                    post_sticker_2_gui(0, task.set_id, task.sticker_id, task.fs_id, task.size, _path);
            };
        }
    } // namespace face_detail

    void download_stickers(const std::shared_ptr<face>& _face, download_function _download)
    {
        if (!_face || !_download)
            return;
        _face->take_download_tasks()->on_result =
            [weak = std::weak_ptr<face>(_face), download = std::move(_download)](const std::vector<download_task>& _tasks)
        {
            for (const auto& task : _tasks)
            {
                download(task,
                         [weak, download, task](int32_t _error)
                         {
                             const auto f = weak.lock();
                             if (!f)
                                 return;
                             f->remove_task(task);
                             face_detail::on_sticker_downloaded(f, task, _error);
                             download_stickers(f, download);
                         });
            }
        };
    }
} // namespace core::stickers
