# A deliverable's folder holds the whole gauge, declared by one call:
#
# add_gauge(<deliverable>
#           SOURCES <files>...           the module's records and callbacks
#           [FAMILY <family>]            the family whose shared code it takes (add_gauge_family)
#           ART <files>...               its art program (native build), drawn from its records
#           TEST <files>...              its conformance tests (both builds)
#           [ART_TEST <files>...]        tests of what its art program writes (native build)
#           ROWS <file>                  its rows of the tables tests and benchmarks share
#           BITMAPS <id>...              bitmap resources, drawn to ${GAUGE_ART_DIR}/<deliverable>/<id>.bmp
#           [WAVES <NAME>...]            RCDATA WAVE images, ${GAUGE_ART_DIR}/sounds/<NAME>.wav
#           [LIBRARIES <targets>...]     further code linked in (the sound library)
#           [SYSTEM_LIBRARIES <libs>...] Windows import libraries beyond kernel32)
#
# add_gauge_family(<family>
#           [SOURCES <files>...]         module code the members share (object library <family>)
#           [ART <files>...]             art code the members' art programs share (<family>_art)
#           [TEST <files>...])           conformance tests run with each member's expectations
#
# add_gauge_folders(): adds every folder of the calling one that holds a
# CMakeLists.txt, so groups, families and deliverables are found, not listed.
#
# One resource list makes both builds' resources: the .rc file that windres
# compiles into the Windows module, and the embedded table of the native
# module, so the two carry identical bytes. Windows builds write
# ${DIST_DIR}/gauges/<deliverable>.gau; native builds <build>/gauges/<deliverable>.so.
#
# What the tests and benchmarks assemble from the folders, as global properties:
#   GAUGE_DELIVERABLES        every deliverable, in the order they were declared
#   GAUGE_SOUND_DELIVERABLES  those that carry WAVE images
#   GAUGE_TEST_SOURCES        every conformance test source, families' included
#   GAUGE_ROWS_SOURCES        every deliverable's rows
#   GAUGE_ART_TEST_<name>     a deliverable's art tests, where it has any
#   GAUGE_FAMILY_<name>       a deliverable's family, where it has one
#   GAUGE_FOLDER_<name>       a deliverable's folder
set(GAUGE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GAUGE_NATIVE_DIR ${CMAKE_BINARY_DIR}/gauges)
foreach(property GAUGE_DELIVERABLES GAUGE_SOUND_DELIVERABLES GAUGE_TEST_SOURCES GAUGE_ROWS_SOURCES)
  set_property(GLOBAL PROPERTY ${property} "")
endforeach()

function(add_gauge_folders)
  # Looked at again at every build, so a new folder is found without a
  # configure step of its own.
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS entries)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Sources as absolute paths, for lists read in other folders.
function(_gauge_absolute out_var)
  set(paths "")
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND paths ${path})
  endforeach()
  set(${out_var} ${paths} PARENT_SCOPE)
endfunction()

function(add_gauge_family family)
  cmake_parse_arguments(F "" "" "SOURCES;ART;TEST" ${ARGN})
  if(F_SOURCES)
    add_library(${family} OBJECT ${F_SOURCES})
    target_link_libraries(${family} PUBLIC gauge_module_options)
    set_target_properties(${family} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    # Code in headers alone: nothing to compile, nothing to link.
    add_library(${family} INTERFACE)
  endif()
  if(F_ART AND NOT GAUGE_WIN32)
    add_library(${family}_art STATIC ${F_ART})
    target_link_libraries(${family}_art PUBLIC art_toolkit gauge_module_options)
  endif()
  _gauge_absolute(tests ${F_TEST})
  set_property(GLOBAL APPEND PROPERTY GAUGE_TEST_SOURCES ${tests})
endfunction()

function(add_gauge name)
  cmake_parse_arguments(G "" "FAMILY;ROWS"
                        "SOURCES;ART;TEST;ART_TEST;BITMAPS;WAVES;LIBRARIES;SYSTEM_LIBRARIES"
                        ${ARGN})
  foreach(required SOURCES ART TEST ROWS BITMAPS)
    if(NOT G_${required})
      message(FATAL_ERROR "add_gauge(${name}): ${required} is required "
                          "(docs/adding-a-gauge.md says what each holds)")
    endif()
  endforeach()
  if(G_FAMILY AND NOT TARGET ${G_FAMILY})
    message(FATAL_ERROR "add_gauge(${name}): no family ${G_FAMILY} declared before it "
                        "(a family's folder calls add_gauge_family before add_gauge_folders)")
  endif()
  set_property(GLOBAL APPEND PROPERTY GAUGE_DELIVERABLES ${name})
  if(G_WAVES)
    set_property(GLOBAL APPEND PROPERTY GAUGE_SOUND_DELIVERABLES ${name})
  endif()
  _gauge_absolute(tests ${G_TEST})
  set_property(GLOBAL APPEND PROPERTY GAUGE_TEST_SOURCES ${tests})
  _gauge_absolute(rows ${G_ROWS})
  set_property(GLOBAL APPEND PROPERTY GAUGE_ROWS_SOURCES ${rows})
  _gauge_absolute(art_tests ${G_ART_TEST})
  set_property(GLOBAL PROPERTY GAUGE_ART_TEST_${name} ${art_tests})
  set_property(GLOBAL PROPERTY GAUGE_FAMILY_${name} ${G_FAMILY})
  set_property(GLOBAL PROPERTY GAUGE_FOLDER_${name} ${CMAKE_CURRENT_SOURCE_DIR})
  if(GAUGE_MODULES_ONLY)
    set(G_ART "")
  endif()

  # The resource list: "<kind> <id-or-name> <file>" per line.
  set(art_dir ${GAUGE_ART_DIR}/${name})
  set(resource_list "")
  set(resource_files "")
  foreach(id IN LISTS G_BITMAPS)
    list(APPEND resource_list "BITMAP ${id} ${art_dir}/${id}.bmp")
    list(APPEND resource_files ${art_dir}/${id}.bmp)
  endforeach()
  foreach(wave IN LISTS G_WAVES)
    list(APPEND resource_list "RCDATA ${wave} ${GAUGE_ART_DIR}/sounds/${wave}.wav")
    list(APPEND resource_files ${GAUGE_ART_DIR}/sounds/${wave}.wav)
  endforeach()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.resources)
  list(JOIN resource_list "\n" resource_text)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${resource_text}\n")

  if(GAUGE_WIN32)
    _add_gauge_win32(${name})
  else()
    _add_gauge_native(${name})
  endif()
endfunction()

# The image base a Windows module asks for, a function of the deliverable's
# name alone: the linker's own choice hashes the output path, so two checkouts
# in different folders would make different bytes. Bases are 64 KiB aligned
# in the range the linker itself picks DLL bases from; two modules that ask
# for overlapping ranges are moved by the loader through their relocations.
set(GAUGE_IMAGE_BASE_LOW 0x61300000)
set(GAUGE_IMAGE_BASE_SLOTS 3328)  # 64 KiB slots up to 0x70000000
function(gauge_image_base name out_var)
  string(SHA256 digest "${name}")
  string(SUBSTRING "${digest}" 0 6 head)
  math(EXPR base "${GAUGE_IMAGE_BASE_LOW} + ((0x${head} % ${GAUGE_IMAGE_BASE_SLOTS}) << 16)"
       OUTPUT_FORMAT HEXADECIMAL)
  set(${out_var} ${base} PARENT_SCOPE)
endfunction()

function(_add_gauge_win32 name)
  set(rc_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUT=${rc_file} -DNAME=${name}
            -DVERSION=${PROJECT_VERSION} -P ${GAUGE_CMAKE_DIR}/write_rc.cmake
    COMMAND_ERROR_IS_FATAL ANY)
  set_source_files_properties(${rc_file} PROPERTIES OBJECT_DEPENDS "${resource_files}")

  add_library(${name} SHARED ${G_SOURCES} ${rc_file})
  # The frame's code, then the family's (an object library), then the member's own.
  target_link_libraries(${name} PRIVATE gauge_frame ${G_FAMILY} gauge_module_options
                        ${G_LIBRARIES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".gau"
    RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR}/gauges
    LIBRARY_OUTPUT_DIRECTORY ${DIST_DIR}/gauges)
  # No C or C++ runtime: the module's own entry point, then only system DLLs.
  gauge_image_base(${name} image_base)
  target_link_options(${name} PRIVATE
    -nostdlib -s -Wl,--entry,_gauge_dll_entry@12 -Wl,--enable-stdcall-fixup
    -Wl,--gc-sections -Wl,--no-insert-timestamp -Wl,--image-base,${image_base})
  target_link_libraries(${name} PRIVATE ${G_SYSTEM_LIBRARIES} kernel32 gcc)
endfunction()

function(_add_gauge_native name)
  # The records alone, for the art program that draws the dials from them.
  add_library(${name}_records OBJECT ${G_SOURCES})
  target_link_libraries(${name}_records PUBLIC gauge_module_options)
  set_target_properties(${name}_records PROPERTIES POSITION_INDEPENDENT_CODE ON)

  if(G_ART)
    add_executable(art_${name} ${G_ART})
    # The records call into the family's code and the module's libraries
    # (the sound library), so the art program links them too, and the
    # platform they run on.
    set(family_art "")
    if(G_FAMILY AND TARGET ${G_FAMILY}_art)
      set(family_art ${G_FAMILY}_art)
    endif()
    target_link_libraries(art_${name} PRIVATE ${family_art} art_toolkit ${name}_records
                          ${G_FAMILY} gauge_frame ${G_LIBRARIES} platform)
    set(bitmap_files "")
    foreach(id IN LISTS G_BITMAPS)
      list(APPEND bitmap_files ${GAUGE_ART_DIR}/${name}/${id}.bmp)
    endforeach()
    add_custom_command(
      OUTPUT ${bitmap_files}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${GAUGE_ART_DIR}/${name}
      COMMAND art_${name} ${GAUGE_ART_DIR}/${name}
      DEPENDS art_${name}
      COMMENT "Drawing the bitmaps of ${name}")
  endif()

  set(embed_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  add_custom_command(
    OUTPUT ${embed_file}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUT=${embed_file}
            -P ${GAUGE_CMAKE_DIR}/write_embedded_resources.cmake
    DEPENDS ${resource_files} ${list_file} ${GAUGE_CMAKE_DIR}/write_embedded_resources.cmake
    COMMENT "Embedding the resources of ${name}")
  # The object takes the files in with .incbin: rebuild it when they change,
  # even when the generated source stays the same.
  set_source_files_properties(${embed_file} PROPERTIES OBJECT_DEPENDS "${resource_files}")

  add_library(${name} MODULE ${embed_file})
  target_link_libraries(${name} PRIVATE ${name}_records ${G_FAMILY} gauge_frame
                        gauge_module_options platform ${G_LIBRARIES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${GAUGE_NATIVE_DIR})
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${GAUGE_CMAKE_DIR}/gauge_exports.map -Wl,-z,defs)
  if(G_WAVES)
    add_dependencies(${name} sounds)
  endif()
endfunction()
