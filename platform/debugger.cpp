#include "debugger.h"

#include <fstream>
#include <string>

namespace platform
{
    bool is_debugger_present()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        constexpr std::string_view tracer = "TracerPid:";
        while (std::getline(status, line))
        {
            if (line.compare(0, tracer.size(), tracer) == 0)
                return std::stol(line.substr(tracer.size())) != 0;
        }
        return false;
    }

    bool set_thread_name_by_id(uint32_t _thread_id, std::string_view _name)
    {
        size_t len = std::min<size_t>(_name.size(), 15);
        while (len > 0 && len < _name.size() && (static_cast<unsigned char>(_name[len]) & 0xC0) == 0x80)
            --len;
        std::ofstream comm("/proc/self/task/" + std::to_string(_thread_id) + "/comm");
        if (!comm)
            return false;
        comm << _name.substr(0, len);
        comm.flush();
        return comm.good();
    }
} // namespace platform
