/*
 * Builds every stream on three virtual calls, Read, Write and Seek: size, remaining bytes and
 * all-or-nothing reads and writes are derived from them. The memory stream keeps a byte vector and
 * its own position, the file stream works through a platform handle, and the free functions name a
 * file in errors or replace a file whole.
 */
#include "DevuredLib/phxStreams.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/files.h"

namespace phxStreams {

int64_t TStream::GetSize() {
  // The size is found by seeking to the end and back; this relies on Seek returning the new
  // position.
  int64_t position = Seek(0, TSeekOrigin::soCurrent);
  int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

int64_t TStream::Remaining() {
  // Clamped because the memory stream allows a position past its end.
  int64_t rest = GetSize() - GetPosition();
  return rest > 0 ? rest : 0;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  // Bytes read before a short read are consumed and still lost to the caller.
  if (Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count <= 0) return;
  if (Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  // A Count of 0 rewinds the source and copies all of it.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.GetSize();
  }
  // The buffer holds at most 64 KiB; 150000 bytes go across as 65536, 65536 and 18928.
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(Count, 65536)));
  int64_t left = Count;
  while (left > 0) {
    int64_t n = std::min<int64_t>(left, static_cast<int64_t>(chunk.size()));
    Source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= n;
  }
  return Count;
}

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  int64_t available = static_cast<int64_t>(FData.size()) - FPosition;
  int64_t n = std::min(Count, available);
  // At or past the end no bytes move, and the position stays where it is.
  if (n <= 0) return 0;
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  int64_t end = FPosition + Count;
  // When the position is past the end, the gap is filled with zero bytes by the resize.
  if (end > static_cast<int64_t>(FData.size())) FData.resize(static_cast<size_t>(end));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case TSeekOrigin::soBeginning:
      FPosition = Offset;
      break;
    case TSeekOrigin::soCurrent:
      FPosition += Offset;
      break;
    case TSeekOrigin::soEnd:
      FPosition = static_cast<int64_t>(FData.size()) + Offset;
      break;
  }
  // Negative positions are clamped to 0; positions past the end are kept.
  if (FPosition < 0) FPosition = 0;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
  // A position beyond the new size is pulled back to it.
  if (FPosition > NewSize) FPosition = std::max<int64_t>(NewSize, 0);
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  // Rewinds the source, then replaces all held bytes with its whole content.
  Stream.SetPosition(0);
  int64_t size = Stream.GetSize();
  FData.resize(static_cast<size_t>(size));
  FPosition = 0;
  Stream.ReadBuffer(FData.data(), size);
}

void TMemoryStream::SaveToStream(TStream& Stream) {
  Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

TBytesStream::TBytesStream(const std::string& Bytes) {
  Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  // Rewound so reading starts at the first byte.
  SetPosition(0);
}

// The error names the file as the file layer looked for it ("/" between folders), which is the
// name a person can find it under.
TFileStream::TFileStream(const std::string& FileName, uint32_t Mode) : FFileName(FileName) {
  // The high byte tells creation apart: fmCreate|fmShareDenyNone (0xFF40) masks to 0xFF00 and
  // creates, while fmOpenRead|fmShareDenyNone (0x40) masks to 0 and opens for reading.
  if ((Mode & 0xFF00) == fmCreate) {
    FHandle = platform::FileOpen(FileName, platform::OpenMode::Create);
    if (FHandle < 0) throw EFOpenError("Cannot create file \"" + platform::ResolveName(FileName) + "\".");
    return;
  }
  bool writing = (Mode & 3) == fmOpenWrite || (Mode & 3) == fmOpenReadWrite;
  FHandle = platform::FileOpen(FileName, writing ? platform::OpenMode::ReadWrite : platform::OpenMode::Read);
  if (FHandle < 0) throw EFOpenError("Cannot open file \"" + platform::ResolveName(FileName) + "\".");
}

TFileStream::~TFileStream() {
  // A failed open throws in the constructor, so the destructor only ever sees an opened handle.
  if (FHandle >= 0) platform::FileClose(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  return static_cast<int64_t>(platform::FileRead(FHandle, Buffer, static_cast<size_t>(Count)));
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  return static_cast<int64_t>(platform::FileWrite(FHandle, Buffer, static_cast<size_t>(Count)));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  platform::SeekFrom from = Origin == TSeekOrigin::soBeginning ? platform::SeekFrom::Start
                            : Origin == TSeekOrigin::soCurrent ? platform::SeekFrom::Current
                                                               : platform::SeekFrom::End;
  return platform::FileSeek(FHandle, Offset, from);
}

void TFileStream::SetSize(int64_t NewSize) {
  int64_t position = GetPosition();
  int64_t size = GetSize();
  // Growing is done by writing zeros at the end, and the old position is restored afterwards.
  if (NewSize < size) throw EWriteError("A file stream cannot be shortened");
  if (NewSize > size) {
    std::vector<uint8_t> zeros(static_cast<size_t>(NewSize - size));
    Seek(0, TSeekOrigin::soEnd);
    WriteBuffer(zeros.data(), static_cast<int64_t>(zeros.size()));
  }
  SetPosition(position);
}

void NameFileIn(platform::Exception& Error, const std::string& FileName) {
  const std::string context = "Cannot read \"" + platform::ResolveName(FileName) + "\": ";
  // The prefix is not added a second time when loaders of the same file are nested.
  if (std::string_view(Error.what()).starts_with(context)) return;
  // The error keeps its type (the catcher raises it on with `throw;`); only its text grows.
  static_cast<std::runtime_error&>(Error) = std::runtime_error(context + Error.what());
}

void WriteFileReplacing(const std::string& FileName, const std::string& Bytes) {
  const int error = platform::ReplaceFileWhole(FileName, Bytes);
  // A nonzero result is a system error code, turned into the reason text.
  if (error != 0) throw EFCreateError(FileName, platform::ErrorText(error));
}

void WriteFileReplacing(const std::string& FileName, TMemoryStream& Stream) {
  // The stream's bytes are copied out as a string.
  WriteFileReplacing(FileName, Stream.ToString());
}

}  // namespace phxStreams
