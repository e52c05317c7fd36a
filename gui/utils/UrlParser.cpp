#include "gui/utils/UrlParser.h"

#include "common.shared/message_processing/link_finder.h"

namespace Utils
{
    void UrlParser::process(const QChar* _text, int _length, int)
    {
        url_.clear();
        if (!_text || _length <= 0)
            return;
        const auto first = reinterpret_cast<const char16_t*>(_text);
        const auto last = first + _length;
        common::tools::link_range range;
        uint16_t kind = common::tools::no_scheme;
        for (auto at = first; at < last && !range.start;)
        {
            const auto next = common::tools::find_next_link(at, last, range, kind, true, false);
            if (next <= at)
                break;
            at = next;
        }
        if (range.start && range.length > 0)
            url_ = QString(reinterpret_cast<const QChar*>(range.start), range.length);
    }
} // namespace Utils
