// The software device against SDL2's software renderer on one scene: an opaque full-screen
// picture, 2000 alpha-blended 64x64 sprites at fractional positions (a third scaled and rotated),
// 300 additive 16x16 particles and 50 untextured blended rectangles. The scene is laid out on
// 1280 x 720 and drawn in three views: 1:1, and at the game's camera zoom (its height / 720 + 0.01)
// on a 720p and a 1080p screen, 1.01 and 1.51, which is how every game frame is drawn.
//
// The sprites are drawn as the game draws its pictures: most untinted (vertex colour opaque white),
// the game's share of them tinted (230, 200, 180, 220), spread evenly. A tint costs both sides
// (SDL2 then takes its modulating blitters), so a scene of tinted sprites alone flatters the side
// that loses less to it; --all-tinted draws every sprite tinted, to set the two scenes side by side.
//
// SDL2 draws each item through its fastest path for it: RenderCopyF for an axis-aligned sprite,
// RenderCopyExF for a rotated one, FillRectsF for the rectangles (geometry would be slower, and the
// picture is the same). SDL samples nearest; both our point-sampled time (like for like) and our
// linear-filtered time (what the game uses) are set against that one SDL time.
//
// Ratios are printed per core (our device drawing with one thread against SDL2, which has one)
// and with all our threads. Every case runs several interleaved repetitions in random order, and
// each figure is the median over them with its range, so a machine whose load changes during the
// run moves both sides alike.
//
// Before measuring, the bench checks that the two draw the same scene: in each view, our frame,
// point-sampled and linear-filtered, with one thread and with all, is set against SDL2's by its
// mean channel difference and by its share of pixels with a channel more than 64 away. A figure
// past its bound (today's figure with a little room) fails the bench (exit status 1) before any
// time is taken: a frame that leaves out the particles or draws sprites wrongly moves one of them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "platform/software_device.h"

namespace {

using namespace platform;
using bench_figures::LoadAverage;
using bench_figures::Spread;

constexpr int kSceneWidth = 1280, kSceneHeight = 720;

// The share of the game's alpha-blended pictures drawn with a vertex colour other than opaque
// white (a colour or an alpha below 255), counted through the recording device over the frames of
// level 1 played to its win as bench_game_play_bench plays it: 16.1% of the quads a frame (6.7% of
// their pixels; the full-screen background, drawn untinted, left out of both).
constexpr double kTintedShare = 0.16;

// --all-tinted: every sprite tinted, as this bench drew them before it drew the game's share.
bool allTinted = false;

// One way of showing the scene: a target size and the zoom about its middle.
struct View {
  const char* name;
  int width, height;
  float zoom;
};
constexpr View kViews[] = {
    {"1:1", 1280, 720, 1.0f}, {"zoom 1.01", 1280, 720, 1.01f}, {"zoom 1.51", 1920, 1080, 1.51f}};
constexpr int kViewCount = int(std::size(kViews));

enum class Blend { Opaque, Normal, Add };

// A picture drawn at (x, y) with size w x h in scene pixels, turned by angle (radians, clockwise on
// the screen) about its middle; untextured items are filled rectangles.
struct Item {
  float x, y, w, h, angle;
};

struct Group {
  int texture;  // -1: none, else an index into the scene's pictures
  Blend blend;
  uint8_t r, g, b, a;
  std::vector<Item> items;
};

struct Picture {
  int width, height;
  std::vector<uint32_t> argb;
};

struct Scene {
  std::vector<Picture> pictures;
  std::vector<Group> groups;
};

Scene MakeScene() {
  Scene scene;
  Picture background{kSceneWidth, kSceneHeight, std::vector<uint32_t>(size_t(kSceneWidth) * kSceneHeight)};
  for (int y = 0; y < kSceneHeight; ++y)
    for (int x = 0; x < kSceneWidth; ++x)
      background.argb[size_t(y) * kSceneWidth + x] =
          0xFF000000u | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x ^ y) & 0xFF);
  Picture sprite{64, 64, std::vector<uint32_t>(64 * 64)};
  Picture particle{16, 16, std::vector<uint32_t>(16 * 16)};
  for (Picture* p : {&sprite, &particle}) {
    float r = p->width / 2.0f;
    for (int y = 0; y < p->height; ++y)
      for (int x = 0; x < p->width; ++x) {
        float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
        uint32_t a = d >= 1 ? 0 : static_cast<uint32_t>(255 * (1 - d));
        p->argb[size_t(y) * p->width + x] =
            (a << 24) | (uint32_t(200 + x % 56) << 16) | (uint32_t(y * 4 % 256) << 8) | 0x80;
      }
  }
  scene.pictures = {background, sprite, particle};

  std::mt19937 random(7);
  std::uniform_real_distribution<float> px(-32, kSceneWidth - 32), py(-32, kSceneHeight - 32), unit(0, 1);
  Group back{0, Blend::Opaque, 255, 255, 255, 255, {{0, 0, kSceneWidth, kSceneHeight, 0}}};
  Group untinted{1, Blend::Normal, 255, 255, 255, 255, {}};
  Group tinted{1, Blend::Normal, 230, 200, 180, 220, {}};
  const double tintedShare = allTinted ? 1.0 : kTintedShare;
  for (int i = 0; i < 2000; ++i) {
    bool transformed = i % 3 == 0;
    float scale = transformed ? 0.6f + unit(random) : 1.0f;
    float angle = transformed ? unit(random) * 6.2831f : 0.0f;
    float x = px(random), y = py(random);
    // Sprite i is tinted when the count of tinted ones up to it grows there: spread evenly.
    const bool tint = int((i + 1) * tintedShare) > int(i * tintedShare);
    // Turned about the middle of the 64 x 64 place it was given.
    (tint ? tinted : untinted)
        .items.push_back({x + 32 - 32 * scale, y + 32 - 32 * scale, 64 * scale, 64 * scale, angle});
  }
  Group particles{2, Blend::Add, 255, 160, 60, 200, {}};
  for (int i = 0; i < 300; ++i) particles.items.push_back({px(random) + 24, py(random) + 24, 16, 16, 0});
  Group rects{-1, Blend::Normal, 40, 120, 220, 100, {}};
  for (int i = 0; i < 50; ++i)
    rects.items.push_back({px(random), py(random), 40 + 60 * unit(random), 30 + 40 * unit(random), 0});
  scene.groups = {back, untinted, tinted, particles, rects};
  return scene;
}

const Scene& TheScene() {
  static const Scene scene = MakeScene();
  return scene;
}

// An item's place on the view's target: the scene zoomed about its middle onto the target's.
struct Placed {
  float x, y, w, h;
};
Placed Place(const Item& item, const View& view) {
  return {(item.x - kSceneWidth / 2.0f) * view.zoom + view.width / 2.0f,
          (item.y - kSceneHeight / 2.0f) * view.zoom + view.height / 2.0f, item.w * view.zoom,
          item.h * view.zoom};
}

// ---- our device ----

class OurRenderer {
 public:
  OurRenderer(const Scene& scene, const View& view, DevFilter filter, uint32_t threads) : scene_(scene) {
    SoftwareDeviceConfig config;
    config.threads = threads;
    config.skipUnchangedTiles = false;  // the scene is the same every frame: each is drawn whole
    SoftwareDeviceFactory factory(config);
    DevPresentParameters params;
    params.backBufferWidth = uint32_t(view.width);
    params.backBufferHeight = uint32_t(view.height);
    params.backBufferFormat = DevFormat::A8R8G8B8;
    device_ = factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
    for (const Picture& p : scene.pictures) {
      DevTexturePtr t =
          device_->CreateTexture(p.width, p.height, 1, 0, DevFormat::A8R8G8B8, DevPool::Managed);
      std::copy(p.argb.begin(), p.argb.end(), t->SurfaceLevel(0)->Pixels());
      textures_.push_back(t);
    }
    // Screen pixels: pixel centres on whole numbers, so a quad is moved by half a pixel to cover
    // the pixels SDL covers.
    DevMatrix m = DevMatrix::Identity();
    m.m[0][0] = 2.0f / view.width;
    m.m[1][1] = -2.0f / view.height;
    m.m[3][0] = -1.0f - 1.0f / view.width;
    m.m[3][1] = 1.0f + 1.0f / view.height;
    device_->SetTransform(DevTransform::Projection, m);
    device_->SetRenderState(DevRenderState::CullMode, uint32_t(DevCull::None));
    device_->SetRenderState(DevRenderState::ZEnable, 0);
    device_->SetRenderState(DevRenderState::SeparateAlphaBlendEnable, 1);
    device_->SetRenderState(DevRenderState::SrcBlendAlpha, uint32_t(DevBlend::One));
    device_->SetRenderState(DevRenderState::DestBlendAlpha, uint32_t(DevBlend::InvSrcAlpha));
    device_->SetTextureStageState(0, DevStageState::AlphaOp, uint32_t(DevTexOp::Modulate));
    device_->SetTextureStageState(0, DevStageState::AlphaArg2, uint32_t(DevTexArg::Diffuse));
    device_->SetSamplerState(0, DevSamplerState::MagFilter, uint32_t(filter));
    device_->SetSamplerState(0, DevSamplerState::MinFilter, uint32_t(filter));
    device_->SetSamplerState(0, DevSamplerState::AddressU, uint32_t(DevAddress::Clamp));
    device_->SetSamplerState(0, DevSamplerState::AddressV, uint32_t(DevAddress::Clamp));
    // The vertices are laid out once: the bench measures drawing, not the making of vertex lists.
    for (const Group& g : scene.groups) {
      uint32_t color = (uint32_t(g.a) << 24) | (uint32_t(g.r) << 16) | (uint32_t(g.g) << 8) | g.b;
      textured_.emplace_back();
      plain_.emplace_back();
      for (const Item& item : g.items) {
        if (g.texture >= 0) {
          AddQuad(Place(item, view), item.angle, color, textured_.back());
        } else {
          AddQuad(Place(item, view), item.angle, color, plain_.back());
        }
      }
    }
  }

  uint32_t Threads() const { return static_cast<const SoftwareDevice&>(*device_).DrawingThreadCount(); }

  void Frame() {
    device_->BeginScene();
    for (size_t i = 0; i < scene_.groups.size(); ++i) {
      const Group& g = scene_.groups[i];
      if (g.items.empty()) continue;
      device_->SetRenderState(DevRenderState::AlphaBlendEnable, g.blend != Blend::Opaque);
      device_->SetRenderState(DevRenderState::SrcBlend, uint32_t(DevBlend::SrcAlpha));
      device_->SetRenderState(DevRenderState::DestBlend,
                              uint32_t(g.blend == Blend::Add ? DevBlend::One : DevBlend::InvSrcAlpha));
      if (g.texture >= 0) {
        device_->SetTexture(0, textures_[g.texture]);
        device_->SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
        device_->DrawPrimitiveUP(DevPrimitive::TriangleList, uint32_t(textured_[i].size() / 3),
                                 textured_[i].data(), sizeof(DevVertexTex));
      } else {
        device_->SetTexture(0, nullptr);
        device_->SetVertexFormat(DevVertexFormat::XyzDiffuse);
        device_->DrawPrimitiveUP(DevPrimitive::TriangleList, uint32_t(plain_[i].size() / 3), plain_[i].data(),
                                 sizeof(DevVertexColor));
      }
    }
    device_->EndScene();  // carries out the queued draws
  }

  const uint32_t* Pixels() const {
    return static_cast<const SoftwareDevice&>(*device_).BackBuffer()->Pixels();
  }

 private:
  template <typename V>
  static void AddQuad(const Placed& p, float angle, uint32_t color, std::vector<V>& out) {
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    const float ox[4] = {-p.w / 2, p.w / 2, p.w / 2, -p.w / 2},
                oy[4] = {-p.h / 2, -p.h / 2, p.h / 2, p.h / 2};
    const float cx = p.x + p.w / 2, cy = p.y + p.h / 2, c = std::cos(angle), s = std::sin(angle);
    for (int i : {0, 1, 2, 2, 3, 0}) {
      V vertex{};
      vertex.x = angle == 0 ? cx + ox[i] : cx + ox[i] * c - oy[i] * s;
      vertex.y = angle == 0 ? cy + oy[i] : cy + ox[i] * s + oy[i] * c;
      vertex.color = color;
      if constexpr (sizeof(V) == sizeof(DevVertexTex)) {
        vertex.u = u[i];
        vertex.v = v[i];
      }
      out.push_back(vertex);
    }
  }

  const Scene& scene_;
  std::unique_ptr<Device> device_;
  std::vector<DevTexturePtr> textures_;
  std::vector<std::vector<DevVertexTex>> textured_;
  std::vector<std::vector<DevVertexColor>> plain_;
};

// ---- SDL2's software renderer ----

class SdlRenderer {
 public:
  SdlRenderer(const Scene& scene, const View& view) : scene_(scene) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, view.width, view.height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return;
    for (const Picture& p : scene.pictures) {
      SDL_Texture* t =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
      SDL_UpdateTexture(t, nullptr, p.argb.data(), p.width * 4);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      textures_.push_back(t);
    }
    for (const Group& g : scene.groups) {
      places_.emplace_back();
      for (const Item& item : g.items) {
        Placed p = Place(item, view);
        places_.back().push_back(SDL_FRect{p.x, p.y, p.w, p.h});
      }
    }
  }
  ~SdlRenderer() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool Ok() const { return renderer_ != nullptr; }

  void Frame() {
    for (size_t i = 0; i < scene_.groups.size(); ++i) {
      const Group& g = scene_.groups[i];
      SDL_BlendMode mode = g.blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                           : g.blend == Blend::Add  ? SDL_BLENDMODE_ADD
                                                    : SDL_BLENDMODE_BLEND;
      const std::vector<SDL_FRect>& places = places_[i];
      if (g.texture < 0) {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, g.r, g.g, g.b, g.a);
        SDL_RenderFillRectsF(renderer_, places.data(), int(places.size()));
        continue;
      }
      SDL_Texture* texture = textures_[g.texture];
      SDL_SetTextureBlendMode(texture, mode);
      SDL_SetTextureColorMod(texture, g.r, g.g, g.b);
      SDL_SetTextureAlphaMod(texture, g.a);
      for (size_t k = 0; k < places.size(); ++k) {
        const float angle = g.items[k].angle;
        if (angle == 0) {
          SDL_RenderCopyF(renderer_, texture, nullptr, &places[k]);
        } else {
          SDL_RenderCopyExF(renderer_, texture, nullptr, &places[k], angle * 180.0 / M_PI, nullptr,
                            SDL_FLIP_NONE);
        }
      }
    }
    SDL_RenderFlush(renderer_);
  }

  const uint32_t* Pixels() const { return static_cast<const uint32_t*>(surface_->pixels); }
  int Pitch() const { return surface_->pitch / 4; }

 private:
  const Scene& scene_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<std::vector<SDL_FRect>> places_;
};

// ---- the cases ----

// state.range(0): the view; state.range(1): the threads asked for (0: the device's own choice).
void OurDevice(benchmark::State& state, DevFilter filter) {
  OurRenderer renderer(TheScene(), kViews[state.range(0)], filter, static_cast<uint32_t>(state.range(1)));
  for (auto _ : state) renderer.Frame();
  state.counters["threads"] = renderer.Threads();
}

void BM_OurDevicePoint(benchmark::State& state) { OurDevice(state, DevFilter::Point); }
void BM_OurDeviceLinear(benchmark::State& state) { OurDevice(state, DevFilter::Linear); }

void BM_Sdl2Software(benchmark::State& state) {
  SdlRenderer renderer(TheScene(), kViews[state.range(0)]);
  if (!renderer.Ok()) {
    state.SkipWithError("SDL_CreateSoftwareRenderer failed");
    return;
  }
  for (auto _ : state) renderer.Frame();
}

constexpr int kRepetitions = 7;

void OurArgs(benchmark::internal::Benchmark* b) {
  for (int view = 0; view < kViewCount; ++view)
    for (int threads : {1, 0}) b->Args({view, threads});
}
void SdlArgs(benchmark::internal::Benchmark* b) {
  for (int view = 0; view < kViewCount; ++view) b->Args({view});
}

BENCHMARK(BM_OurDevicePoint)
    ->Apply(OurArgs)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->UseRealTime();
BENCHMARK(BM_OurDeviceLinear)
    ->Apply(OurArgs)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->UseRealTime();
BENCHMARK(BM_Sdl2Software)
    ->Apply(SdlArgs)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.3)
    ->UseRealTime();

// How far our frame is from SDL2's: the mean channel difference (of 255, over red, green and
// blue), and the share of pixels with a channel more than kFarChannel away (per cent).
struct PictureDifference {
  double mean, farShare;
};
constexpr int kFarChannel = 64;

PictureDifference Difference(const uint32_t* ours, const SdlRenderer& sdl, const View& view) {
  const uint32_t* theirs = sdl.Pixels();
  double sum = 0;
  size_t far = 0;
  for (int y = 0; y < view.height; ++y)
    for (int x = 0; x < view.width; ++x) {
      const uint32_t p = ours[size_t(y) * view.width + x], q = theirs[size_t(y) * sdl.Pitch() + x];
      int most = 0;
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
        sum += d;
        most = std::max(most, d);
      }
      if (most > kFarChannel) ++far;
    }
  const double pixels = double(view.width) * view.height;
  return {sum / (3.0 * pixels), 100.0 * double(far) / pixels};
}

// The bounds of the picture check, per view, point-sampled then linear-filtered, for the game's mix
// of sprites and for --all-tinted: the figures the device gives today (the same with one thread and
// with all) plus 0.15 on the mean and 6% (and 0.005) on the far pixels' share, room for a change of
// rounding. A missing part of the scene goes past them: our frame without its 300 particles differs
// by 4.49 (1:1) to 3.96 (zoom 1.51) on the mean and by 0.638% to 0.481% in far pixels, without its
// tinted sprites by 12.40 and 2.12%, without its rectangles by 10.46 and 16.1%.
constexpr PictureDifference kGameMixBounds[kViewCount][2] = {
    {{4.21, 0.605}, {4.17, 0.603}}, {{4.30, 0.670}, {4.28, 0.663}}, {{3.63, 0.445}, {3.61, 0.440}}};
constexpr PictureDifference kAllTintedBounds[kViewCount][2] = {
    {{3.76, 0.318}, {3.73, 0.319}}, {{3.90, 0.333}, {3.88, 0.319}}, {{3.67, 0.214}, {3.66, 0.209}}};

// Draws each view once with SDL2 and with our device (point and linear, one thread and all), prints
// how far apart the frames are, and answers whether every figure is within its bound.
bool CheckPictures() {
  bool within = true;
  for (int v = 0; v < kViewCount; ++v) {
    const View& view = kViews[v];
    SdlRenderer sdl(TheScene(), view);
    if (!sdl.Ok()) {
      std::printf("picture check: SDL_CreateSoftwareRenderer failed\n");
      return false;
    }
    sdl.Frame();
    for (int f = 0; f < 2; ++f) {
      const DevFilter filter = f == 0 ? DevFilter::Point : DevFilter::Linear;
      const PictureDifference& bound = (allTinted ? kAllTintedBounds : kGameMixBounds)[v][f];
      for (uint32_t threads : {1u, 0u}) {
        OurRenderer ours(TheScene(), view, filter, threads);
        ours.Frame();
        const PictureDifference d = Difference(ours.Pixels(), sdl, view);
        const bool ok = d.mean <= bound.mean && d.farShare <= bound.farShare;
        within = within && ok;
        std::printf(
            "%-9s (%dx%d) %-6s %-12s: our frame differs from SDL2's by %.2f of 255 per channel "
            "(bound %.2f), %.3f%% of pixels by more than %d (bound %.3f%%)%s\n",
            view.name, view.width, view.height, f == 0 ? "point" : "linear",
            threads == 1 ? "1 thread" : "all threads", d.mean, bound.mean, d.farShare, kFarChannel,
            bound.farShare, ok ? "" : "  <- PAST ITS BOUND");
      }
    }
  }
  return within;
}

// Prints the usual table, then per view the times per frame and the ratios, each a median over the
// repetitions with its range. A ratio's repetitions pair each of SDL2's runs with ours of the same
// repetition number; with random interleaving, each pair ran at a random moment of the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations == 0 || run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      // "BM_OurDevicePoint/2/0/min_time:0.300/repeats:7/real_time" -> "BM_OurDevicePoint/2/0"
      std::string name = run.benchmark_name();
      name = name.substr(0, name.find("/min_time"));
      std::vector<double>& times = msPerFrame_[name];
      if (times.size() <= size_t(run.repetition_index)) times.resize(size_t(run.repetition_index) + 1, 0);
      times[size_t(run.repetition_index)] = run.GetAdjustedRealTime();
      auto threads = run.counters.find("threads");
      if (threads != run.counters.end() && name.size() > 2 && name.compare(name.size() - 2, 2, "/0") == 0)
        threads_ = threads->second;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nload average after the run: %s (other work on the machine slows both sides)\n",
                LoadAverage().c_str());
    std::printf("each figure: median of %d interleaved repetitions [lowest - highest]\n", kRepetitions);
    for (int v = 0; v < kViewCount; ++v) {
      const View& view = kViews[v];
      const std::string sdlName = "BM_Sdl2Software/" + std::to_string(v);
      const std::vector<double>& sdl = msPerFrame_[sdlName];
      std::printf("\n%s at %dx%d: SDL2 (copies, rotated copies, filled rectangles) %s ms\n", view.name,
                  view.width, view.height, Spread(sdl, "%.2f").c_str());
      for (const char* filter : {"Point", "Linear"}) {
        for (int threads : {1, 0}) {
          const std::string ours =
              std::string("BM_OurDevice") + filter + "/" + std::to_string(v) + "/" + std::to_string(threads);
          const std::vector<double>& times = msPerFrame_[ours];
          std::vector<double> ratios;
          for (size_t i = 0; i < times.size() && i < sdl.size(); ++i)
            if (times[i] > 0) ratios.push_back(sdl[i] / times[i]);
          char who[64];
          if (threads == 1) {
            std::snprintf(who, sizeof who, "per core (1 thread)");
          } else {
            std::snprintf(who, sizeof who, "all threads (%.0f)", threads_);
          }
          std::printf("  %-6s %-20s %s ms, SDL2 / ours %s\n", filter, who, Spread(times, "%.2f").c_str(),
                      Spread(ratios, "%.2f").c_str());
        }
      }
    }
  }

 private:
  std::map<std::string, std::vector<double>> msPerFrame_;
  double threads_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  SDL_Init(0);
  // Repetitions run interleaved in random order unless the command line says otherwise.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::string(argv[i]) == "--all-tinted") {
      allTinted = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (size_t i = 1; i < args.size(); ++i)
    given = given || std::string(args[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!given) args.insert(args.begin() + 1, interleave);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  std::printf("load average before the run: %s\n", LoadAverage().c_str());
  std::printf("sprites: %s\n",
              allTinted ? "every one tinted (--all-tinted)" : "the game's mix, most untinted");
  if (!CheckPictures()) {
    std::printf("picture check failed: our device does not draw the scene SDL2 draws; no times taken\n");
    SDL_Quit();
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
