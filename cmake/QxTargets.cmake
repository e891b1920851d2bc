# Every library of ours takes the sources of its folder (one concept per file),
# so adding a file needs no edit here.
function(qx_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The suites' own code is compiled for a short build; what they test, our
# libraries, keeps the build type's optimisation. Plainly -O1, which keeps the
# warnings that need data flow; under the sanitizers -O0, where they miss
# nothing.
if(QX_SANITIZE OR QX_BUILD_FUZZ)
  set(QX_TEST_OPTIMIZATION -O0)
else()
  set(QX_TEST_OPTIMIZATION -O1)
endif()

function(qx_test_code target)
  qx_warnings(${target})
  target_compile_options(${target} PRIVATE ${QX_TEST_OPTIMIZATION})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Test code that several suites use, compiled once.
function(qx_test_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  qx_test_code(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} GTest::gtest)
endfunction()

# One GoogleTest executable per test folder; EXCLUDE names sources of the
# folder that a test library already compiles. Each of its tests ends at
# QX_TEST_TIMEOUT seconds (set by tests/CMakeLists.txt).
function(qx_test_suite name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  qx_sources(srcs ${ARG_DIRS})
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM srcs "${PROJECT_SOURCE_DIR}/${excluded}")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  qx_test_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data" TIMEOUT ${QX_TEST_TIMEOUT})
endfunction()

# A library from the sources of the given folders; headers-only while a folder
# has no source yet.
function(qx_library name type)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC;PRIVATE" ${ARGN})
  qx_sources(srcs ${ARG_DIRS})
  if(srcs)
    add_library(${name} ${type} ${srcs})
    qx_warnings(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()
