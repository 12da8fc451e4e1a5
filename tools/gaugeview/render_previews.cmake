# Draws the previews with gaugeview:
#   cmake -DGAUGEVIEW=<gaugeview> -DMODULE_DIR=<built modules> -DDIST_DIR=<dist>
#         -DPANEL=<panel.cfg> -P render_previews.cmake
file(MAKE_DIRECTORY ${DIST_DIR}/preview)
file(GLOB modules ${MODULE_DIR}/*.so)
list(SORT modules)
foreach(module IN LISTS modules)
  get_filename_component(name ${module} NAME_WE)
  execute_process(COMMAND ${GAUGEVIEW} render ${module} -o ${DIST_DIR}/preview/${name}.png
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gaugeview could not draw ${module}")
  endif()
endforeach()
foreach(lighting day night)
  set(output ${DIST_DIR}/panel.png)
  set(night_flag "")
  if(lighting STREQUAL "night")
    set(output ${DIST_DIR}/panel-night.png)
    set(night_flag --night)
  endif()
  execute_process(COMMAND ${GAUGEVIEW} panel ${PANEL} ${night_flag} --modules ${MODULE_DIR} -o ${output}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gaugeview could not draw ${PANEL}")
  endif()
endforeach()
list(LENGTH modules count)
message(STATUS "Drew ${count} gauge previews, ${DIST_DIR}/panel.png and ${DIST_DIR}/panel-night.png")
