// The software device against SDL2's software renderer on one scene: an opaque full-screen
// picture, 2000 alpha-blended 64x64 sprites at fractional positions with a vertex colour (a third
// scaled and rotated), 300 additive 16x16 particles and 50 untextured blended rectangles. The scene
// is laid out on 1280 x 720 and drawn in three views: 1:1, and at the game's camera zoom (its
// height / 720 + 0.01) on a 720p and a 1080p screen, 1.01 and 1.51, which is how every game frame
// is drawn.
//
// SDL2 draws each item through its fastest path for it: RenderCopyF for an axis-aligned sprite,
// RenderCopyExF for a rotated one, FillRectsF for the rectangles (geometry would be slower, and the
// picture is the same). SDL samples nearest; both our point-sampled time (like for like) and our
// linear-filtered time (what the game uses) are set against that one SDL time.
//
// Ratios are printed per core (our device drawing with one thread against SDL2, which has one)
// and with all our threads. Every case runs several interleaved repetitions in random order, and
// each figure is the median over them with its range, so a machine whose load changes during the
// run moves both sides alike. Before measuring, the bench prints how far our point-sampled frame
// is from SDL2's in each view (the mean channel difference), to show the two draw the same scene.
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
  Group sprites{1, Blend::Normal, 230, 200, 180, 220, {}};
  for (int i = 0; i < 2000; ++i) {
    bool transformed = i % 3 == 0;
    float scale = transformed ? 0.6f + unit(random) : 1.0f;
    float angle = transformed ? unit(random) * 6.2831f : 0.0f;
    float x = px(random), y = py(random);
    // Turned about the middle of the 64 x 64 place it was given.
    sprites.items.push_back({x + 32 - 32 * scale, y + 32 - 32 * scale, 64 * scale, 64 * scale, angle});
  }
  Group particles{2, Blend::Add, 255, 160, 60, 200, {}};
  for (int i = 0; i < 300; ++i) particles.items.push_back({px(random) + 24, py(random) + 24, 16, 16, 0});
  Group rects{-1, Blend::Normal, 40, 120, 220, 100, {}};
  for (int i = 0; i < 50; ++i)
    rects.items.push_back({px(random), py(random), 40 + 60 * unit(random), 30 + 40 * unit(random), 0});
  scene.groups = {back, sprites, particles, rects};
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

// The mean channel difference between our point-sampled frame and SDL2's, in each view.
void PrintPictureDifference() {
  for (const View& view : kViews) {
    OurRenderer ours(TheScene(), view, DevFilter::Point, 1);
    SdlRenderer sdl(TheScene(), view);
    if (!sdl.Ok()) return;
    ours.Frame();
    sdl.Frame();
    const uint32_t *a = ours.Pixels(), *b = sdl.Pixels();
    double sum = 0;
    for (int y = 0; y < view.height; ++y)
      for (int x = 0; x < view.width; ++x) {
        uint32_t p = a[size_t(y) * view.width + x], q = b[size_t(y) * sdl.Pitch() + x];
        for (int shift : {0, 8, 16}) sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
      }
    std::printf("%-9s (%dx%d): our point-sampled frame differs from SDL2's by %.2f of 255 per channel\n",
                view.name, view.width, view.height, sum / (3.0 * view.width * view.height));
  }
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
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i)
    given = given || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
  if (!given) args.insert(args.begin() + 1, interleave);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  std::printf("load average before the run: %s\n", LoadAverage().c_str());
  PrintPictureDifference();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
