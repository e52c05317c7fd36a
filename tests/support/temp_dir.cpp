#include "temp_dir.h"

#include "platform/data_location.h"

namespace testing_support
{
    temp_data_dir::temp_data_dir()
        : previous_(qgetenv(platform::data_location_env))
    {
        qputenv(platform::data_location_env, dir_.path().toUtf8());
    }

    temp_data_dir::~temp_data_dir()
    {
        if (previous_.isEmpty())
            qunsetenv(platform::data_location_env);
        else
            qputenv(platform::data_location_env, previous_);
    }
}
