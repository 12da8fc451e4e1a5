# Writes the embedded resource directory of a native module from its resource
# list: the same files, and for bitmaps the same bytes (the device-independent
# bitmap without its 14-byte file header), that windres puts in a Windows module.
#   cmake -DLIST=<list> -DOUT=<cpp> -P write_embedded_resources.cmake
# The file is written afresh on every run, so the build sees it newer than
# the resources it was written from and does not run this again.
cmake_policy(VERSION 3.25)
set(bitmap_file_header 14)
file(STRINGS ${LIST} lines)
set(assembly "")
set(declarations "")
set(entries "")
set(index 0)
foreach(line IN LISTS lines)
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(GET fields 0 kind)
  list(GET fields 1 id)
  list(GET fields 2 path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "resource ${id}: ${path} is missing")
  endif()
  file(SIZE ${path} size)
  set(symbol gauge_resource_${index})
  if(kind STREQUAL "BITMAP")
    file(READ ${path} magic LIMIT 2 HEX)
    if(NOT magic STREQUAL "424d")
      message(FATAL_ERROR "resource ${id}: ${path} is not a bitmap file")
    endif()
    math(EXPR size "${size} - ${bitmap_file_header}")
    set(skip ${bitmap_file_header})
    set(entry "{.type = 2, .id = ${id}, .name = nullptr, .data = ${symbol}, .size = ${size}}")
  else()
    set(skip 0)
    set(entry "{.type = 10, .id = 0, .name = \"${id}\", .data = ${symbol}, .size = ${size}}")
  endif()
  string(APPEND assembly "    .globl ${symbol}\n    .hidden ${symbol}\n    .balign 8\n${symbol}:\n")
  string(APPEND assembly "    .incbin \"${path}\", ${skip}, ${size}\n")
  string(APPEND declarations "extern const unsigned char ${symbol}[];\n")
  string(APPEND entries "    ${entry},\n")
  math(EXPR index "${index} + 1")
endforeach()

string(CONFIGURE "// Generated from @LIST@; do not edit.
#include \"platform/native_resources.h\"

asm(R\"(
    .section .rodata.gauge_resources,\"a\",@progbits
@assembly@    .previous
)\");

extern \"C\" {
@declarations@}

namespace {
const NativeResource entries[] = {
@entries@};
}  // namespace

extern \"C\" __attribute__((visibility(\"default\"))) const NativeResourceDirectory GaugeResources = {
    .magic = kNativeResourceMagic,
    .count = sizeof(entries) / sizeof(entries[0]),
    .entries = entries,
};
" source @ONLY)
file(WRITE ${OUT} "${source}")
