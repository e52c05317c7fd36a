# Writes the JSON text IN as a C++ raw string literal into the header OUT.
file(READ "${IN}" text)
set(delimiter "palvex_json")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${IN} contains the raw-string delimiter )${delimiter}\"")
endif()
# The file's name only: a path would make every clone's header differ, and with it the compiler
# cache's key of everything that includes it.
get_filename_component(name "${IN}" NAME)
file(WRITE "${OUT}.tmp"
"// Generated from ${name}; do not edit.
#pragma once

#include <string_view>

namespace config
{
    inline constexpr std::string_view product_config_text = R\"${delimiter}(${text})${delimiter}\";
}
")
file(RENAME "${OUT}.tmp" "${OUT}")
