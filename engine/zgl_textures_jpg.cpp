#include "engine/zgl_textures_jpg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "engine/zgl_main.h"
#include "engine/zgl_textures.h"

namespace zgl {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It jumps back into
// DecodeInto; nothing with a destructor lives in the frames it jumps over.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char firstWarning[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Damaged or missing data are no fatal error to libjpeg: it warns, fills what it could not read
// (grey where the data end) and goes on. The first warning's text is kept, the rest only counted.
void KeepFirstWarning(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
  if (errors->base.num_warnings++ == 0) errors->base.format_message(info, errors->firstWarning);
}

// What one picture may cost libjpeg. A progressive file runs the whole picture once a scan and
// keeps every coefficient of it, so the scans are counted and the memory is capped: no encoder
// writes more than a few dozen scans, and the largest picture the device takes fits the cap.
constexpr int JPEG_MAX_SCANS = 100;
constexpr long JPEG_MAX_MEMORY = 512L * 1024 * 1024;

void LimitScans(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > JPEG_MAX_SCANS) info->err->error_exit(info);
}

// Everything one decode needs, kept in the caller's frame so that nothing DecodeInto changes after
// setjmp lives in its own (possibly register-held) locals.
struct JpegJob {
  jpeg_decompress_struct info;
  JpegErrorManager errors;
  jpeg_progress_mgr progress;
  zglTJPGData* target;
};

bool DecodeInto(JpegJob* job) {
  jpeg_decompress_struct* info = &job->info;
  info->err = jpeg_std_error(&job->errors.base);
  job->errors.base.error_exit = JumpBack;
  job->errors.base.emit_message = KeepFirstWarning;
  if (setjmp(job->errors.jump)) {
    void* pixels = job->target->Pixels;
    zgl_FreeMem(pixels);
    job->target->Pixels = nullptr;
    jpeg_destroy_decompress(info);
    return false;
  }
  jpeg_create_decompress(info);
  info->mem->max_memory_to_use = JPEG_MAX_MEMORY;
  job->progress.progress_monitor = LimitScans;
  info->progress = &job->progress;
  jpeg_mem_src(info, job->target->Source, job->target->SourceSize);
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK || info->jpeg_color_space == JCS_CMYK ||
      info->jpeg_color_space == JCS_YCCK || !tex_PictureSizeFits(info->image_width, info->image_height)) {
    jpeg_destroy_decompress(info);
    return false;
  }
  info->out_color_space = JCS_EXT_RGBA;  // alpha comes out as 255
  jpeg_start_decompress(info);
  const uint32_t width = info->output_width;
  const uint32_t height = info->output_height;
  void* block = nullptr;
  zgl_GetMem(block, width * height * 4);
  job->target->Pixels = static_cast<uint8_t*>(block);
  if (!block) {
    jpeg_destroy_decompress(info);
    return false;
  }
  while (info->output_scanline < height) {
    // Rows arrive top first; the picture is stored bottom first.
    JSAMPROW row = job->target->Pixels + size_t{width} * 4 * (height - 1 - info->output_scanline);
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  jpeg_destroy_decompress(info);
  job->target->Width = static_cast<uint16_t>(width);
  job->target->Height = static_cast<uint16_t>(height);
  if (job->errors.base.num_warnings > 0) job->target->Damage = job->errors.firstWarning;
  return true;
}

}  // namespace

bool jpg_FillData(zglTJPGData& JPEG) {
  if (!JPEG.Source || JPEG.SourceSize == 0) return false;
  JpegJob job{};
  job.target = &JPEG;
  return DecodeInto(&job);
}

void jpg_LoadFromMemory(zglTMemory& Memory, void*& Data, uint16_t& Width, uint16_t& Height,
                        uint16_t& Format) {
  if (!Memory.Memory || Memory.Position >= Memory.Size) return;
  zglTJPGData jpeg;
  jpeg.Source = static_cast<const uint8_t*>(Memory.Memory) + Memory.Position;
  jpeg.SourceSize = Memory.Size - Memory.Position;
  if (!jpg_FillData(jpeg)) return;
  if (!jpeg.Damage.empty()) tex_ReadOnlyInPart(jpeg.Damage);
  Data = jpeg.Pixels;
  Width = jpeg.Width;
  Height = jpeg.Height;
  Format = TEX_FORMAT_RGBA;
}

void jpg_LoadFromFile(const std::string& FileName, void*& Data, uint16_t& Width, uint16_t& Height,
                      uint16_t& Format) {
  zglTMemory memory{};
  mem_LoadFromFile(memory, FileName);
  jpg_LoadFromMemory(memory, Data, Width, Height, Format);
  mem_Free(memory);
}

void jpg_Register() {
  tex_RegisterFormat(JPG_EXTENSION, jpg_LoadFromFile, jpg_LoadFromMemory);
  tex_RegisterFormat(JPEG_EXTENSION, jpg_LoadFromFile, jpg_LoadFromMemory);
}

}  // namespace zgl
