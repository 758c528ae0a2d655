#pragma once
// The byte streams the library's formats are read from and written to: an abstract seekable
// stream, a stream over a block of memory and a stream over a file. Reads and writes that must
// move a whole record raise a stream error when they cannot.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/exception.h"

namespace phxStreams {

// A stream could not read or write what a format needs.
class EStreamError : public platform::Exception {
 public:
  using platform::Exception::Exception;
};
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// A file could not be opened or created.
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// A file could not be written whole; Reason() is the system's word on why.
class EFCreateError : public EFOpenError {
 public:
  EFCreateError(const std::string& FileName, const std::string& Reason)
      : EFOpenError("Cannot create file \"" + FileName + "\". " + Reason), FReason(Reason) {}
  const std::string& Reason() const { return FReason; }

 private:
  std::string FReason;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // Bytes actually moved; never raises.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // The new position.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;
  virtual int64_t GetSize();
  virtual void SetSize(int64_t NewSize) = 0;

  int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t Value) { Seek(Value, TSeekOrigin::soBeginning); }
  // Bytes from the position to the end.
  int64_t Remaining();

  // All or nothing: a short read raises "Stream read error", a short write "Stream write error".
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);

  // Plain little-endian values, copied as they lie in memory.
  template <class T>
  T ReadValue() {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    ReadBuffer(&value, sizeof(T));
    return value;
  }
  template <class T>
  void WriteValue(const T& Value) {
    static_assert(std::is_trivially_copyable_v<T>);
    WriteBuffer(&Value, sizeof(T));
  }
  // Copies Count bytes from Source (all of it from its start when Count is 0).
  int64_t CopyFrom(TStream& Source, int64_t Count);
};

class TMemoryStream : public TStream {
 public:
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;

  void Clear();
  uint8_t* Memory() { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  std::string ToString() const { return std::string(FData.begin(), FData.end()); }
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream);
  // A missing file raises the file-open error.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);

 private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// A memory stream holding a copy of the bytes, positioned at 0.
class TBytesStream : public TMemoryStream {
 public:
  explicit TBytesStream(const std::string& Bytes);
};

enum TFileMode : uint32_t {
  fmCreate = 0xFF00,    // create or empty, read and write
  fmOpenRead = 0,       // existing file, reading
  fmOpenWrite = 1,      // existing file, writing
  fmOpenReadWrite = 2,  // existing file, both
  fmShareDenyWrite = 0x20,
  fmShareDenyNone = 0x40,
};

class TFileStream : public TStream {
 public:
  // Names are looked up as the file layer does ("\" as "/", case-insensitive when missing).
  // Raises EFOpenError with "Cannot open file "name"." or "Cannot create file "name"." when the
  // file cannot be opened. Share flags are accepted and have no effect here.
  TFileStream(const std::string& FileName, uint32_t Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  // Grows the file with zero bytes; shortening raises a stream error.
  void SetSize(int64_t NewSize) override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  int FHandle = -1;
};

// Puts "Cannot read "name": " ahead of the error's text, the name as the file layer finds it.
void NameFileIn(platform::Exception& Error, const std::string& FileName);

// Runs Read, which reads what it needs of the file FileName (through a stream of its own or bytes
// taken from it), and hands back what Read returns. An error Read raises leaves with its type and
// its own text, the file named ahead of it: "Cannot read "name": Stream read error". An open
// error, which names its file already, leaves as it is, and so does an error that names this file
// already (one loader reading through another of the same file).
template <class Reader>
decltype(auto) NamingFile(const std::string& FileName, Reader&& Read) {
  try {
    return Read();
  } catch (EFOpenError&) {
    throw;
  } catch (platform::Exception& error) {
    NameFileIn(error, FileName);
    throw;
  }
}

// Opens FileName with Mode (an open error as TFileStream raises it) and reads it with
// Read(stream), naming the file in what the reading raises as NamingFile does.
template <class Reader>
void ReadFromFile(const std::string& FileName, uint32_t Mode, Reader&& Read) {
  TFileStream file(FileName, Mode);
  NamingFile(FileName, [&] { Read(file); });
}

// Whole-file writes that never leave a cut file behind: the bytes go to a temporary file of their
// own beside the target, flushed to the disk, which is then renamed over it in one step. Raises
// EFCreateError ("Cannot create file ..." and the system's reason) when the file cannot be
// written; the previous file is then left as it was, and no temporary file.
void WriteFileReplacing(const std::string& FileName, const std::string& Bytes);
// The same for what a memory stream holds.
void WriteFileReplacing(const std::string& FileName, TMemoryStream& Stream);

}  // namespace phxStreams
