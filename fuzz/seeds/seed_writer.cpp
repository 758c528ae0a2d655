/*
 * Writes fuzz input files to disk under one root folder. Seed and Regression both go through
 * Write, which stores the bytes at root/kind/target/name, creates any missing folders and replaces
 * an existing file of that name. Scratch creates root/scratch and returns its path with a trailing
 * slash. main takes the root as its only argument, writes the engine group and then the library
 * group, and exits with 2 on wrong usage and 1 on any exception.
 */
#include "fuzz/seeds/seed_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fuzz_seeds {

void SeedWriter::Seed(const std::string& target, const std::string& name, const std::string& bytes) const {
  Write("seeds", target, name, bytes);
}

void SeedWriter::Regression(const std::string& target, const std::string& name,
                            const std::string& bytes) const {
  Write("regressions", target, name, bytes);
}

std::string SeedWriter::Scratch() const {
  const std::filesystem::path folder = std::filesystem::path(folder_) / "scratch";
  std::filesystem::create_directories(folder);
  return folder.string() + "/";
}

void SeedWriter::Write(const std::string& kind, const std::string& target, const std::string& name,
                       const std::string& bytes) const {
  const std::filesystem::path folder = std::filesystem::path(folder_) / kind / target;
  std::filesystem::create_directories(folder);
  // Binary mode keeps the bytes as they are, and trunc cuts off the tail of a longer file that was
  // there before.
  std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that failed to open leaves the stream failed and the write does nothing, so this single
  // check reports both an open failure and a write failure.
  if (!file) throw std::runtime_error("cannot write " + (folder / name).string());
}

}  // namespace fuzz_seeds

// Writes every target's seeds and regression inputs under the given folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  try {
    const fuzz_seeds::SeedWriter out(argv[1]);
    fuzz_seeds::WriteEngineSeeds(out);
    fuzz_seeds::WriteLibrarySeeds(out);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "fuzz_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
