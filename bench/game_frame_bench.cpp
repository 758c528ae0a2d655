// A game-like frame at 1920 x 1080 through the whole engine on the software device, presented to
// the headless window as the program presents its frames: a full-screen background, an 8 x 8
// board of tokens in their cell frames with glows under a quarter of them, HUD panels, text in an
// engine font and in a library font, and two particle effects. The pictures and fonts are written
// through our own writers at start; each benchmark iteration is one pass of the engine's main
// loop (events, update, clear, draw, present). Prints the time per frame and the drawing threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_application.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_font.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_main.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_text.h"
#include "engine/zgl_textures.h"
#include "platform/png_writer.h"
#include "platform/software_device.h"
#include "tools/lib/drawing_steps.h"
#include "tools/lib/font_baker.h"
#include "tools/lib/particle_samples.h"
#include "tools/lib/phxfnt_baker.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kBoard = 8, kCell = 100, kToken = 84, kGlow = 128, kTokenKinds = 6;
// The board is centred across the width: (1920 - 8 * 100) / 2 = 560, so it spans x 560 to 1360
// and, from y 150, down to 950.
constexpr float kBoardX = (kWidth - kBoard * kCell) / 2.0f, kBoardY = 150;
// Both the warm-up in Load and every Update advance the particles by this fixed sixtieth of a
// second, whatever time really passed, so each iteration's particle work is alike.
constexpr float kFrameTime = 1.0f / 60;

// folder is the temporary folder with a trailing "/", and every file name is appended to it;
// failure is set by Load and reported by BM_GameFrame.
std::string folder;
std::string failure;

struct Assets {
  zgl::zglPTexture background = nullptr, cell = nullptr, glow = nullptr, panel = nullptr;
  zgl::zglPTexture tokens[kTokenKinds] = {};
  zgl::zglPFont hudFont = nullptr;
  std::unique_ptr<phxFont::TPHXFont> titleFont;
  std::unique_ptr<phxParticle::TPHXParticleManager> particles;
};
// The engine's callbacks take no arguments, so what Load makes lives here for Draw, Update and
// Exit.
Assets assets;
// frame counts Draw calls and drives the glow pulse and the falling tokens.
int frame = 0;

// ---- pictures ----

uint32_t Rgba(float r, float g, float b, float a) {
  // Each channel is clamped to [0, 1], then rounded to 0..255; 0.5 gives lround(127.5) = 128.
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
  };
  // Red sits in the lowest byte, so on a little-endian machine the bytes handed to SavePngRgba
  // come out as R, G, B, A.
  return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

template <class Colour>
bool WritePicture(const std::string& name, int width, int height, Colour colour) {
  std::vector<uint32_t> rgba(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rgba[size_t(y) * width + x] = colour((x + 0.5f) / width, (y + 0.5f) / height);
  return platform::SavePngRgba(folder + name, width, height, reinterpret_cast<const uint8_t*>(rgba.data()),
                               size_t(width) * 4);
}

// Scaled so that 1 reaches the middle of an edge; the corners lie at about 1.41.
float Distance(float x, float y) { return std::hypot(x - 0.5f, y - 0.5f) * 2; }

bool WritePictures() {
  bool ok = WritePicture("background.png", kWidth, kHeight, [](float x, float y) {
    float waves = 0.5f + 0.25f * std::sin(x * 17) * std::cos(y * 11);
    return Rgba(0.1f + 0.3f * y, 0.2f + 0.2f * waves, 0.35f + 0.3f * x, 1);
  });
  const float hues[kTokenKinds][3] = {{1, 0.2f, 0.2f}, {0.2f, 0.9f, 0.3f}, {0.2f, 0.4f, 1},
                                      {1, 0.9f, 0.2f}, {0.8f, 0.3f, 1},    {1, 0.6f, 0.1f}};
  for (int k = 0; k < kTokenKinds; ++k) {
    const float* h = hues[k];
    ok = ok && WritePicture("token" + std::to_string(k) + ".png", kToken, kToken, [h](float x, float y) {
           // The disc is opaque up to d = 0.92, and its alpha then falls as (1 - d) * 12, from
           // 0.96 to 0 at the rim; light peaks at 1.2 near (0.35, 0.35), above-left of centre, and
           // Rgba clamps the excess.
           float d = Distance(x, y), light = 1.2f - Distance(x + 0.15f, y + 0.15f) * 0.6f;
           return Rgba(h[0] * light, h[1] * light, h[2] * light,
                       d < 0.92f ? 1 : std::fmax(0.0f, (1 - d) * 12));
         });
  }
  ok = ok && WritePicture("cell.png", kCell, kCell, [](float x, float y) {
         // edge is the distance to the nearest side, so the outer 6 pixels of the 100 form the
         // 0.8-alpha frame around a 0.25 interior.
         float edge = std::fmin(std::fmin(x, 1 - x), std::fmin(y, 1 - y));
         return Rgba(0.9f, 0.85f, 0.7f, edge < 0.06f ? 0.8f : 0.25f);
       });
  ok = ok && WritePicture("glow.png", kGlow, kGlow, [](float x, float y) {
         // Squaring the falloff fades the glow faster near its rim, and it is fully clear beyond
         // distance 1, corners included.
         float falloff = std::fmax(0.0f, 1 - Distance(x, y));
         return Rgba(1, 0.95f, 0.7f, falloff * falloff);
       });
  ok = ok && WritePicture("panel.png", 512, 128, [](float x, float y) {
         // x is scaled by 4 because the picture is four times wider than high, so both fades are
         // about 13.6 pixels long before edge * 8 reaches the 0.85 cap.
         float edge = std::fmin(std::fmin(x * 4, (1 - x) * 4), std::fmin(y, 1 - y));
         return Rgba(0.15f, 0.1f + 0.2f * y, 0.3f, std::fmin(0.85f, edge * 8));
       });
  return ok;
}

bool WriteFonts() {
  const std::string trueType = tools::FindDejaVuSans();
  // No font file found: main then reports the pictures, fonts or effects as unwritable.
  if (trueType.empty()) return false;
  tools::BakeOptions hud;
  hud.pixelSize = 26;
  tools::BakeOptions title;
  title.pixelSize = 40;
  title.pageSize = 512;
  // The title font bakes printable ASCII, codes 32 to 126, at a larger size on 512 pages; the HUD
  // font keeps the other BakeOptions as they stand.
  for (uint32_t c = 32; c < 127; ++c) title.codes.push_back(c);
  return tools::SaveZfiFont(tools::BakeFont(trueType, hud), folder, "hud") &&
         tools::SavePhxFnt(trueType, "Title Sans", title, folder + "title.phxfnt");
}

// ---- the engine's callbacks ----

void Load() {
  assets.background = zgl::tex_LoadFromFile(folder + "background.png");
  assets.cell = zgl::tex_LoadFromFile(folder + "cell.png");
  assets.glow = zgl::tex_LoadFromFile(folder + "glow.png");
  assets.panel = zgl::tex_LoadFromFile(folder + "panel.png");
  for (int k = 0; k < kTokenKinds; ++k)
    assets.tokens[k] = zgl::tex_LoadFromFile(folder + "token" + std::to_string(k) + ".png");
  assets.hudFont = zgl::font_LoadFromFile(folder + "hud.zfi");
  assets.titleFont = std::make_unique<phxFont::TPHXFont>();
  assets.titleFont->LoadFont(folder + "title.phxfnt");
  // A fixed seed, so each process starts its effects from the same random sequence.
  phxParticle::TPHXParticleRandom::Initialize(20260101);
  assets.particles = std::make_unique<phxParticle::TPHXParticleManager>(nullptr, 16);
  const std::pair<const char*, zgl::zglTPoint2D> effects[2] = {{"mainmenufire", {360, 1000}},
                                                               {"blue", {1560, 700}}};
  for (const auto& [name, place] : effects) {
    // Each effect is registered under its name from the .phxpar that WriteSampleEffects wrote, and
    // AddSystem then starts a system of that name.
    assets.particles->GetEffects()->Add(name)->LoadFromFile(folder + name + ".phxpar");
    phxParticle::TPHXParticleSystem* system = nullptr;
    // A failed effect records failure and is skipped, so the other still loads; when both fail,
    // only the last message is kept.
    if (!assets.particles->AddSystem(name, system)) {
      failure = std::string("the particle effect ") + name + " did not start";
      continue;
    }
    system->SetTexture(assets.glow);
    system->SetPosition({place.X, place.Y, 0});
  }
  // Let the effects fill up before measuring.
  for (int i = 0; i < 120; ++i) assets.particles->Update(kFrameTime);
}

void Update(double) { assets.particles->Update(kFrameTime); }

void DrawPicture(zgl::zglPTexture texture, float x, float y, float w, float h, uint8_t alpha = 255) {
  zgl::asprite2d_Draw(texture, x, y, w, h, 0, 1, alpha, zgl::FX_BLEND);
}

void Draw() {
  // frame advances once per Draw, so animations step once per benchmark iteration.
  ++frame;
  // Drawing goes back to front: background, panels, board, text, particles.
  DrawPicture(assets.background, 0, 0, kWidth, kHeight);
  // HUD panels along the top and beside the board.
  DrawPicture(assets.panel, 40, 20, 512, 128);
  // 1920 - 552 = 1368, so this panel ends at 1880, 40 pixels from the right as the first is from
  // the left.
  DrawPicture(assets.panel, kWidth - 552, 20, 512, 128);
  // The side panels stretch the 512 x 128 picture to 400 x 600 at alpha 220.
  DrawPicture(assets.panel, 60, 300, 400, 600, 220);
  DrawPicture(assets.panel, kWidth - 460, 300, 400, 600, 220);
  // The board: cell frames, glows under a quarter of the tokens, the tokens (some moving).
  for (int row = 0; row < kBoard; ++row)
    for (int col = 0; col < kBoard; ++col)
      DrawPicture(assets.cell, kBoardX + col * kCell, kBoardY + row * kCell, kCell, kCell);
  zgl::fx_SetBlendMode(zgl::FX_BLEND_ADD);
  for (int row = 0; row < kBoard; ++row)
    for (int col = (row & 1); col < kBoard; col += 4) {
      float pulse = 0.85f + 0.15f * std::sin(frame * 0.1f + row + col);
      // The size pulses between 108.8 and 147.2; the offset is negative (-14 at 128), so each glow
      // is centred on its cell and spills past it.
      float size = kGlow * pulse, offset = (kCell - size) / 2;
      DrawPicture(assets.glow, kBoardX + col * kCell + offset, kBoardY + row * kCell + offset, size, size);
    }
  zgl::fx_SetBlendMode(zgl::FX_BLEND_NORMAL);
  for (int row = 0; row < kBoard; ++row) {
    for (int col = 0; col < kBoard; ++col) {
      // Cells 0, 11, 22, 33, 44 and 55 rise by frame * 3.7 modulo 40 pixels, then drop back.
      float fall = (row * kBoard + col) % 11 == 0 ? std::fmod(frame * 3.7f, 40.0f) : 0;
      float inset = (kCell - kToken) / 2.0f;
      // The token kind varies by cell: row 1, column 0 gives (5 + 0) % 6 = 5.
      DrawPicture(assets.tokens[(row * 5 + col * 3) % kTokenKinds], kBoardX + col * kCell + inset,
                  kBoardY + row * kCell + inset - fall, kToken, kToken);
    }
  }
  // Text in both kinds of font.
  zgl::text_Draw(assets.hudFont, 70, 50, "Score 1 234 560");
  zgl::text_Draw(assets.hudFont, 70, 90, "Moves 17   Level 42");
  zgl::text_Draw(assets.hudFont, kWidth - 520, 50, "Best 9 876 540");
  for (int line = 0; line < 12; ++line)
    zgl::text_Draw(assets.hudFont, 80, 330 + line * 40, "Quest " + std::to_string(line + 1) + ": match five");
  assets.titleFont->TextOut(kWidth - 430, 330, u"Level goals", phxTypes::TColor4f{1, 0.9f, 0.5f, 1});
  assets.titleFont->TextOut(kWidth - 430, 400, u"Break the ice", phxTypes::TColor4f{1, 1, 1, 1});
  assets.titleFont->TextOut(kWidth - 430, 460, u"Free the owls", phxTypes::TColor4f{1, 1, 1, 1});
  assets.titleFont->TextOut(kWidth / 2.0f - 300, 50, u"Quorin - Velkaris", phxTypes::TColor4f{1, 1, 1, 1});
  // The particle effects over everything.
  assets.particles->Render();
}

// Only what the unique_ptr members own is released here; the textures and the HUD font are left
// alone.
void Exit() {
  assets.particles.reset();
  assets.titleFont.reset();
}

// ---- the benchmark ----

void BM_GameFrame(benchmark::State& state) {
  // Load's failure is reported in place of a time.
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // The cast yields null on another device, and then tile skipping stays as it is and the thread
  // counter is 0.
  auto* device = dynamic_cast<platform::SoftwareDevice*>(zgl::d3dDevice.get());
  // Every frame drawn whole: the game's still parts would otherwise be drawn once.
  if (device) device->SkipUnchangedTiles(false);
  for (auto _ : state) zgl::app_MainLoopPass();
  state.counters["threads"] = device ? device->DrawingThreadCount() : 0;
}
// Wall time is measured because drawing runs on other threads as well as the timing one.
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The usual table, then the time per frame with the drawing threads.
class FrameReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Skipped runs and runs with errors get only the usual table line.
      if (run.iterations == 0 || run.error_occurred) continue;
      auto threads = run.counters.find("threads");
      std::printf("\ngame-like frame at %dx%d: %.2f ms per frame on %.0f drawing threads\n", kWidth, kHeight,
                  run.GetAdjustedRealTime(), threads != run.counters.end() ? threads->second.value : 0.0);
    }
  }
};

// Registered as the engine's app loop, so the benchmarks run inside the started engine after Load.
void RunBenchmarks() {
  FrameReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Set before the engine starts, overwriting any value, so no real window opens.
  setenv("TESSARY_VIDEO", "headless", 1);
  // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array.
  char pattern[] = "/tmp/game_frame_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("game_frame_bench: mkdtemp");
    return 1;
  }
  folder = std::string(pattern) + "/";
  // The writers run in order and stop at the first failure; any failure removes the temporary
  // folder.
  if (!WritePictures() || !WriteFonts() || !tools::WriteSampleEffects(folder)) {
    std::fprintf(stderr, "game_frame_bench: cannot write the pictures, fonts (DejaVu Sans) or effects\n");
    std::filesystem::remove_all(folder);
    return 1;
  }
  zgl::zgl_StartUp(tools::DrawingSteps());
  zgl::zgl_Disable(zgl::APP_USE_LOG);
  zgl::scr_SetOptions(kWidth, kHeight, 0, true, false);
  zgl::zgl_Reg(zgl::SYS_LOAD, Load);
  zgl::zgl_Reg(zgl::SYS_UPDATE, Update);
  zgl::zgl_Reg(zgl::SYS_DRAW, Draw);
  zgl::zgl_Reg(zgl::SYS_EXIT, Exit);
  zgl::zgl_Reg(zgl::SYS_APP_LOOP, RunBenchmarks);
  // zgl_Init returns only after the app loop, that is the benchmarks, has run; Shutdown and
  // cleanup follow it.
  zgl::zgl_Init();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
