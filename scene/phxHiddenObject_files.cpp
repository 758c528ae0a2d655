/*
 * Writes a whole file through "<name>.tmp" beside it, which is renamed over the target afterwards;
 * a failed write or rename removes the temporary, and every failure raises the same creation
 * error.
 */
#include "scene/phxHiddenObject_files.h"

#include "platform/files.h"

namespace phxHiddenObject {

using namespace phxStreams;

void WriteFileReplacing(const std::string& FileName, const std::string& Bytes) {
  const std::string temporary = FileName + ".tmp";
  try {
    TFileStream file(temporary, fmCreate);
    file.WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  } catch (const EWriteError&) {
    platform::RemoveTree(temporary);
    throw EFOpenError("Cannot create file \"" + FileName + "\".");
  } catch (const EFOpenError&) {
    throw EFOpenError("Cannot create file \"" + FileName + "\".");
  }
  // The rename runs only after the stream has gone out of scope at the end of the try block.
  if (!platform::RenameFile(temporary, FileName)) {
    platform::RemoveTree(temporary);
    throw EFOpenError("Cannot create file \"" + FileName + "\".");
  }
}

void WriteFileReplacing(const std::string& FileName, TMemoryStream& Stream) {
  WriteFileReplacing(FileName, Stream.ToString());
}

}  // namespace phxHiddenObject
