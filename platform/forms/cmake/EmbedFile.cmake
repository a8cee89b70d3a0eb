# Writes the bytes of INPUT into the header OUTPUT as
#   inline constexpr char NAME_Bytes[] = {...};
#   inline constexpr std::string_view NAME{NAME_Bytes, sizeof NAME_Bytes};
# so a program carries the file without reading anything at run time.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Lines of 16 bytes keep the header readable in a diff or an editor.
string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new"
"// Made by the build from ${source_name}; do not edit.
#pragma once

#include <string_view>

inline constexpr char ${NAME}_Bytes[${size}] = {
    ${bytes}};
inline constexpr std::string_view ${NAME}{${NAME}_Bytes, sizeof ${NAME}_Bytes};
")
# Unchanged content keeps its time stamp, so nothing recompiles for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
