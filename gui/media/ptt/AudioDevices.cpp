#include "gui/media/ptt/AudioDevices.h"

#include <QAudioDeviceInfo>

namespace audio_devices_detail
{
    ptt::InputDevicesSeam& seam()
    {
        static ptt::InputDevicesSeam s;
        return s;
    }
} // namespace audio_devices_detail

namespace ptt
{
    bool hasMicrophone()
    {
        if (const auto& s = audio_devices_detail::seam())
            return !s().isEmpty();
        return !QAudioDeviceInfo::availableDevices(QAudio::AudioInput).isEmpty();
    }

    void setInputDevicesSeam(InputDevicesSeam _seam)
    {
        audio_devices_detail::seam() = std::move(_seam);
    }
} // namespace ptt
