# `cmake --install build/native --prefix DIR` (`make install PREFIX=DIR`):
# gaugeview, the native modules with the platform library they need, the
# Windows modules and the examples, laid out as gaugeview finds them from
# where it lies (tools/gaugeview/program_files.h):
#
#   DIR/bin/gaugeview
#   DIR/lib/gaugeview/<deliverable>.so, libgauge_platform.so
#   DIR/share/gaugeview/gauges/<deliverable>.gau      (when dist/gauges holds them)
#   DIR/share/gaugeview/examples/                     panels, scenarios, flightgear/
#
# Every run path is relative to the file's own folder ($ORIGIN), and nothing
# built names the folders of the tree or the build (the compile options at
# the top), so the installed tree runs wherever it is moved.
set(GAUGE_INSTALL_MODULES lib/gaugeview)
set(GAUGE_INSTALL_SHARE share/gaugeview)

function(gauge_add_install)
  get_property(deliverables GLOBAL PROPERTY GAUGE_DELIVERABLES)
  set_target_properties(gaugeview PROPERTIES INSTALL_RPATH "$ORIGIN/../${GAUGE_INSTALL_MODULES}")
  set_target_properties(platform ${deliverables} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS gaugeview RUNTIME DESTINATION bin)
  install(TARGETS platform ${deliverables} LIBRARY DESTINATION ${GAUGE_INSTALL_MODULES})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${GAUGE_INSTALL_SHARE}/examples)
  install(DIRECTORY ${DIST_DIR}/gauges/ DESTINATION ${GAUGE_INSTALL_SHARE}/gauges OPTIONAL
          FILES_MATCHING PATTERN "*.gau")
endfunction()
