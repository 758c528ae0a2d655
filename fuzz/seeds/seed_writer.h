#pragma once
// Where the seed program puts what it writes: for each fuzz target, seeds (good files written by
// our own writers) and regression inputs (files that once broke a reader, made from good ones by a
// targeted change), each kind in a folder named after the target.
#include <string>

namespace fuzz_seeds {

class SeedWriter {
 public:
  explicit SeedWriter(std::string folder) : folder_(std::move(folder)) {}
  void Seed(const std::string& target, const std::string& name, const std::string& bytes) const;
  void Regression(const std::string& target, const std::string& name, const std::string& bytes) const;
  // A folder (ending in '/') for writers that only write files.
  std::string Scratch() const;

 private:
  void Write(const std::string& kind, const std::string& target, const std::string& name,
             const std::string& bytes) const;
  std::string folder_;
};

// The seeds of each group of targets.
void WriteEngineSeeds(const SeedWriter& out);
void WriteLibrarySeeds(const SeedWriter& out);

}  // namespace fuzz_seeds
