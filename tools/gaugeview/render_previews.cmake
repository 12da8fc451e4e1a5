# Draws the previews and the proof sheets, and films the flight, with gaugeview:
#   cmake -DGAUGEVIEW=<gaugeview> -DMODULE_DIR=<built modules> -DDIST_DIR=<dist>
#         -DPANEL=<panel.cfg> -DDUAL_PANEL=<panel.cfg> -DFLIGHT=<recording>
#         -P render_previews.cmake
file(MAKE_DIRECTORY ${DIST_DIR}/preview ${DIST_DIR}/sheets)
file(GLOB modules ${MODULE_DIR}/*.so)
list(SORT modules)
foreach(module IN LISTS modules)
  get_filename_component(name ${module} NAME_WE)
  execute_process(COMMAND ${GAUGEVIEW} render ${module} -o ${DIST_DIR}/preview/${name}.png
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gaugeview could not draw ${module}")
  endif()
  execute_process(COMMAND ${GAUGEVIEW} sheet ${module} -o ${DIST_DIR}/sheets/${name}.png
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gaugeview could not draw the proof sheet of ${module}")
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
execute_process(COMMAND ${GAUGEVIEW} panel ${DUAL_PANEL} --modules ${MODULE_DIR}
                        -o ${DIST_DIR}/panel-dual-engine.png
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gaugeview could not draw ${DUAL_PANEL}")
endif()

# The cabin sound switch turned on: its picture, and a few seconds of what it plays.
set(switch_middle 14,23)
if(EXISTS ${MODULE_DIR}/cabin_sound.so)
  execute_process(COMMAND ${GAUGEVIEW} render ${MODULE_DIR}/cabin_sound.so --click ${switch_middle}
                          --record ${DIST_DIR}/preview/cabin_sound.wav --seconds 4
                          -o ${DIST_DIR}/preview/cabin_sound.png
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gaugeview could not record the cabin sound switch")
  endif()
endif()

list(LENGTH modules count)
# About twenty seconds of the twin panel, from engine start to cruise with the
# cabin sound switched on, as a film with its sound.
execute_process(COMMAND ${GAUGEVIEW} film flight ${PANEL} --modules ${MODULE_DIR}
                        -o ${DIST_DIR}/preview/flight.webm
                RESULT_VARIABLE failed ERROR_VARIABLE film_said)
if(failed)
  message(FATAL_ERROR "gaugeview could not film ${PANEL}: ${film_said}")
endif()

# A real FlightGear flight, as recorded from its feed: the engine running
# up, a climb and a turn, the panel lights coming on.
execute_process(COMMAND ${GAUGEVIEW} film --feed-file ${FLIGHT} ${PANEL} --modules ${MODULE_DIR}
                        -o ${DIST_DIR}/preview/flightgear.webm
                RESULT_VARIABLE failed ERROR_VARIABLE film_said)
if(failed)
  message(FATAL_ERROR "gaugeview could not film ${FLIGHT}: ${film_said}")
endif()
message(STATUS "Drew ${count} gauge previews and proof sheets, ${DIST_DIR}/panel.png and ${DIST_DIR}/panel-night.png")
