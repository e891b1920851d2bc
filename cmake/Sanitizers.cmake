# QX_SANITIZE: AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer
# on every target; a report of either ends the program with a failure.
# QX_BUILD_FUZZ (clang): the same objects also carry libFuzzer's coverage, so one
# build serves both the tests under the sanitizers and the fuzz targets, which
# only add the driver at their link. The fuzz targets always run under the
# sanitizers.
if(QX_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The libFuzzer targets need clang: configure with CC=clang CXX=clang++.")
  endif()
  set(QX_SANITIZE ON)
endif()
if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Code that forks tells its parent about a report in the child.
  add_compile_definitions(QX_SANITIZED=1)
endif()
if(QX_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
