// Arbitrary bytes as a stored GUI setting: every typed getter must read them or fall back to its
// default, never crash or read past the value.
#include <cstdint>
#include <cstdlib>

#include "gui/gui_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _data, size_t _size)
{
    auto s = Ui::getGuiSettings();
    const QString key = QStringLiteral("fuzzed");
    s->setRawValue(key, reinterpret_cast<const char*>(_data), int(_size), false);

    (void)s->getBoolValue("fuzzed", false);
    (void)s->getIntValue("fuzzed", 0);
    (void)s->getInt64Value("fuzzed", 0);
    (void)s->getDoubleValue("fuzzed", 0.0);
    (void)s->getStringValue("fuzzed", QString());
    (void)s->getStdStringValue("fuzzed", std::string());
    (void)s->getRectValue("fuzzed", QRect());
    const auto list = s->getIntVectorValue("fuzzed", {});
    if (!list.empty() && list.size() * 4 != _size)
        std::abort();
    (void)s->getStringIntMapValue(key, {});
    (void)s->getInt64MapValue(key, {});
    return 0;
}
