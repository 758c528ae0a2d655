/*
 * Makes and removes a test's own temporary folder, reads and writes files under it, lists a
 * folder's entries with size and change time, and swaps an environment variable for a scope.
 */
#include "tests/common/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six X's in place, so pattern
  // ends up holding the folder's real name.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorin-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  // The trailing slash lets file, write and read join a name straight on.
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);  // never follows symbolic links
}

std::map<std::string, std::string> FilesUnder(const std::string& Folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder)) {
    // A folder shows as "folder" instead of a size; the time is the raw tick count of the file
    // clock, useful only for comparing two listings.
    std::string state = entry.is_directory() ? "folder" : std::to_string(entry.file_size());
    state += ' ';
    state += std::to_string(entry.last_write_time().time_since_epoch().count());
    // The key drops Folder's own prefix: with Folder "/tmp/a/" the entry "/tmp/a/x/y" is named
    // "x/y".
    files[entry.path().string().substr(Folder.size())] = state;
  }
  return files;
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string full = path_ + name;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  // trunc replaces any earlier contents; a failed open or write is not reported, and the full name
  // is returned regardless.
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ + name, std::ios::binary);
  // A missing or unreadable file gives an empty string, the same as an empty file.
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_old_ = old != nullptr;
  // Copied into a std::string before setenv, which may replace the storage getenv pointed into.
  if (had_old_) old_ = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (had_old_)
    setenv(name_.c_str(), old_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

}  // namespace testing_support
