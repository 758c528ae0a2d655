#pragma once
// Whole-file writes that never leave a cut file behind: the bytes go to a temporary file beside
// the target, which is then renamed over it in one step.
#include <string>

#include "DevuredLib/phxStreams.h"

namespace phxHiddenObject {

// Writes Bytes as FileName. Raises the file-creation error ("Cannot create file ...") when the
// file cannot be written; the previous file is then left as it was.
void WriteFileReplacing(const std::string& FileName, const std::string& Bytes);
// The same for what a memory stream holds.
void WriteFileReplacing(const std::string& FileName, phxStreams::TMemoryStream& Stream);

}  // namespace phxHiddenObject
