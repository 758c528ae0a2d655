#pragma once
// The fuzz targets the replay program holds (its table is written by fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

struct ReplayTarget {
  const char* Name;
  int (*Run)(const uint8_t* Data, size_t Size);
  // Null for a target that prepares nothing once.
  int (*Init)(int* Argc, char*** Argv);
};

// Ends with an entry whose name is null.
extern const ReplayTarget ReplayTargets[];
