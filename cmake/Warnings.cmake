# Warnings for our own targets only; third-party headers are included as system headers.
# The test presets turn them into errors (ZAPKIN_WERROR), so CI fails on a new one.
function(zapkin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-unused-parameter -Wnon-virtual-dtor
    $<$<BOOL:${ZAPKIN_WERROR}>:-Werror>)
endfunction()

# A library of one folder: every .cpp below it, headers included from the repository root. DEPS are the libraries
# below it that it may use; the layer check (tools/layers) holds its includes to them.
function(zapkin_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  zapkin_warnings(${name})
  zapkin_folder_library(${name} ${ARG_DIR})
endfunction()

# Records that `target` is the library of source folder `dir`, for the layer check.
function(zapkin_folder_library target dir)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  set_property(TARGET ${target} PROPERTY ZAPKIN_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY ZAPKIN_FOLDER_LIBRARIES ${target})
endfunction()

# Writes each folder library with the folders of the libraries it links, and runs the layer check on every build.
function(zapkin_layer_check)
  get_property(libraries GLOBAL PROPERTY ZAPKIN_FOLDER_LIBRARIES)
  set(lines "")
  foreach(target IN LISTS libraries)
    get_target_property(folder ${target} ZAPKIN_FOLDER)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(line ${folder})
    foreach(link IN LISTS links)
      if(TARGET ${link})
        get_target_property(linked ${link} ZAPKIN_FOLDER)
        if(linked)
          string(APPEND line " ${linked}")
        endif()
      endif()
    endforeach()
    string(APPEND lines "${line}\n")
  endforeach()
  # Written through a copy that changes only with the links, so an unchanged tree checks only edited sources.
  file(WRITE ${CMAKE_BINARY_DIR}/folder-links.txt.new "${lines}")
  configure_file(${CMAKE_BINARY_DIR}/folder-links.txt.new ${CMAKE_BINARY_DIR}/folder-links.txt COPYONLY)
  set(tops ${ARGN})
  set(sources)
  foreach(top IN LISTS tops)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${top}/*.h ${PROJECT_SOURCE_DIR}/${top}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layers.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND zapkin-layers ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/folder-links.txt ${tops}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS zapkin-layers ${sources} ${CMAKE_BINARY_DIR}/folder-links.txt
    COMMENT "Checking that the folders include only the libraries they link")
  add_custom_target(zapkin_layer_check ALL DEPENDS ${stamp})
endfunction()

# A test executable registered with CTest; discovery runs each test on its own.
function(zapkin_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zapkin_testing GTest::gtest GTest::gmock)
  zapkin_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
