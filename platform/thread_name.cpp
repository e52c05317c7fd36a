#include "thread_name.h"

#include <pthread.h>

#include <cstring>
#include <string>

namespace platform
{
    void set_current_thread_name(std::string_view _name)
    {
        constexpr size_t max_len = 15;
        size_t len = std::min(_name.size(), max_len);
        // never leave half a UTF-8 sequence at the end
        while (len > 0 && len < _name.size() && (static_cast<unsigned char>(_name[len]) & 0xC0) == 0x80)
            --len;
        const std::string cut(_name.substr(0, len));
        pthread_setname_np(pthread_self(), cut.c_str());
    }

    std::string_view current_thread_name_buffer(char (&_buffer)[16])
    {
        _buffer[0] = 0;
        pthread_getname_np(pthread_self(), _buffer, sizeof(_buffer));
        return std::string_view(_buffer, std::strlen(_buffer));
    }
}
