# `cmake --install build/native --prefix DIR` (`make install PREFIX=DIR`):
# gaugeview, the native modules with the platform library they need, the
# Windows modules and the examples, laid out as gaugeview finds them from
# where it lies (tools/gaugeview/program_files.h):
#
#   DIR/bin/gaugeview                                 run path $ORIGIN/../lib/gaugeview/platform
#   DIR/lib/gaugeview/<deliverable>.so                run path $ORIGIN/platform
#   DIR/lib/gaugeview/platform/libgauge_platform.so   no run path (system libraries only)
#   DIR/share/gaugeview/gauges/<deliverable>.gau      (when dist/gauges holds them)
#   DIR/share/gaugeview/examples/                     panels, scenarios, flightgear/
#
# Every run path is relative to the file's own folder ($ORIGIN), and nothing
# built names the folders of the tree or the build (the compile options at
# the top), so the installed tree runs wherever it is moved.
#
# The installed run paths are written into the copies as they are installed
# (file(RPATH_SET)), not by CMake's own install rule for targets: that rule
# pads the build tree's run path with an empty entry, which the dynamic
# linker reads as the working folder, so a program of the build tree would
# load libraries from whatever folder it is run in. Each build tree file
# carries its installed run path as a first entry instead (naming no folder
# of the build tree), which keeps the room the installed one needs.
set(GAUGE_INSTALL_MODULES lib/gaugeview)
set(GAUGE_INSTALL_PLATFORM ${GAUGE_INSTALL_MODULES}/platform)
set(GAUGE_INSTALL_SHARE share/gaugeview)

# Installs a target's file into DESTINATION with RUN_PATH as its run path.
function(gauge_install_with_run_path target destination run_path)
  set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH "${run_path}")
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${destination})
  install(CODE "file(RPATH_SET
    FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>\"
    NEW_RPATH \"${run_path}\")")
endfunction()

function(gauge_add_install)
  get_property(deliverables GLOBAL PROPERTY GAUGE_DELIVERABLES)
  gauge_install_with_run_path(gaugeview bin "$ORIGIN/../${GAUGE_INSTALL_PLATFORM}")
  foreach(deliverable IN LISTS deliverables)
    gauge_install_with_run_path(${deliverable} ${GAUGE_INSTALL_MODULES} "$ORIGIN/platform")
  endforeach()
  install(TARGETS platform LIBRARY DESTINATION ${GAUGE_INSTALL_PLATFORM})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${GAUGE_INSTALL_SHARE}/examples)
  install(DIRECTORY ${DIST_DIR}/gauges/ DESTINATION ${GAUGE_INSTALL_SHARE}/gauges OPTIONAL
          FILES_MATCHING PATTERN "*.gau")
endfunction()
