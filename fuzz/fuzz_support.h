#pragma once
// What the fuzz targets share: the input as an engine memory block or a library stream, a folder of
// the process's own for readers that take file names, and the first use of a decoded picture.
//
// A target catches only the errors the system raises for a bad file (platform::Exception and its
// stream errors); anything else it throws (out of memory, out of range) ends the run as a finding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "DevuredLib/phxStreams.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_types.h"

namespace fuzz_support {

// The input as a memory block with its position at the first byte (the reader must not write).
zgl::zglTMemory MemoryOf(const uint8_t* Data, size_t Size);

// A folder that lives as long as the process, ending in '/': in memory where the system has a
// memory file system, else in the temporary folder.
const std::string& Folder();
// Writes the input to Folder() + Name and answers the full name.
std::string WriteInput(const std::string& Name, const uint8_t* Data, size_t Size);

// Opens the engine's log on the null device, as the game has it open while it runs: lines the
// system keeps until the log opens are written (to nowhere) instead of piling up input after input.
void OpenLog();

// Runs a texture reader on the input and reads every byte of the picture it gives (the texture
// manager's first use of it), then frees it.
void RunPictureReader(zgl::zglTTextureMemLoader Loader, const uint8_t* Data, size_t Size);

// Runs Read; false when it raised the error the system raises for a bad file. Anything else it
// raises goes on up and ends the run as a finding.
bool Reads(const std::function<void()>& Read);
// The same for a reader of library streams: Read is handed the input in a memory stream positioned
// at its start.
bool ReadsStream(const uint8_t* Data, size_t Size, const std::function<void(phxStreams::TStream&)>& Read);

// Reads every byte of a block, so that a block shorter than its claimed size shows at once.
uint32_t Touch(const void* Block, size_t Bytes);

// The mutation of the targets that read Ogg files (their LLVMFuzzerCustomMutator): libFuzzer's own,
// after which every whole page the input holds gets its checksum made anew. A changed byte would
// otherwise break its page's checksum, and the Ogg layer drops such a page before any decoder sees
// what changed.
size_t MutateOggPages(uint8_t* Data, size_t Size, size_t MaxSize);

}  // namespace fuzz_support
