# vessmar_embed_bytes(<input file> <output .cpp> <symbol>)
#
# Writes a C++ source that defines `extern const unsigned char <symbol>[]` and
# `extern const std::size_t <symbol>Size` with the bytes of the input file, at configure
# time, and again whenever the input changes.
function(vessmar_embed_bytes input output symbol)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
    file(READ ${input} hex HEX)
    string(LENGTH "${hex}" length)
    math(EXPR size "${length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    file(CONFIGURE OUTPUT ${output} CONTENT "// Generated from ${input}; do not edit.
#include <cstddef>
extern const unsigned char ${symbol}[] = {
    ${bytes}
};
extern const std::size_t ${symbol}Size = ${size};
")
endfunction()
