// The fast spans of every instruction set the processor runs, and the portable ones built for
// every processor, span by span against the general per-pixel span: tables of steps (along a row
// and turned), starting phases, texture widths about the width of a block and of a block's window
// of columns, address modes, blends and the alpha test. Textures are allocated to their last texel, so that a
// block reading past a row's end or the texture's is seen by the sanitizers as well as in the pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster_spans.h"

namespace {

using namespace platform;

constexpr int64_t kOne = int64_t{1} << kSpanBits;

struct Level {
  const char* name;
  const SpanKernels* kernels;
};

// The kernel sets this processor runs.
const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = [] {
    std::vector<Level> all = {{"portable", &PortableSpanKernels()}};
    if (CpuHasSse2()) all.push_back({"SSE2", &Sse2SpanKernels()});
    if (CpuHasAvx2()) all.push_back({"AVX2", &Avx2SpanKernels()});
    if (CpuHasAvx512()) all.push_back({"AVX-512", &Avx512SpanKernels()});
    return all;
  }();
  return levels;
}

std::vector<uint32_t> Texels(int64_t width, int64_t height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint32_t> texels(static_cast<size_t>(width * height));
  for (size_t i = 0; i < texels.size(); ++i) {
    uint32_t alpha = (i / 3) % 4 == 0 ? 0 : ((i / 3) % 4 == 1 ? 255 : random() & 0xFF);
    texels[i] = (alpha << 24) | (random() & 0xFFFFFF);
  }
  return texels;
}

constexpr int64_t kGuard = 20;

// A span drawn over a busy row of its own, between guard pixels.
std::vector<uint32_t> DrawSpan(SpanFn fn, const SpanShader& shader, SpanRow row) {
  static const std::vector<uint32_t> kBusy = Texels(200, 1, 99);
  std::vector<uint32_t> pixels(static_cast<size_t>(row.count + 2 * kGuard));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = kBusy[i % kBusy.size()];
  row.dst = pixels.data() + kGuard;
  fn(shader, row);
  return pixels;
}

// The fast span of each level against the general one; the first difference as text.
std::string Compare(const SpanShader& shader, const SpanRow& row) {
  std::vector<uint32_t> reference = DrawSpan(&GeneralSpan, shader, row);
  bool oneTexel = row.du == kOne && row.dv == 0;
  for (const Level& level : Levels()) {
    std::vector<uint32_t> fast = DrawSpan(level.kernels->Pick(shader, oneTexel).span, shader, row);
    for (size_t i = 0; i < fast.size(); ++i) {
      if (fast[i] == reference[i]) continue;
      std::ostringstream text;
      text << level.name << ": pixel " << static_cast<int64_t>(i) - kGuard << " of " << row.count << " is "
           << std::hex << fast[i] << ", not " << reference[i] << std::dec << " (u " << row.u << " v " << row.v
           << " du " << row.du << " dv " << row.dv << ", texture " << shader.level.width << "x"
           << shader.level.height << ", address " << int(shader.level.addressU) << ", blend "
           << int(shader.blend) << ", alpha test " << shader.alphaTest << ")";
      return text.str();
    }
  }
  return "";
}

struct Texture {
  std::vector<uint32_t> texels;
  TexelLevel level;
};

Texture MakeTexture(int64_t width, int64_t height, DevAddress address) {
  Texture t;
  t.texels = Texels(width, height, static_cast<uint32_t>(width * 131 + height));
  t.level.texels = t.texels.data();
  t.level.width = width;
  t.level.height = height;
  t.level.powU = (width & (width - 1)) == 0;
  t.level.powV = (height & (height - 1)) == 0;
  t.level.addressU = t.level.addressV = address;
  return t;
}

// The ways a span's pixels are shaded and written, taken in turn by the spans of the tables.
struct Shading {
  BlendKind blend;
  bool alphaTest;
  uint32_t flat;
  RasterCombine combine;
};

constexpr Shading kShadings[] = {
    {BlendKind::Normal, false, 0xFFFFFFFFu, RasterCombine::Modulate},
    {BlendKind::Opaque, true, 0xFFFFFFFFu, RasterCombine::Modulate},
    {BlendKind::Normal, true, 0xC0FF8040u, RasterCombine::Modulate},
    {BlendKind::Opaque, false, 0xFFFFFFFFu, RasterCombine::Modulate},
    {BlendKind::Add, false, 0xFF80FFC0u, RasterCombine::MultiplyAdd},
    {BlendKind::Generic, true, 0x80FFFFFFu, RasterCombine::Modulate},
    {BlendKind::Normal, false, 0xE6C8B4DCu, RasterCombine::Modulate},
    {BlendKind::Add, false, 0x70FF40A0u, RasterCombine::Modulate},
};

struct AlphaTables {
  bool all[256], someFail[256];
  AlphaTables() {
    for (int a = 0; a < 256; ++a) {
      all[a] = true;
      someFail[a] = a > 0x60;
    }
  }
};

SpanShader MakeShader(const TexelLevel& level, SpanFetch fetch, const Shading& s, const AlphaTables& alpha) {
  SpanShader sh;
  sh.level = level;
  sh.fetch = fetch;
  sh.combine = s.combine;
  sh.blend = s.blend;
  // Colour: destination colour, inverse source colour; alpha: saturated source alpha, destination alpha.
  sh.factors = BlendFactors{9, 4, 11, 7};
  sh.alphaTest = s.alphaTest;
  sh.alphaPass = s.alphaTest ? alpha.someFail : alpha.all;
  sh.flat = s.flat;
  return sh;
}

// Steps in texels per pixel along a row: the game's zooms (1.01 and 1.51 pixels a texel), steps
// about one texel and about two (the most a block's window of columns holds), shrinking ones that
// go past it, backwards ones, and none.
const double kRowSteps[] = {1 / 1.01, 1 / 1.51, 1.0,       0.999, 1.001, 0.5,    0.25, 1.3, 1.75, 1.9999,
                            2.0,      2.5,      -1 / 1.51, -1.0,  -1.97, 0.0001, 0.0,  3.1, -0.37};
// Texture widths about 8 and 16 (a block of AVX2 and of AVX-512 pixels) and about 16 and 32 (their
// windows), and small and odd ones.
const int64_t kWidths[] = {1, 2, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47};
const DevAddress kAddresses[] = {DevAddress::Clamp, DevAddress::Wrap, DevAddress::Mirror};

TEST(PlatSpanKernels, SpansAlongARowGiveTheGeneralSpansPixels) {
  const AlphaTables alpha;
  int shading = 0;
  for (int64_t width : kWidths) {
    for (DevAddress address : kAddresses) {
      Texture texture = MakeTexture(width, 5, address);
      for (SpanFetch fetch : {SpanFetch::Point, SpanFetch::Linear}) {
        for (double step : kRowSteps) {
          // Starting a little before the texture's first column, inside it at several phases
          // and about its last column.
          const double starts[] = {-2.3,        -0.5,        0.0,        0.37, 0.5, 0.999, width * 0.5 + 0.13,
                                   width - 1.5, width - 0.5, width + 0.7};
          for (double start : starts) {
            for (int64_t count : {1, 3, 8, 15, 16, 17, 33, 70}) {
              const Shading& s = kShadings[shading++ % std::size(kShadings)];
              SpanShader shader = MakeShader(texture.level, fetch, s, alpha);
              SpanRow row;
              row.count = count;
              row.u = static_cast<int64_t>(start * kOne) + 12345;
              row.v = static_cast<int64_t>((0.5 + (shading % 11) * 0.47) * kOne);  // last row and past it too
              row.du = static_cast<int64_t>(step * kOne);
              row.dv = 0;
              ASSERT_EQ(Compare(shader, row), "");
            }
          }
        }
      }
    }
  }
}

TEST(PlatSpanKernels, TurnedAndSlantedSpansGiveTheGeneralSpansPixels) {
  const AlphaTables alpha;
  // Steps across and down, in texels per pixel: sprites turned at the game's zooms, steep and
  // shallow slants, backwards.
  const double steps[][2] = {{0.86, 0.5},   {0.57, 0.33}, {-0.6, 0.45}, {0.02, 0.99},
                             {0.99, -0.02}, {1.0, 0.001}, {-1.2, -1.7}, {0.0, 0.66}};
  int shading = 0;
  for (int64_t width : {1, 2, 3, 8, 16, 17, 32}) {
    for (DevAddress address : kAddresses) {
      Texture texture = MakeTexture(width, 24, address);
      for (SpanFetch fetch : {SpanFetch::Point, SpanFetch::Linear}) {
        for (const auto& step : steps) {
          for (double start : {-1.5, 0.0, 0.5, 2.25, width * 0.5, width - 0.5}) {
            for (double down : {-0.7, 0.5, 3.3, 22.9}) {
              for (int64_t count : {1, 7, 16, 29, 50}) {
                const Shading& s = kShadings[shading++ % std::size(kShadings)];
                SpanShader shader = MakeShader(texture.level, fetch, s, alpha);
                SpanRow row;
                row.count = count;
                row.u = static_cast<int64_t>(start * kOne) + 777;
                row.v = static_cast<int64_t>(down * kOne) - 333;
                row.du = static_cast<int64_t>(step[0] * kOne);
                row.dv = static_cast<int64_t>(step[1] * kOne);
                ASSERT_EQ(Compare(shader, row), "");
              }
            }
          }
        }
      }
    }
  }
}

TEST(PlatSpanKernels, GouraudAndUntexturedSpansGiveTheGeneralSpansPixels) {
  const AlphaTables alpha;
  Texture texture = MakeTexture(17, 4, DevAddress::Clamp);
  int shading = 0;
  for (SpanFetch fetch : {SpanFetch::None, SpanFetch::Point, SpanFetch::Linear}) {
    for (double step : {1.0, 1 / 1.51, 0.8}) {
      for (int64_t count : {5, 16, 41}) {
        const Shading& s = kShadings[shading++ % std::size(kShadings)];
        SpanShader shader = MakeShader(texture.level, fetch, s, alpha);
        if (fetch == SpanFetch::None) shader.combine = RasterCombine::Diffuse;
        shader.gouraud = true;
        SpanRow row;
        row.count = count;
        row.u = kOne / 3;
        row.v = kOne;
        row.du = static_cast<int64_t>(step * kOne);
        row.dv = 0;
        for (int k = 0; k < 4; ++k) {
          row.c[k] = (40 + 50 * k) * kOne;
          row.dc[k] = (k % 2 == 0 ? 3 : -2) * kOne + 4321;
        }
        ASSERT_EQ(Compare(shader, row), "");
      }
    }
  }
}

// The rows of an upright rectangle drawn by each level's rows kernel against the general span
// drawn row by row; the first difference as text.
std::string CompareRows(const SpanShader& shader, const SpanRows& rows) {
  static const std::vector<uint32_t> kBusy = Texels(331, 1, 98);
  const int64_t pitch = rows.first.count + 2 * kGuard;
  auto draw = [&](auto&& drawRows) {
    std::vector<uint32_t> pixels(static_cast<size_t>(pitch * rows.rows));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = kBusy[i % kBusy.size()];
    SpanRows at = rows;
    at.first.dst = pixels.data() + kGuard;
    at.pitch = pitch;
    drawRows(at);
    return pixels;
  };
  std::vector<uint32_t> reference = draw([&](const SpanRows& at) {
    SpanRow row = at.first;
    for (int64_t k = 0; k < at.rows; ++k, row.dst += at.pitch, row.u += at.uDown, row.v += at.vDown)
      GeneralSpan(shader, row);
  });
  const SpanRow& first = rows.first;
  bool oneTexel = first.du == kOne && first.dv == 0;
  for (const Level& level : Levels()) {
    std::vector<uint32_t> fast =
        draw([&](const SpanRows& at) { level.kernels->Pick(shader, oneTexel).rows(shader, at); });
    for (size_t i = 0; i < fast.size(); ++i) {
      if (fast[i] == reference[i]) continue;
      std::ostringstream text;
      text << level.name << ": row " << static_cast<int64_t>(i) / pitch << " pixel "
           << static_cast<int64_t>(i) % pitch - kGuard << " of " << first.count << " is " << std::hex
           << fast[i] << ", not " << reference[i] << std::dec << " (u " << first.u << " v " << first.v
           << " du " << first.du << " down " << rows.uDown << ", " << rows.vDown << ", texture "
           << shader.level.width << "x" << shader.level.height << ", address " << int(shader.level.addressU)
           << ", blend " << int(shader.blend) << ", alpha test " << shader.alphaTest << ")";
      return text.str();
    }
  }
  return "";
}

TEST(PlatSpanKernels, RowsOfAnUprightRectangleGiveTheGeneralSpansPixels) {
  const AlphaTables alpha;
  // Steps along a row (the game's zooms, backwards, one texel, and past what a window holds) and
  // down the rows (shrinking, growing, backwards, none), and rows whose columns move (slanted:
  // each row a span of its own).
  const double alongs[] = {1 / 1.01, 1 / 1.51, -1 / 1.51, 1.0, 1.9, 3.1};
  const double downs[][2] = {{0.0, 1 / 1.01}, {0.0, -0.66}, {0.0, 0.0}, {0.0, 2.7}, {0.37, 0.5}};
  int shading = 0;
  for (int64_t width : {2, 7, 16, 33}) {
    for (DevAddress address : kAddresses) {
      Texture texture = MakeTexture(width, 9, address);
      for (SpanFetch fetch : {SpanFetch::Point, SpanFetch::Linear}) {
        for (double along : alongs) {
          for (const auto& down : downs) {
            // Spans of one block and a few pixels, and longer than the part planned at once.
            for (int64_t count : {1, 17, 70, 300}) {
              const Shading& s = kShadings[shading++ % std::size(kShadings)];
              SpanShader shader = MakeShader(texture.level, fetch, s, alpha);
              SpanRows rows;
              rows.rows = 1 + shading % 4;
              rows.first.count = count;
              rows.first.u = static_cast<int64_t>((shading % 5 - 1.3) * kOne) + 4321;
              rows.first.v = static_cast<int64_t>((shading % 7 - 0.8) * kOne) - 99;
              rows.first.du = static_cast<int64_t>(along * kOne);
              rows.uDown = static_cast<int64_t>(down[0] * kOne);
              rows.vDown = static_cast<int64_t>(down[1] * kOne);
              ASSERT_EQ(CompareRows(shader, rows), "");
            }
          }
        }
      }
    }
  }
}

// Spans of one polygon drawn by each level's batch kernel, each into a row of its own, against the
// general span; the first difference as text.
std::string CompareBatch(const SpanShader& shader, const std::vector<SpanRow>& spans) {
  std::vector<std::vector<uint32_t>> reference;
  for (const SpanRow& row : spans) reference.push_back(DrawSpan(&GeneralSpan, shader, row));
  bool oneTexel = spans[0].du == kOne && spans[0].dv == 0;
  for (const Level& level : Levels()) {
    // Each span over its own busy row, between guard pixels, as DrawSpan lays them out.
    std::vector<std::vector<uint32_t>> fast;
    std::vector<SpanRow> rows = spans;
    for (SpanRow& row : rows) {
      fast.push_back(DrawSpan([](const SpanShader&, const SpanRow&) {}, shader, row));
      row.dst = fast.back().data() + kGuard;
    }
    level.kernels->Pick(shader, oneTexel).batch(shader, rows.data(), static_cast<int>(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k) {
      for (size_t i = 0; i < fast[k].size(); ++i) {
        if (fast[k][i] == reference[k][i]) continue;
        std::ostringstream text;
        text << level.name << ": span " << k << " pixel " << static_cast<int64_t>(i) - kGuard << " of "
             << rows[k].count << " is " << std::hex << fast[k][i] << ", not " << reference[k][i] << std::dec
             << " (u " << rows[k].u << " v " << rows[k].v << " du " << rows[k].du << " dv " << rows[k].dv
             << ", texture " << shader.level.width << "x" << shader.level.height << ", address "
             << int(shader.level.addressU) << ", blend " << int(shader.blend) << ")";
        return text.str();
      }
    }
  }
  return "";
}

TEST(PlatSpanKernels, SpansOfOnePolygonTogetherGiveTheGeneralSpansPixels) {
  const AlphaTables alpha;
  // Turned (the batch moves one fetch from span to span), along a row (each span on its own) and
  // one texel a pixel.
  const double steps[][2] = {{0.86, 0.5}, {-0.6, 0.45}, {1 / 1.01, 0.0}, {1.0, 0.0}};
  // Spans starting inside the texture, about its edges, and far outside it, where the lanes cannot
  // hold the positions and one span of the batch is fetched pixel by pixel.
  const double starts[][2] = {{0.5, 0.5}, {-1.2, 3.3}, {5.9, -0.4}, {3e9, 2.0}, {2.2, 7.7}};
  int shading = 0;
  for (int64_t width : {2, 9, 17}) {
    for (DevAddress address : kAddresses) {
      Texture texture = MakeTexture(width, 11, address);
      for (SpanFetch fetch : {SpanFetch::Point, SpanFetch::Linear}) {
        for (const auto& step : steps) {
          const Shading& s = kShadings[shading++ % std::size(kShadings)];
          SpanShader shader = MakeShader(texture.level, fetch, s, alpha);
          std::vector<SpanRow> rows;
          for (size_t k = 0; k < std::size(starts); ++k) {
            SpanRow row;
            row.count = static_cast<int64_t>(1 + (k * 13 + shading) % 37);
            row.u = static_cast<int64_t>(starts[k][0] * kOne) + 555;
            row.v = static_cast<int64_t>(starts[k][1] * kOne) - 77;
            row.du = static_cast<int64_t>(step[0] * kOne);
            row.dv = static_cast<int64_t>(step[1] * kOne);
            rows.push_back(row);
          }
          ASSERT_EQ(CompareBatch(shader, rows), "");
        }
      }
    }
  }
}

// The device's choice: the processor's fastest set, kept below AVX2 or AVX-512 when asked, and the
// portable spans when asked in the configuration or by TESSARY_SPANS, whatever the processor has.
TEST(PlatSpanKernels, TheChoiceTakesThePortableSpansWhenAsked) {
  unsetenv("TESSARY_SPANS");
  const SpanKernels* fastest = CpuHasAvx512() ? &Avx512SpanKernels()
                               : CpuHasAvx2() ? &Avx2SpanKernels()
                               : CpuHasSse2() ? &Sse2SpanKernels()
                                              : &PortableSpanKernels();
  EXPECT_EQ(&ChooseSpanKernels(true, true, false), fastest);
  EXPECT_EQ(&ChooseSpanKernels(false, false, false),
            CpuHasSse2() ? &Sse2SpanKernels() : &PortableSpanKernels());
  EXPECT_EQ(&ChooseSpanKernels(true, true, true), &PortableSpanKernels());
  setenv("TESSARY_SPANS", "portable", 1);
  EXPECT_EQ(&ChooseSpanKernels(true, true, false), &PortableSpanKernels());
  setenv("TESSARY_SPANS", "something else", 1);
  EXPECT_EQ(&ChooseSpanKernels(true, true, false), fastest);
  unsetenv("TESSARY_SPANS");
}

}  // namespace
