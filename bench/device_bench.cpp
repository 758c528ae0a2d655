// The software device against SDL2's software renderer on one 1280x720 scene: an opaque
// full-screen picture, 2000 alpha-blended 64x64 sprites at fractional positions with a vertex
// colour (a third scaled and rotated), 300 additive 16x16 particles and 50 untextured blended
// rectangles. Both draw the same draw list; SDL samples nearest, so the like-for-like figure uses
// point sampling on our side, and our linear-filtered time (what the game uses) is set against
// the same SDL time too. Our device draws with as many threads as it takes by default
// (TESSARY_RENDER_THREADS, else one per processor), and with one thread for comparison.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/software_device.h"

namespace {

using namespace platform;

constexpr int kWidth = 1280, kHeight = 720;

struct Quad {
  float x[4], y[4];  // corners: top-left, top-right, bottom-right, bottom-left
  uint8_t r, g, b, a;
};

enum class Blend { Opaque, Normal, Add };

struct Group {
  int texture;  // -1: none, else an index into the scene's pictures
  Blend blend;
  std::vector<Quad> quads;
};

struct Picture {
  int width, height;
  std::vector<uint32_t> argb;
};

struct Scene {
  std::vector<Picture> pictures;
  std::vector<Group> groups;
};

Quad MakeQuad(float x, float y, float w, float h, float angle, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Quad q{};
  float cx = x + w / 2, cy = y + h / 2, c = std::cos(angle), s = std::sin(angle);
  const float ox[4] = {-w / 2, w / 2, w / 2, -w / 2}, oy[4] = {-h / 2, -h / 2, h / 2, h / 2};
  for (int i = 0; i < 4; ++i) {
    q.x[i] = cx + ox[i] * c - oy[i] * s;
    q.y[i] = cy + ox[i] * s + oy[i] * c;
  }
  q.r = r;
  q.g = g;
  q.b = b;
  q.a = a;
  return q;
}

Scene MakeScene() {
  Scene scene;
  Picture background{kWidth, kHeight, std::vector<uint32_t>(size_t(kWidth) * kHeight)};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      background.argb[size_t(y) * kWidth + x] =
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
  std::uniform_real_distribution<float> px(-32, kWidth - 32), py(-32, kHeight - 32), unit(0, 1);
  Group back{0, Blend::Opaque, {MakeQuad(0, 0, kWidth, kHeight, 0, 255, 255, 255, 255)}};
  Group sprites{1, Blend::Normal, {}};
  for (int i = 0; i < 2000; ++i) {
    bool transformed = i % 3 == 0;
    float scale = transformed ? 0.6f + unit(random) : 1.0f;
    float angle = transformed ? unit(random) * 6.2831f : 0.0f;
    sprites.quads.push_back(
        MakeQuad(px(random), py(random), 64 * scale, 64 * scale, angle, 230, 200, 180, 220));
  }
  Group particles{2, Blend::Add, {}};
  for (int i = 0; i < 300; ++i)
    particles.quads.push_back(MakeQuad(px(random) + 24, py(random) + 24, 16, 16, 0, 255, 160, 60, 200));
  Group rects{-1, Blend::Normal, {}};
  for (int i = 0; i < 50; ++i)
    rects.quads.push_back(MakeQuad(px(random), py(random), 40 + 60 * unit(random), 30 + 40 * unit(random), 0,
                                   40, 120, 220, 100));
  scene.groups = {back, sprites, particles, rects};
  return scene;
}

// ---- our device ----

class OurRenderer {
 public:
  OurRenderer(const Scene& scene, DevFilter filter, uint32_t threads) : scene_(scene) {
    SoftwareDeviceConfig config;
    config.threads = threads;
    SoftwareDeviceFactory factory(config);
    DevPresentParameters params;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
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
    m.m[0][0] = 2.0f / kWidth;
    m.m[1][1] = -2.0f / kHeight;
    m.m[3][0] = -1.0f - 1.0f / kWidth;
    m.m[3][1] = 1.0f + 1.0f / kHeight;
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
  }

  uint32_t Threads() const { return static_cast<const SoftwareDevice&>(*device_).DrawingThreadCount(); }

  void Frame() {
    device_->BeginScene();
    for (const Group& g : scene_.groups) {
      device_->SetRenderState(DevRenderState::AlphaBlendEnable, g.blend != Blend::Opaque);
      device_->SetRenderState(DevRenderState::SrcBlend, uint32_t(DevBlend::SrcAlpha));
      device_->SetRenderState(DevRenderState::DestBlend,
                              uint32_t(g.blend == Blend::Add ? DevBlend::One : DevBlend::InvSrcAlpha));
      if (g.texture >= 0) {
        device_->SetTexture(0, textures_[g.texture]);
        device_->SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
        textured_.clear();
        for (const Quad& q : g.quads) AddQuad(q, textured_);
        device_->DrawPrimitiveUP(DevPrimitive::TriangleList, uint32_t(textured_.size() / 3), textured_.data(),
                                 sizeof(DevVertexTex));
      } else {
        device_->SetTexture(0, nullptr);
        device_->SetVertexFormat(DevVertexFormat::XyzDiffuse);
        plain_.clear();
        for (const Quad& q : g.quads) AddQuad(q, plain_);
        device_->DrawPrimitiveUP(DevPrimitive::TriangleList, uint32_t(plain_.size() / 3), plain_.data(),
                                 sizeof(DevVertexColor));
      }
    }
    device_->EndScene();
  }

 private:
  template <typename V>
  static void AddQuad(const Quad& q, std::vector<V>& out) {
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    uint32_t color = (uint32_t(q.a) << 24) | (uint32_t(q.r) << 16) | (uint32_t(q.g) << 8) | q.b;
    for (int i : {0, 1, 2, 2, 3, 0}) {
      V vertex{};
      vertex.x = q.x[i];
      vertex.y = q.y[i];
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
  std::vector<DevVertexTex> textured_;
  std::vector<DevVertexColor> plain_;
};

// ---- SDL2's software renderer ----

class SdlRenderer {
 public:
  explicit SdlRenderer(const Scene& scene) : scene_(scene) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    for (const Picture& p : scene.pictures) {
      SDL_Texture* t =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
      SDL_UpdateTexture(t, nullptr, p.argb.data(), p.width * 4);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      textures_.push_back(t);
    }
  }
  ~SdlRenderer() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool Ok() const { return renderer_ != nullptr; }

  void Frame() {
    for (const Group& g : scene_.groups) {
      SDL_BlendMode mode = g.blend == Blend::Opaque ? SDL_BLENDMODE_NONE
                           : g.blend == Blend::Add  ? SDL_BLENDMODE_ADD
                                                    : SDL_BLENDMODE_BLEND;
      SDL_Texture* texture = g.texture >= 0 ? textures_[g.texture] : nullptr;
      if (texture) SDL_SetTextureBlendMode(texture, mode);
      SDL_SetRenderDrawBlendMode(renderer_, mode);
      vertices_.clear();
      const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
      for (const Quad& q : g.quads)
        for (int i : {0, 1, 2, 2, 3, 0})
          vertices_.push_back(SDL_Vertex{{q.x[i], q.y[i]}, {q.r, q.g, q.b, q.a}, {u[i], v[i]}});
      SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), nullptr, 0);
    }
    SDL_RenderFlush(renderer_);
  }

 private:
  const Scene& scene_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
  std::vector<SDL_Vertex> vertices_;
};

const Scene& TheScene() {
  static const Scene scene = MakeScene();
  return scene;
}

// state.range(0): the threads asked for (0: the device's own choice).
void OurDevice(benchmark::State& state, DevFilter filter) {
  OurRenderer renderer(TheScene(), filter, static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) renderer.Frame();
  state.counters["threads"] = renderer.Threads();
}

void BM_OurDevicePoint(benchmark::State& state) { OurDevice(state, DevFilter::Point); }
void BM_OurDeviceLinear(benchmark::State& state) { OurDevice(state, DevFilter::Linear); }

void BM_Sdl2Software(benchmark::State& state) {
  SdlRenderer renderer(TheScene());
  if (!renderer.Ok()) {
    state.SkipWithError("SDL_CreateSoftwareRenderer failed");
    return;
  }
  for (auto _ : state) renderer.Frame();
}

BENCHMARK(BM_OurDevicePoint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_OurDeviceLinear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Sdl2Software)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Prints the usual table, then the times per frame and both ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations == 0 || run.error_occurred) continue;
      // "BM_OurDevicePoint/0/min_time:2.000/real_time" -> "BM_OurDevicePoint/0"
      std::string name = run.benchmark_name();
      size_t cut = name.find("/min_time");
      msPerFrame_[name.substr(0, cut)] = run.GetAdjustedRealTime();
      auto threads = run.counters.find("threads");
      if (threads != run.counters.end() && name.rfind("BM_OurDevicePoint/0", 0) == 0)
        threads_ = threads->second;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double point = msPerFrame_["BM_OurDevicePoint/0"], linear = msPerFrame_["BM_OurDeviceLinear/0"];
    double point1 = msPerFrame_["BM_OurDevicePoint/1"], linear1 = msPerFrame_["BM_OurDeviceLinear/1"];
    double sdl = msPerFrame_["BM_Sdl2Software"];
    std::printf(
        "\nper frame at %dx%d, our device on %.0f threads: %.2f ms (point), %.2f ms (linear); "
        "on one thread: %.2f ms (point), %.2f ms (linear); SDL2 software %.2f ms\n",
        kWidth, kHeight, threads_, point, linear, point1, linear1, sdl);
    if (point > 0 && linear > 0 && sdl > 0) {
      std::printf("ratio SDL2 / ours, like for like (point sampling): %.2f\n", sdl / point);
      std::printf("ratio SDL2 / ours, linear filtering (as the game draws): %.2f\n", sdl / linear);
    }
  }

 private:
  std::map<std::string, double> msPerFrame_;
  double threads_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  SDL_Init(0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
