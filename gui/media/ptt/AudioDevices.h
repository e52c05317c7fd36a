#pragma once

#include <functional>

#include <QStringList>

namespace ptt
{
    // Whether any audio input device is available for recording.
    bool hasMicrophone();

    // Tests give the names of the input devices in place of the machine's; an empty function
    // asks the machine again.
    using InputDevicesSeam = std::function<QStringList()>;
    void setInputDevicesSeam(InputDevicesSeam _seam);
} // namespace ptt
