# Writes the JSON text IN as a C++ raw string literal into the header OUT.
file(READ "${IN}" text)
set(delimiter "palvex_json")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${IN} contains the raw-string delimiter )${delimiter}\"")
endif()
file(WRITE "${OUT}.tmp"
"// Generated from ${IN}; do not edit.
#pragma once

#include <string_view>

namespace config
{
    inline constexpr std::string_view product_config_text = R\"${delimiter}(${text})${delimiter}\";
}
")
file(RENAME "${OUT}.tmp" "${OUT}")
