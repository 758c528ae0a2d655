// The fuzz targets without libFuzzer: `fuzz_replay <target> <file or folder>...` prepares the
// target as libFuzzer does and hands it every file named once (a folder stands for the files in it,
// in name order; a name that does not exist stands for none), as libFuzzer replays a corpus. It
// fails when there was no input at all. The test trees replay each target's seeds and regression
// inputs so, under their compilers and sanitizers and optimised.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/replay_main.h"

#if defined(__SANITIZE_ADDRESS__)
#define REPLAY_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REPLAY_LEAK_CHECK 1
#endif
#endif
#ifdef REPLAY_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& Name) {
  std::vector<std::filesystem::path> inputs;
  // A target without regression inputs has no folder for them.
  if (!std::filesystem::exists(Name)) return inputs;
  if (std::filesystem::is_directory(Name)) {
    for (const auto& entry : std::filesystem::directory_iterator(Name))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
  } else {
    inputs.push_back(Name);
  }
  return inputs;
}

const ReplayTarget* Find(const char* Name) {
  for (const ReplayTarget* target = ReplayTargets; target->Name; ++target)
    if (std::strcmp(target->Name, Name) == 0) return target;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const ReplayTarget* target = argc >= 2 ? Find(argv[1]) : nullptr;
  if (!target) {
    std::fprintf(stderr, "usage: fuzz_replay <target> <file or folder>...\n");
    return 2;
  }
  if (target->Init) target->Init(&argc, &argv);
  size_t count = 0;
  for (int i = 2; i < argc; ++i) {
    for (const std::filesystem::path& input : InputsOf(argv[i])) {
      std::ifstream file(input, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
        return 1;
      }
      const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      // A block of exactly the input's size, as libFuzzer hands it over, so a read past its end
      // shows under ASan (an empty input still gets a valid pointer).
      const std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
      std::copy(bytes.begin(), bytes.end(), data.get());
      std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.c_str(), bytes.size());
      target->Run(data.get(), bytes.size());
      ++count;
    }
  }
  std::printf("replay: %s, %zu inputs\n", target->Name, count);
  std::fflush(stdout);
  // Ends as a fuzzer does once its inputs ran: what the targets made once for the process stays,
  // because targets linked together end their statics in another order than one target alone
  // (an image held by a target would be ended after the library it calls). Leaks are looked for
  // first, under the sanitizers.
#ifdef REPLAY_LEAK_CHECK
  __lsan_do_leak_check();
#endif
  std::_Exit(count > 0 ? 0 : 1);
}
