# Writes OUTPUT, a C++ source defining page_files() over PAGE_FILES and
# scenario_files() over SCENARIO_FILES (;-separated lists), each file as its
# name and its bytes (embedded_files.h).
#   cmake -DOUTPUT=... -DPAGE_FILES=a;b -DSCENARIO_FILES=c;d -P embed_files.cmake
set(text "// Written by tools/live/embed_files.cmake from the files it names; do not edit.\n")
string(APPEND text "#include \"embedded_files.h\"\n\nnamespace live {\nnamespace {\n\n")
set(functions "")

function(embed function files)
  set(entries "")
  set(index 0)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(APPEND text "constexpr char ${function}_${index}[] = {${bytes} 0};\n")
    string(APPEND entries "    {\"${name}\", std::string_view(${function}_${index}, ${size})},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND text "constexpr EmbeddedFile ${function}_list[] = {\n${entries}};\n\n")
  string(APPEND functions "std::span<const EmbeddedFile> ${function}() {\n    return ${function}_list;\n}\n\n")
  set(text "${text}" PARENT_SCOPE)
  set(functions "${functions}" PARENT_SCOPE)
endfunction()

embed(page_files "${PAGE_FILES}")
embed(scenario_files "${SCENARIO_FILES}")
string(APPEND text "}  // namespace\n\n${functions}}  // namespace live\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
