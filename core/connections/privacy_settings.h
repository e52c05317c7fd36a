#pragma once

// The privacy settings record lives with the core's other records.
#include "core/privacy_settings.h"
