# Compiles for 64-bit ARM with Debian's cross compiler (g++-aarch64-linux-gnu), so that the build
# off x86 is checked (scripts/test): only the layers' static libraries are built, so nothing is
# linked and no ARM system is needed; the host's headers serve. Debian keeps a few of them per
# processor (SDL's and libjpeg's configuration, Lua's paths): the host's copies stand in, SDL's
# without the x86 intrinsics it would include.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
execute_process(COMMAND gcc -print-multiarch OUTPUT_VARIABLE _quorin_host OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_C_FLAGS_INIT "-idirafter /usr/include/${_quorin_host} -DSDL_DISABLE_IMMINTRIN_H")
set(CMAKE_CXX_FLAGS_INIT "-idirafter /usr/include/${_quorin_host} -DSDL_DISABLE_IMMINTRIN_H")
# Found for the host's processor, and never linked.
set(ZLIB_LIBRARY z CACHE STRING "")
