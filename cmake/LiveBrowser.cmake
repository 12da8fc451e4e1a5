# What the live panel needs to run in a real browser, for its browser tests
# (tests/live/browser/) and its benchmark (bench/live/): node, npm and
# Debian's chromium, and the folder whose npm packages (playwright-core,
# installed from its package-lock.json by its install-packages) drive it.
#
#   include(${PROJECT_SOURCE_DIR}/cmake/LiveBrowser.cmake)
#   if(NOT LIVE_BROWSER_FOUND) ... return() endif()
find_program(NODE node)
find_program(NPM npm)
find_program(CHROMIUM chromium PATHS /usr/bin)
if(NODE AND NPM AND CHROMIUM)
  set(LIVE_BROWSER_FOUND ON)
else()
  set(LIVE_BROWSER_FOUND OFF)
endif()
set(LIVE_BROWSER_DIR ${PROJECT_SOURCE_DIR}/tests/live/browser)
