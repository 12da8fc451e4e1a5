# Writes OUTPUT, a C++ source defining NAMESPACE::FUNCTION(), declared in
# HEADER, over FILES (a ;-separated list): each file as its name and its
# bytes (run::EmbeddedFile, tools/run/embedded_files.h).
#   cmake -DOUTPUT=... -DHEADER=tools/run/embedded_files.h -DNAMESPACE=run
#         -DFUNCTION=scenario_files -DFILES=a;b -P embed_files.cmake
set(text "// Written by cmake/embed_files.cmake from the files it names; do not edit.\n")
string(APPEND text "#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\nnamespace {\n\n")
set(entries "")
set(index 0)
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND text "constexpr char file_${index}[] = {${bytes} 0};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(file_${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND text "constexpr run::EmbeddedFile files[] = {\n${entries}};\n\n}  // namespace\n\n")
string(APPEND text "std::span<const run::EmbeddedFile> ${FUNCTION}() {\n    return files;\n}\n\n")
string(APPEND text "}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
