#include "fuzz/fuzz_support.h"

#include <ogg/ogg.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "platform/exception.h"

// libFuzzer's own mutation; the replay program, built without libFuzzer, never mutates.
extern "C" __attribute__((weak)) size_t LLVMFuzzerMutate(uint8_t* Data, size_t Size, size_t MaxSize);

namespace fuzz_support {

zgl::zglTMemory MemoryOf(const uint8_t* Data, size_t Size) {
  zgl::zglTMemory memory;
  memory.Memory = const_cast<uint8_t*>(Data);
  memory.Size = static_cast<uint32_t>(Size);
  return memory;
}

namespace {

// Inputs are written to a file for every run: in memory (/dev/shm) that costs a fraction of what a
// disk's file system takes to truncate and write one, which would bound the whole run's speed.
std::filesystem::path TempRoot() {
  std::error_code ignored;
  const std::filesystem::path memory = "/dev/shm";
  if (std::filesystem::is_directory(memory, ignored)) return memory;
  return std::filesystem::temp_directory_path();
}

struct ProcessFolder {
  std::string name;
  ProcessFolder() {
    std::string pattern = (TempRoot() / "quorin-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    name = pattern + "/";
  }
  ~ProcessFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(name, ignored);
  }
};

}  // namespace

const std::string& Folder() {
  static ProcessFolder folder;
  return folder.name;
}

std::string WriteInput(const std::string& Name, const uint8_t* Data, size_t Size) {
  const std::string file = Folder() + Name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  return file;
}

void OpenLog() {
  static char nullDevice[] = "/dev/null";
  zgl::logFile = nullDevice;
  zgl::log_Init(true);
  if (zgl::log == zgl::FILE_ERROR) std::abort();
}

bool Reads(const std::function<void()>& Read) {
  try {
    Read();
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

bool ReadsStream(const uint8_t* Data, size_t Size, const std::function<void(phxStreams::TStream&)>& Read) {
  phxStreams::TMemoryStream stream;
  if (Size > 0) stream.WriteBuffer(Data, static_cast<int64_t>(Size));
  stream.SetPosition(0);
  return Reads([&] { Read(stream); });
}

uint32_t Touch(const void* Block, size_t Bytes) {
  const auto* bytes = static_cast<const uint8_t*>(Block);
  uint32_t sum = 0;
  for (size_t i = 0; i < Bytes; ++i) sum += bytes[i];
  return sum;
}

void RunPictureReader(zgl::zglTTextureMemLoader Loader, const uint8_t* Data, size_t Size) {
  zgl::zglTMemory memory = MemoryOf(Data, Size);
  void* pixels = nullptr;
  uint16_t width = 0, height = 0, format = 0;
  Loader(memory, pixels, width, height, format);
  if (memory.Position != 0) std::abort();  // a memory reader leaves the caller's position alone
  if (!pixels) return;
  if (!zgl::tex_PictureSizeFits(width, height) || format != zgl::TEX_FORMAT_RGBA) std::abort();
  Touch(pixels, size_t{width} * height * 4);
  zgl::zgl_FreeMem(pixels);
}

size_t MutateOggPages(uint8_t* Data, size_t Size, size_t MaxSize) {
  if (!LLVMFuzzerMutate) return Size;
  const size_t size = LLVMFuzzerMutate(Data, Size, MaxSize);
  // A page: "OggS", 22 more header bytes, the segment count, the lacing values, then the body.
  constexpr size_t HEADER = 27;
  for (size_t at = 0; at + HEADER <= size;) {
    if (std::memcmp(Data + at, "OggS", 4) != 0) {
      ++at;
      continue;
    }
    const size_t headerLength = HEADER + Data[at + 26];
    size_t bodyLength = 0;
    for (size_t i = HEADER; i < headerLength && at + i < size; ++i) bodyLength += Data[at + i];
    if (at + headerLength + bodyLength > size) {
      ++at;
      continue;
    }
    ogg_page page{Data + at, static_cast<long>(headerLength), Data + at + headerLength,
                  static_cast<long>(bodyLength)};
    ogg_page_checksum_set(&page);
    at += headerLength + bodyLength;
  }
  return size;
}

}  // namespace fuzz_support
