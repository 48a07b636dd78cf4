# The game as a web page, built with Emscripten (make web-build): index.html, index.js,
# index.wasm and index.data (the program folder, loaded with the page) in PF_WEB_OUT.
# The program folder is laid out by the desktop build's pixelfront-tool (PF_ASSET_TOOL).

set(PF_WEB_OUT ${CMAKE_BINARY_DIR}/out CACHE PATH "Where the page goes")
set(PF_ASSET_TOOL "" CACHE FILEPATH "The desktop build's pixelfront-tool, which lays out the program folder")
if(NOT PF_ASSET_TOOL)
  message(FATAL_ERROR "The web page needs PF_ASSET_TOOL: the desktop build's pixelfront-tool")
endif()

add_library(platform_web STATIC src/platform/web_platform.cpp)
target_link_libraries(platform_web PUBLIC platform)

set(PF_WEB_FOLDER ${CMAKE_BINARY_DIR}/folder)
file(GLOB SCENARIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenarios/*.txt)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/folder.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PF_WEB_FOLDER}
  COMMAND ${PF_ASSET_TOOL} make-assets ${PF_WEB_FOLDER} --scenarios ${CMAKE_SOURCE_DIR}/scenarios
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/folder.stamp
  DEPENDS ${PF_ASSET_TOOL} ${SCENARIO_SOURCES}
  COMMENT "Laying out the page's program folder in ${PF_WEB_FOLDER}")
add_custom_target(web_folder DEPENDS ${CMAKE_BINARY_DIR}/folder.stamp)

add_executable(pixelfront_web src/app/web_main.cpp)
target_link_libraries(pixelfront_web PRIVATE shell platform_web)
add_dependencies(pixelfront_web web_folder)
set_target_properties(pixelfront_web PROPERTIES
  OUTPUT_NAME index
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${PF_WEB_OUT}
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/app/web_page.html;${CMAKE_BINARY_DIR}/folder.stamp")
target_link_options(pixelfront_web PRIVATE
  # The game's frame loops wait inside the rules; the page gets the browser back at each wait.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576
  -sTOTAL_STACK=8388608 -sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
  --shell-file ${CMAKE_SOURCE_DIR}/src/app/web_page.html
  --preload-file ${PF_WEB_FOLDER}@/pack)
