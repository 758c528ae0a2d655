# Shared build settings: warnings, sanitizers, and the one-library-per-layer rule.

# The engine relies on IEEE infinities and exact rounding: never fast-math.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -fno-fast-math)
if(QUORIN_WERROR)
  add_compile_options(-Werror)
endif()

if(QUORIN_SANITIZE)
  # ON is both; a tree may take one alone (g++ compiles twice as slowly with both as with ASan).
  set(_sanitizers ${QUORIN_SANITIZE})
  if(QUORIN_SANITIZE STREQUAL "ON")
    set(_sanitizers address,undefined)
  endif()
  # float-divide-by-zero stays off: the engine divides by zero on purpose and expects infinity.
  set(_san -fsanitize=${_sanitizers} -fno-sanitize=float-divide-by-zero
           -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
if(QUORIN_FUZZ)
  # The fuzzer's coverage in every library, with ASan and UBSan; a finding of either ends the run.
  # float-divide-by-zero stays off for the reason above.
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=float-divide-by-zero
            -fno-sanitize-recover=undefined -fno-omit-frame-pointer
            -fsanitize-coverage-ignorelist=${CMAKE_SOURCE_DIR}/fuzz/coverage_ignore.txt)
  add_compile_options(${_fuzz})
  add_link_options(-fsanitize=address,undefined)
  # The picture readers take at most 1024 pixels a side here (engine/zgl_textures.h); the unit
  # tests keep checking the full side's edge.
  add_compile_definitions(QUORIN_FUZZ_PICTURE_SIDE=1024)
endif()
if(QUORIN_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Several build trees of one checkout (and several checkouts) compile the same sources: share the
# compiler's results when ccache is there.
find_program(QUORIN_CCACHE ccache)
if(QUORIN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QUORIN_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QUORIN_CCACHE})
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# quorin_layer(NAME DEPS...): a static library of every .cpp in the calling folder.
function(quorin_layer name)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
