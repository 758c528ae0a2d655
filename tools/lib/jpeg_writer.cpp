/*
 * Turns a JpegImage into the bytes of a JPEG file by compressing it into a memory buffer.
 * EncodeJpeg checks that the pixel vector covers the picture, then Compress drives the library and
 * returns false instead of ending the process when the library reports an error. The library
 * allocates the output buffer; EncodeJpeg copies it into a string and frees it, so an empty string
 * means refusal.
 */
#include "tools/lib/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace tools {

namespace {

// base must stay the first member: JumpOnError reaches this struct by casting the library's
// pointer to base.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Plain C-style compression: no object with a destructor lives while libjpeg may jump out.
bool Compress(const JpegImage& image, unsigned char** out, unsigned long* outSize) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  // Replacing error_exit makes any library error jump back to the setjmp below rather than end the
  // process.
  errors.base.error_exit = JumpOnError;
  // setjmp returns nonzero only when JumpOnError jumps here; destroying the compressor releases
  // what the library had allocated.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, outSize);
  info.image_width = image.width;
  info.image_height = image.height;
  int components = 3;
  switch (image.samples) {
    case JpegSamples::kRgb:
      info.in_color_space = JCS_RGB;
      components = 3;
      break;
    case JpegSamples::kGray:
      info.in_color_space = JCS_GRAYSCALE;
      components = 1;
      break;
    case JpegSamples::kCmyk:
      info.in_color_space = JCS_CMYK;
      components = 4;
      break;
  }
  info.input_components = components;
  // jpeg_set_defaults reads in_color_space, so the colour space and the component count must be
  // set before it.
  jpeg_set_defaults(&info);
  if (image.samples == JpegSamples::kCmyk)
    jpeg_set_colorspace(&info, image.storeAsYcck ? JCS_YCCK : JCS_CMYK);
  jpeg_set_quality(&info, image.quality, TRUE);
  if (image.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // For example, a 100-pixel-wide RGB picture gives 300 bytes a row, so scanline 2 starts 600
  // bytes into pixels.
  size_t rowBytes = static_cast<size_t>(image.width) * components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() + rowBytes * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::string EncodeJpeg(const JpegImage& image) {
  size_t components = image.samples == JpegSamples::kRgb ? 3 : image.samples == JpegSamples::kGray ? 1 : 4;
  // For example, a 10 x 10 gray picture needs at least 100 bytes; a zero side is refused before
  // the library is called.
  if (image.width == 0 || image.height == 0 || image.pixels.size() < components * image.width * image.height)
    return {};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool ok = Compress(image, &buffer, &size);
  std::string bytes;
  if (ok && buffer) bytes.assign(reinterpret_cast<const char*>(buffer), size);
  // The buffer is freed even when compression failed, since the library may already have allocated
  // it.
  std::free(buffer);
  return bytes;
}

}  // namespace tools
