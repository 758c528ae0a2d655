/*
 * True only when the environment's CI is exactly "true"; unset or any other value gives false.
 */
#include "tests/common/needed_tool.h"

#include <cstdlib>
#include <string>

namespace testing_support {

bool ToolsRequired() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

}  // namespace testing_support
