// The masking pass over request logs: any text through the markers every request uses, the
// evaluators of session ids, paths, file ids and poll answers, and the collapse of masked strings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/log_replace_functor.h"
#include "core/tools/binary_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    static const auto rules = []
    {
        core::log_replace_functor f;
        f.add_url_marker("aimsid", core::aimsid_range_evaluator());
        f.add_url_marker("a");
        f.add_marker("fileid=", core::speechtotext_fileid_range_evaluator());
        f.add_json_marker("aimsid", core::aimsid_range_evaluator());
        f.add_json_marker("path", core::tail_from_last_range_evaluator('/'));
        f.add_marker("\"responses\":[", core::poll_responses_ranges_evaluator());
        f.add_json_array_marker("snippets");
        f.add_message_markers();
        return f;
    }();
    const std::string_view text(reinterpret_cast<const char*>(_data), _size);
    core::tools::binary_stream stream;
    stream.write(text);
    rules(stream);
    rules(text);
    return 0;
}
