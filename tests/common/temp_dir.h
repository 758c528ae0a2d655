#pragma once
// A folder of the test's own under the system's temporary folder, removed with everything in it
// when the test ends. Tests run in parallel, so nothing may be written outside it.
#include <map>
#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, ending with "/".
  const std::string& path() const { return path_; }
  // path() + name.
  std::string file(const std::string& name) const { return path_ + name; }
  // Writes bytes to path() + name (creating the folders on the way) and returns the full name.
  std::string write(const std::string& name, const std::string& bytes) const;
  // Reads the whole file path() + name; empty when it cannot be read.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

// Every file and folder under Folder (named from there) with its size and time of change: a file
// written again, even with the same bytes, shows.
std::map<std::string, std::string> FilesUnder(const std::string& Folder);

// Sets an environment variable for the scope of the object and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // value nullptr unsets
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_old_;
};

}  // namespace testing_support
