# Writes the bytes of the file IN as a C++ array into the source OUT:
#   namespace NAMESPACE { extern const unsigned char SYMBOL[]; extern const std::size_t SYMBOL_size; }
# Usage: cmake -DIN=file -DOUT=source.cpp -DNAMESPACE=ns -DSYMBOL=name -P embed_binary.cmake
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" hex_length)
if(hex_length EQUAL 0)
    message(FATAL_ERROR "${IN} is empty")
endif()
# 16 bytes a line, then every byte as 0xNN,
string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name "${IN}" NAME)
file(WRITE "${OUT}.tmp"
"// Generated from ${name}; do not edit.
#include <cstddef>

namespace ${NAMESPACE}
{
    extern const unsigned char ${SYMBOL}[];
    extern const std::size_t ${SYMBOL}_size;

    alignas(8) const unsigned char ${SYMBOL}[] = {
${bytes}
    };
    const std::size_t ${SYMBOL}_size = sizeof(${SYMBOL});
}
")
file(RENAME "${OUT}.tmp" "${OUT}")
