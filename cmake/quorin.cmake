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

# quorin_unity(TARGET): with QUORIN_UNITY (scripts/test's trees) the target compiles its files in
# batches, one translation unit each: the shared headers (the standard library, gtest, the layers
# below) are parsed once a batch instead of once a file, a third of the time. Off by default, so that
# a developer's edit recompiles one file. A file in a batch sees the names its neighbours declare
# before it: helpers in anonymous namespaces carry names that say what they hold, and helpers several
# files need live in one header, so none clashes. Files that include Xlib or OpenGL's headers compile
# alone: their macros (None, Status, Bool, GL_ ...) would rewrite their neighbours. g++ takes a
# batch's files for headers and warns that a test's class derives from a fixture in an anonymous
# namespace, which is what a test file means to do.
set(QUORIN_UNITY_BATCH 12)
function(quorin_unity target)
  if(NOT QUORIN_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUORIN_UNITY_BATCH})
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_folder ${target} SOURCE_DIR)
  foreach(_source ${_sources})
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_folder})
    file(STRINGS ${_path} _alone REGEX "#include [<\"](X11/|GL/|SDL_syswm)")
    if(_alone)
      set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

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
  quorin_unity(${name})
endfunction()
