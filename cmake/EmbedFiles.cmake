# embed_files(<source variable> FUNCTION <name> HEADER <include path> NAMESPACE <ns>
#             COMMENT <text> FILES <files...>)
# Builds the files into the program: a generated source, named in the
# variable, that defines NAMESPACE::FUNCTION() (declared in HEADER) over
# them, each file as its name and its bytes (cmake/embed_files.cmake),
# written again whenever a file changes.
function(embed_files source_variable)
  cmake_parse_arguments(EMBED "" "FUNCTION;HEADER;NAMESPACE;COMMENT" "FILES" ${ARGN})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${EMBED_FUNCTION}.cpp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/embed_files.cmake)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${source} -DHEADER=${EMBED_HEADER}
            -DNAMESPACE=${EMBED_NAMESPACE} -DFUNCTION=${EMBED_FUNCTION} "-DFILES=${EMBED_FILES}"
            -P ${script}
    DEPENDS ${EMBED_FILES} ${script}
    COMMENT "${EMBED_COMMENT}"
    VERBATIM)
  set(${source_variable} ${source} PARENT_SCOPE)
endfunction()
