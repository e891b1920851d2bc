# Our own code builds warning-free; third-party headers come in as SYSTEM includes.
function(qx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # g++ 12 reports a false -Wrestrict overlap inside libstdc++ for a literal
  # prepended to a std::string at -O2 (GCC bug 105651, fixed in 13).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
