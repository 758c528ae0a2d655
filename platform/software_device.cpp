/*
 * Implements a software rendering device. It records render, stage and sampler states, transforms,
 * the bound texture and surfaces, and on each DrawPrimitiveUP resolves them once into a
 * RasterState. It then moves the vertices into clip space in doubles, clips them against a
 * near/far/positive-w/guard-band volume, maps them to screen and hands triangles, lines and points
 * to a DrawQueue that draws on worker threads. Present, Reset, EndScene, the destructor and
 * changing tile skipping call Finish first, so the queued draws are complete.
 * SoftwareDeviceFactory answers adapter queries from its config and builds devices, giving the
 * caller the adjusted presentation parameters.
 */
#include "platform/software_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/rasterizer.h"

namespace platform {

// A vertex in clip space with its attributes. Doubles, so that clipping an edge thousands of
// times longer than the target still lands its new corners within a fraction of a pixel.
struct ClipVertex {
  double x, y, z, w;
  double r, g, b, a, u, v;
};

namespace {

// Maps World, View and Projection to slots 0 to 2, which DrawPrimitiveUP multiplies in that order.
// Any other kind, Texture0 among them, goes to slot 3; Set/GetTransform pass only known kinds.
size_t TransformIndex(DevTransform kind) {
  switch (kind) {
    case DevTransform::World:
      return 0;
    case DevTransform::View:
      return 1;
    case DevTransform::Projection:
      return 2;
    default:
      return 3;
  }
}

// The four kinds the device stores; Set/GetTransform answer any other kind with InvalidCall.
bool KnownTransform(DevTransform kind) {
  return kind == DevTransform::World || kind == DevTransform::View || kind == DevTransform::Projection ||
         kind == DevTransform::Texture0;
}

// Row-major product a*b, summed in float. Vertices are row vectors multiplied on the left, so
// Multiply(World, View) applies World first.
DevMatrix Multiply(const DevMatrix& a, const DevMatrix& b) {
  DevMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// The only formats accepted for back buffers, textures, plain surfaces, render targets and copies.
bool IsColorFormat(DevFormat f) { return f == DevFormat::A8R8G8B8 || f == DevFormat::X8R8G8B8; }

// The ten doubles of ClipVertex from x to v, which Floats, Finite and Mix walk as one array that
// starts at x.
constexpr int kClipFloats = 10;

double* Floats(ClipVertex& v) { return &v.x; }
const double* Floats(const ClipVertex& v) { return &v.x; }

// A NaN or infinity in any position or attribute makes the vertex unusable: its plane distances
// and interpolations would be meaningless, so the primitive holding it is dropped.
bool Finite(const ClipVertex& v) {
  const double* f = Floats(v);
  for (int i = 0; i < kClipFloats; ++i)
    if (!std::isfinite(f[i])) return false;
  return true;
}

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, double t) {
  ClipVertex r;
  const double *fa = Floats(a), *fb = Floats(b);
  double* fr = Floats(r);
  for (int i = 0; i < kClipFloats; ++i) fr[i] = fa[i] + (fb[i] - fa[i]) * t;
  return r;
}

// The clip volume: near and far planes, w kept positive, and a guard band around the viewport
// far beyond any target, so what reaches the rasterizer fits its fixed-point arithmetic.
class ClipVolume {
 public:
  // Width and height are raised to at least 1, so the divisions below never divide by zero.
  explicit ClipVolume(const DevViewport& vp) {
    constexpr double kGuard = 16384.0;
    double w = std::max<uint32_t>(vp.width, 1), h = std::max<uint32_t>(vp.height, 1);
    // Screen x = vp.x + (x / w + 1) * width / 2 must stay within +-kGuard; likewise y (flipped).
    xLo_ = (-kGuard - vp.x) * 2.0 / w - 1.0;
    // Example: vp.x = 0 and width 800 give xHi = 16384 * 2 / 800 - 1 = 39.96, and screen x = 0 +
    // (39.96 + 1) * 400 = 16384, exactly the guard.
    xHi_ = (kGuard - vp.x) * 2.0 / w - 1.0;
    // With y flipped, the largest y/w lands at the top of the screen. yLo is the y/w that maps to
    // screen +kGuard, and yHi is the one that maps to -kGuard.
    yLo_ = 1.0 - (kGuard - vp.y) * 2.0 / h;
    yHi_ = 1.0 - (-kGuard - vp.y) * 2.0 / h;
  }
  // Near, far, minimum w, and the four guard-band sides; Distance's default case is plane 6.
  static constexpr int kPlanes = 7;
  // Signed distance to plane i: inside when >= 0.
  double Distance(const ClipVertex& v, int plane) const {
    // Each side plane is multiplied by w rather than dividing by it. Because plane 2 keeps w
    // positive, x - xLo*w >= 0 holds exactly when x/w >= xLo.
    switch (plane) {
      case 0:
        return v.z;  // near
      case 1:
        return v.w - v.z;  // far
      case 2:
        return v.w - kMinW;  // w stays positive
      case 3:
        return v.x - xLo_ * v.w;
      case 4:
        return xHi_ * v.w - v.x;
      case 5:
        return v.y - yLo_ * v.w;
      default:
        return yHi_ * v.w - v.y;
    }
  }
  // Written as !(d >= 0), so a NaN distance counts as outside.
  bool Inside(const ClipVertex& v) const {
    for (int p = 0; p < kPlanes; ++p)
      if (!(Distance(v, p) >= 0)) return false;
    return true;
  }
  // Sutherland-Hodgman over every plane; the polygon is replaced by its clipped form.
  void ClipPolygon(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& scratch) const {
    // Stops early once a plane has removed everything. Each plane keeps the inside corners and
    // adds a crossing corner where an edge changes side, so each plane can add one corner. The
    // interpolation factor da / (da - db) puts that corner at distance 0; for example, da = 2 and
    // db = -6 give t = 0.25.
    for (int p = 0; p < kPlanes && !poly.empty(); ++p) {
      scratch.clear();
      for (size_t i = 0; i < poly.size(); ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % poly.size()];
        double da = Distance(a, p), db = Distance(b, p);
        if (da >= 0) scratch.push_back(a);
        if ((da >= 0) != (db >= 0)) scratch.push_back(Mix(a, b, da / (da - db)));
      }
      // The clipped polygon becomes poly, and the old buffer serves as scratch for the next plane,
      // so storage is reused instead of reallocated.
      poly.swap(scratch);
    }
  }
  // Liang-Barsky on a segment; false when nothing is left.
  bool ClipSegment(ClipVertex& a, ClipVertex& b) const {
    // Keeps the parameter range [t0, t1] of the segment that is still inside. An outside start
    // raises t0 and an outside end lowers t1; for example, da = -1 and db = 3 give t0 = 0.25.
    // Every plane measures the original endpoints, and the interpolation happens once at the end.
    double t0 = 0, t1 = 1;
    for (int p = 0; p < kPlanes; ++p) {
      double da = Distance(a, p), db = Distance(b, p);
      // Both endpoints outside the same plane: no part of the segment can survive.
      if (da < 0 && db < 0) return false;
      if (da < 0) t0 = std::max(t0, da / (da - db));
      if (db < 0) t1 = std::min(t1, da / (da - db));
    }
    // The parts left by different planes do not overlap.
    if (t0 > t1) return false;
    // Both new endpoints are computed before either is stored, because nb still needs the original
    // a.
    ClipVertex na = Mix(a, b, t0), nb = Mix(a, b, t1);
    a = na;
    b = nb;
    return true;
  }

 private:
  // The lowest w kept by plane 2, so Screen's 1/w never divides by zero or by a negative w.
  static constexpr double kMinW = 1e-6;
  double xLo_, xHi_, yLo_, yHi_;
};

// Everything one draw needs, resolved once; its primitives go to the queue.
class DrawJob {
 public:
  // transparentInvisible: a primitive whose corners all have alpha 0 changes no pixel (counted in
  // invisible and left out).
  DrawJob(DrawQueue& queue, const RasterState& state, const DevViewport& vp, bool transparentInvisible,
          uint64_t& invisible)
      : queue_(queue),
        state_(state),
        vp_(vp),
        volume_(vp),
        transparentInvisible_(transparentInvisible),
        invisible_(invisible) {}

  // Drops non-finite and invisible triangles. A triangle with every corner inside goes straight to
  // the queue; otherwise it is clipped to a polygon and split into a fan.
  void Triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    if (Invisible(a.a == 0 && b.a == 0 && c.a == 0)) return;
    if (volume_.Inside(a) && volume_.Inside(b) && volume_.Inside(c)) {
      queue_.AddTriangle(state_, Screen(a), Screen(b), Screen(c));
      return;
    }
    // poly_ and scratch_ are members, so their storage is reused for every clipped primitive of
    // the draw.
    poly_.assign({a, b, c});
    volume_.ClipPolygon(poly_, scratch_);
    // Fewer than three corners left: nothing with area remains to draw.
    if (poly_.size() < 3) return;
    // A fan from the first corner keeps the corners' order. An n-corner polygon gives n - 2
    // triangles; 5 corners give (0,1,2), (0,2,3) and (0,3,4).
    RasterVertex first = Screen(poly_[0]);
    RasterVertex prev = Screen(poly_[1]);
    for (size_t i = 2; i < poly_.size(); ++i) {
      RasterVertex next = Screen(poly_[i]);
      queue_.AddTriangle(state_, first, prev, next);
      prev = next;
    }
  }

  // Takes its endpoints by value because ClipSegment rewrites them.
  void Line(ClipVertex a, ClipVertex b) {
    if (!Finite(a) || !Finite(b)) return;
    if (Invisible(a.a == 0 && b.a == 0)) return;
    if (!volume_.ClipSegment(a, b)) return;
    queue_.AddLine(state_, Screen(a), Screen(b));
  }

  // Points are not clipped: a point outside any plane is dropped whole.
  void Point(const ClipVertex& p) {
    if (!Finite(p) || !volume_.Inside(p)) return;
    if (Invisible(p.a == 0)) return;
    queue_.AddPoint(state_, Screen(p));
  }

 private:
  // Perspective divide and viewport mapping. Under perspective, invW and the attributes are
  // multiplied by 1/w, so they can be interpolated linearly on screen and divided back. Without
  // perspective, w is 1 and k stays 1, so the attributes pass unchanged.
  RasterVertex Screen(const ClipVertex& c) const {
    double iw = 1.0 / c.w;
    double k = state_.perspective ? iw : 1.0;
    RasterVertex r;
    // x/w = -1 lands at vp.x and +1 at vp.x + width; with width 800 and vp.x 0, x/w = 0 gives 400.
    r.x = static_cast<float>(vp_.x + (c.x * iw + 1.0) * 0.5 * vp_.width);
    r.y = static_cast<float>(vp_.y + (1.0 - c.y * iw) * 0.5 * vp_.height);
    // The near and far planes keep z/w in 0..1, which maps into minZ..maxZ; z/w = 0.5 with 0..1
    // gives 0.5.
    r.z = static_cast<float>(vp_.minZ + c.z * iw * (vp_.maxZ - vp_.minZ));
    r.invW = static_cast<float>(k);
    r.r = static_cast<float>(c.r * k);
    r.g = static_cast<float>(c.g * k);
    r.b = static_cast<float>(c.b * k);
    r.a = static_cast<float>(c.a * k);
    r.u = static_cast<float>(c.u * k);
    r.v = static_cast<float>(c.v * k);
    return r;
  }

  // Counts and skips a primitive only when this draw's state makes alpha-0 pixels invisible and
  // every corner of the primitive has alpha 0.
  bool Invisible(bool transparent) {
    if (!transparent || !transparentInvisible_) return false;
    ++invisible_;
    return true;
  }

  DrawQueue& queue_;
  // In DrawPrimitiveUP, the state returned by the queue's BeginDraw, not the device's local copy.
  const RasterState& state_;
  DevViewport vp_;
  ClipVolume volume_;
  bool transparentInvisible_;
  // The device's invisiblePrimitives_ counter, shared by every job.
  uint64_t& invisible_;
  std::vector<ClipVertex> poly_, scratch_;
};

// Untextured draws use Diffuse. Modulate needs both alpha and colour to be texture times diffuse
// in either order. MultiplyAdd needs a diffuse arg0 with texture times diffuse in arg1/arg2.
// Anything else is Generic; the default states (AlphaOp SelectArg1) are Generic.
RasterCombine ResolveCombine(const RasterStage& s, bool textured) {
  if (!textured) return RasterCombine::Diffuse;
  auto diffuse = [](uint32_t arg) {
    // Only stage 0 exists, so Current counts as the diffuse colour.
    return arg == uint32_t(DevTexArg::Diffuse) || arg == uint32_t(DevTexArg::Current);
  };
  auto texture = [](uint32_t arg) { return arg == uint32_t(DevTexArg::Texture); };
  auto texTimesDiffuse = [&](uint32_t a1, uint32_t a2) {
    return (texture(a1) && diffuse(a2)) || (diffuse(a1) && texture(a2));
  };
  bool alphaModulate = s.alphaOp == uint32_t(DevTexOp::Modulate) && texTimesDiffuse(s.alphaArg1, s.alphaArg2);
  if (!alphaModulate) return RasterCombine::Generic;
  if (s.colorOp == uint32_t(DevTexOp::Modulate) && texTimesDiffuse(s.colorArg1, s.colorArg2))
    return RasterCombine::Modulate;
  if (s.colorOp == uint32_t(DevTexOp::MultiplyAdd) && diffuse(s.colorArg0) &&
      texTimesDiffuse(s.colorArg1, s.colorArg2))
    return RasterCombine::MultiplyAdd;
  return RasterCombine::Generic;
}

// Whether a draw whose every vertex has alpha 0 leaves every pixel as it was: its pixels' alpha is
// then 0 (the stage gives no more alpha than the diffuse colour's times the texel's), and either
// the alpha test drops them, or the blend adds nothing of the source and keeps all of the
// destination (and no depth is written).
bool TransparentDrawIsInvisible(const RasterState& st) {
  // Only the Generic stage can produce alpha from something other than diffuse times texel. Its
  // alpha op is evaluated with an opaque texel and a diffuse colour whose alpha is 0; a non-zero
  // result means pixels may get alpha, so nothing is skipped.
  if (st.combine == RasterCombine::Generic) {
    const RasterStage& s = st.stage;
    const uint32_t opaqueTexel = 0xFFFFFFFFu, clearDiffuse = 0x00FFFFFFu;
    if (PxStageOp(s.alphaOp, PxStageArg(s.alphaArg0, opaqueTexel, clearDiffuse),
                  PxStageArg(s.alphaArg1, opaqueTexel, clearDiffuse),
                  PxStageArg(s.alphaArg2, opaqueTexel, clearDiffuse), 24, clearDiffuse) != 0)
      return false;
  }
  // The alpha test rejects alpha 0, so no pixel is written at all.
  if (!st.alphaPass[0]) return true;
  // Without blending, the source replaces the destination. With a depth test and depth writes,
  // depth changes even when colour does not.
  if (!st.blend || (st.depthTest && st.depthWrite)) return false;
  // Both Zero and SrcAlpha are 0 when the source alpha is 0.
  auto addsNothing = [](uint32_t f) {
    return f == uint32_t(DevBlend::Zero) || f == uint32_t(DevBlend::SrcAlpha);
  };
  // Both One and InvSrcAlpha are 1 when the source alpha is 0 (1 - 0 = 1).
  auto keepsAll = [](uint32_t f) {
    return f == uint32_t(DevBlend::One) || f == uint32_t(DevBlend::InvSrcAlpha);
  };
  // The source's alpha channel is 0, so only its colour factor matters.
  return addsNothing(st.srcColor) && keepsAll(st.dstColor) && keepsAll(st.dstAlpha);
}

// Values 0 to 3 are cast as they are; any larger value falls back to Linear. For addresses, only 1
// to 3 are kept and anything else, 0 included, becomes Clamp.
DevFilter ToFilter(uint32_t v) { return v <= 3 ? static_cast<DevFilter>(v) : DevFilter::Linear; }
DevAddress ToAddress(uint32_t v) {
  return (v >= 1 && v <= 3) ? static_cast<DevAddress>(v) : DevAddress::Clamp;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

DevCaps SoftwareDeviceCaps(uint32_t maxTextureSize) {
  // Advertises one texture stage, no anisotropy and the configured size limit, the same limit
  // CreateTexture enforces.
  DevCaps caps;
  caps.maxTextureWidth = maxTextureSize;
  caps.maxTextureHeight = maxTextureSize;
  caps.anisotropicFilter = false;
  caps.maxAnisotropy = 1;
  caps.maxSimultaneousTextures = 1;
  caps.autoGenMipMap = true;
  caps.separateAlphaBlend = true;
  return caps;
}

SoftwareDevice::SoftwareDevice(const SoftwareDeviceConfig& config, const DevPresentParameters& params)
    : config_(config), params_(params), queue_(DrawingThreads(config.threads)) {
  // Span kernels are chosen only when fast spans are configured; otherwise spans_ keeps its
  // initial value.
  if (config_.fastSpans) spans_ = &ChooseSpanKernels(config_.avx2, config_.avx512, config_.portableSpans);
  CreateBuffers();
  ResetStates();
}

// Waits for the queued draws before the device's surfaces and state are destroyed.
SoftwareDevice::~SoftwareDevice() { queue_.Finish(); }

void SoftwareDevice::SkipUnchangedTiles(bool skip) {
  // The draws queued so far are keyed, or not, as they were queued.
  queue_.Finish();
  config_.skipUnchangedTiles = skip;
  // Only the back buffer is ever given to the queue for tile skipping; null turns skipping off.
  queue_.SkipUnchangedTilesOf(skip ? backBuffer_ : nullptr);
}

void SoftwareDevice::CreateBuffers() {
  // Zero sizes become 1 and a non-colour format becomes X8R8G8B8. These adjusted values stay in
  // params_, which Reset and CreateDevice hand back to the caller.
  uint32_t w = std::max(params_.backBufferWidth, 1u), h = std::max(params_.backBufferHeight, 1u);
  params_.backBufferWidth = w;
  params_.backBufferHeight = h;
  if (!IsColorFormat(params_.backBufferFormat)) params_.backBufferFormat = DevFormat::X8R8G8B8;
  // A reset to the buffers the device has keeps them: they are made once (their contents after a
  // reset are not promised, as after any reset).
  const bool same = backBuffer_ && backBuffer_->Width() == w && backBuffer_->Height() == h &&
                    backBuffer_->Format() == params_.backBufferFormat &&
                    (autoDepth_ != nullptr) == params_.enableAutoDepthStencil;
  if (!same) {
    backBuffer_ =
        std::make_shared<DevSurface>(w, h, params_.backBufferFormat, DevPool::Default, kDevUsageRenderTarget);
    // The automatic depth surface is always D16, and exists only when requested.
    autoDepth_ =
        params_.enableAutoDepthStencil
            ? std::make_shared<DevSurface>(w, h, DevFormat::D16, DevPool::Default, kDevUsageDepthStencil)
            : nullptr;
  }
  // Set on every call, on reused buffers as well as new ones.
  backBuffer_->SetPixelSource(config_.frameMemory);
  queue_.SkipUnchangedTilesOf(config_.skipUnchangedTiles ? backBuffer_ : nullptr);
  // Any render target, depth surface or viewport set earlier is replaced by the device's own, with
  // a viewport over the whole buffer and depth range 0..1.
  renderTarget_ = backBuffer_;
  depthStencil_ = autoDepth_;
  viewport_ = DevViewport{0, 0, w, h, 0.0f, 1.0f};
}

// Zeroes every state array and then writes the defaults. The depth test starts on only when an
// automatic depth surface exists; transforms become identity, the texture is unbound and the
// vertex format is untextured.
void SoftwareDevice::ResetStates() {
  renderStates_.fill(0);
  auto rs = [&](DevRenderState s, uint32_t v) { renderStates_[uint32_t(s)] = v; };
  rs(DevRenderState::ZEnable, params_.enableAutoDepthStencil ? 1 : 0);
  rs(DevRenderState::ZWriteEnable, 1);
  rs(DevRenderState::SrcBlend, uint32_t(DevBlend::One));
  rs(DevRenderState::DestBlend, uint32_t(DevBlend::Zero));
  rs(DevRenderState::CullMode, uint32_t(DevCull::Ccw));
  rs(DevRenderState::ZFunc, uint32_t(DevCmp::LessEqual));
  rs(DevRenderState::AlphaFunc, uint32_t(DevCmp::Always));
  rs(DevRenderState::Lighting, 1);
  rs(DevRenderState::BlendOp, uint32_t(DevBlendOp::Add));
  rs(DevRenderState::SrcBlendAlpha, uint32_t(DevBlend::One));
  rs(DevRenderState::DestBlendAlpha, uint32_t(DevBlend::Zero));
  stageStates_.fill(0);
  auto ts = [&](DevStageState s, uint32_t v) { stageStates_[uint32_t(s)] = v; };
  ts(DevStageState::ColorOp, uint32_t(DevTexOp::Modulate));
  ts(DevStageState::ColorArg1, uint32_t(DevTexArg::Texture));
  ts(DevStageState::ColorArg2, uint32_t(DevTexArg::Current));
  ts(DevStageState::ColorArg0, uint32_t(DevTexArg::Current));
  ts(DevStageState::AlphaOp, uint32_t(DevTexOp::SelectArg1));
  ts(DevStageState::AlphaArg1, uint32_t(DevTexArg::Texture));
  ts(DevStageState::AlphaArg2, uint32_t(DevTexArg::Current));
  ts(DevStageState::AlphaArg0, uint32_t(DevTexArg::Current));
  samplerStates_.fill(0);
  auto ss = [&](DevSamplerState s, uint32_t v) { samplerStates_[uint32_t(s)] = v; };
  ss(DevSamplerState::AddressU, uint32_t(DevAddress::Wrap));
  ss(DevSamplerState::AddressV, uint32_t(DevAddress::Wrap));
  ss(DevSamplerState::MagFilter, uint32_t(DevFilter::Point));
  ss(DevSamplerState::MinFilter, uint32_t(DevFilter::Point));
  ss(DevSamplerState::MipFilter, uint32_t(DevFilter::None));
  ss(DevSamplerState::MaxAnisotropy, 1);
  for (DevMatrix& m : transforms_) m = DevMatrix::Identity();
  texture_ = nullptr;
  vertexFormat_ = DevVertexFormat::XyzDiffuse;
}

// After SimulateLoss(2), two calls return DeviceLost and later calls return DeviceNotReset until
// Reset succeeds.
DevResult SoftwareDevice::TestCooperativeLevel() {
  if (!lost_) return DevResult::Ok;
  if (lostQueries_ > 0) {
    --lostQueries_;
    return DevResult::DeviceLost;
  }
  return DevResult::DeviceNotReset;
}

void SoftwareDevice::SimulateLoss(uint32_t lostQueries) {
  lost_ = true;
  lostQueries_ = lostQueries;
}

DevResult SoftwareDevice::Reset(DevPresentParameters& params) {
  // Reset is refused while lost queries remain, as DeviceLost.
  if (lost_ && lostQueries_ > 0) return DevResult::DeviceLost;
  queue_.Finish();
  params_ = params;
  CreateBuffers();
  // Hands the clamped size and format back to the caller.
  params = params_;
  ResetStates();
  // Any scene left open is abandoned.
  inScene_ = false;
  lost_ = false;
  return DevResult::Ok;
}

DevResult SoftwareDevice::BeginScene() {
  // Scenes do not nest.
  if (inScene_) return DevResult::InvalidCall;
  inScene_ = true;
  return DevResult::Ok;
}

DevResult SoftwareDevice::EndScene() {
  if (!inScene_) return DevResult::InvalidCall;
  inScene_ = false;
  // The end of a scene waits for every queued draw.
  queue_.Finish();
  return DevResult::Ok;
}

DevResult SoftwareDevice::Present(const DevRect* source) {
  // A lost device presents nothing.
  if (lost_) return DevResult::DeviceLost;
  queue_.Finish();
  // The presenter may keep the pixels: the back buffer draws the next frame elsewhere.
  if (config_.presenter)
    config_.presenter(SharedFrame{backBuffer_->Share(), backBuffer_->Width(), backBuffer_->Height()});
  return DevResult::Ok;
}

DevResult SoftwareDevice::Clear(uint32_t rectCount, const DevRect* rects, uint32_t flags, uint32_t color,
                                float z, uint32_t stencil) {
  // The cleared area is the viewport limited to the render target.
  DevRect area{static_cast<int32_t>(viewport_.x), static_cast<int32_t>(viewport_.y),
               static_cast<int32_t>(viewport_.x + viewport_.width),
               static_cast<int32_t>(viewport_.y + viewport_.height)};
  area.right = std::min<int32_t>(area.right, static_cast<int32_t>(renderTarget_->Width()));
  area.bottom = std::min<int32_t>(area.bottom, static_cast<int32_t>(renderTarget_->Height()));
  // Each rectangle is intersected with the area, and empty results are skipped.
  auto clearRect = [&](DevRect r) {
    r.left = std::max(r.left, area.left);
    r.top = std::max(r.top, area.top);
    r.right = std::min(r.right, area.right);
    r.bottom = std::min(r.bottom, area.bottom);
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (flags & kDevClearTarget) queue_.AddClear(renderTarget_, r, color, 0);
    if ((flags & kDevClearZBuffer) && depthStencil_) {
      // The depth surface may be smaller than the target, so its clear is limited to its own size.
      r.right = std::min<int32_t>(r.right, depthStencil_->Width());
      r.bottom = std::min<int32_t>(r.bottom, depthStencil_->Height());
      queue_.AddClear(depthStencil_, r, 0, z);
    }
  };
  // No rectangles, or a null array, means the whole viewport.
  if (rectCount == 0 || rects == nullptr) {
    // Clearing a whole target: its old pixels need not be kept, nor copied out of a presented frame.
    bool whole = area.left == 0 && area.top == 0 && area.right == int32_t(renderTarget_->Width()) &&
                 area.bottom == int32_t(renderTarget_->Height());
    if (whole && (flags & kDevClearTarget)) {
      // If work on the target is still queued, it is finished before the pixels are discarded.
      if (renderTarget_->PendingWork()) queue_.Finish();
      renderTarget_->Discard();
    }
    clearRect(area);
  } else {
    for (uint32_t i = 0; i < rectCount; ++i) clearRect(rects[i]);
  }
  return DevResult::Ok;
}

DevResult SoftwareDevice::SetViewport(const DevViewport& viewport) {
  // Sums are taken in 64 bits, so x = 0xFFFFFFFF with width 2 fails instead of wrapping to 1.
  if (uint64_t(viewport.x) + viewport.width > renderTarget_->Width() ||
      uint64_t(viewport.y) + viewport.height > renderTarget_->Height())
    return DevResult::InvalidCall;
  viewport_ = viewport;
  return DevResult::Ok;
}

DevResult SoftwareDevice::GetViewport(DevViewport& viewport) const {
  viewport = viewport_;
  return DevResult::Ok;
}

DevResult SoftwareDevice::SetTransform(DevTransform kind, const DevMatrix& matrix) {
  if (!KnownTransform(kind)) return DevResult::InvalidCall;
  transforms_[TransformIndex(kind)] = matrix;
  return DevResult::Ok;
}

DevResult SoftwareDevice::GetTransform(DevTransform kind, DevMatrix& matrix) const {
  if (!KnownTransform(kind)) return DevResult::InvalidCall;
  matrix = transforms_[TransformIndex(kind)];
  return DevResult::Ok;
}

DevResult SoftwareDevice::SetRenderState(DevRenderState state, uint32_t value) {
  // Out-of-range states are refused; the getters return 0 for them, as for any stage or sampler
  // other than 0.
  if (uint32_t(state) >= renderStates_.size()) return DevResult::InvalidCall;
  renderStates_[uint32_t(state)] = value;
  return DevResult::Ok;
}

uint32_t SoftwareDevice::GetRenderState(DevRenderState state) const {
  return uint32_t(state) < renderStates_.size() ? renderStates_[uint32_t(state)] : 0;
}

DevResult SoftwareDevice::SetTextureStageState(uint32_t stage, DevStageState state, uint32_t value) {
  // Only stage 0 exists; the same holds for samplers and textures below.
  if (stage != 0 || uint32_t(state) >= stageStates_.size()) return DevResult::InvalidCall;
  stageStates_[uint32_t(state)] = value;
  return DevResult::Ok;
}

uint32_t SoftwareDevice::GetTextureStageState(uint32_t stage, DevStageState state) const {
  return stage == 0 && uint32_t(state) < stageStates_.size() ? stageStates_[uint32_t(state)] : 0;
}

DevResult SoftwareDevice::SetSamplerState(uint32_t sampler, DevSamplerState state, uint32_t value) {
  if (sampler != 0 || uint32_t(state) >= samplerStates_.size()) return DevResult::InvalidCall;
  samplerStates_[uint32_t(state)] = value;
  return DevResult::Ok;
}

uint32_t SoftwareDevice::GetSamplerState(uint32_t sampler, DevSamplerState state) const {
  return sampler == 0 && uint32_t(state) < samplerStates_.size() ? samplerStates_[uint32_t(state)] : 0;
}

DevTexturePtr SoftwareDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                            DevFormat format, DevPool pool) {
  // Sizes above the configured limit, which the caps also report, are refused.
  if (width == 0 || height == 0 || width > config_.maxTextureSize || height > config_.maxTextureSize)
    return nullptr;
  if (!IsColorFormat(format)) return nullptr;
  // Textures used as render targets must live in the Default pool.
  if ((usage & kDevUsageRenderTarget) && pool != DevPool::Default) return nullptr;
  return std::make_shared<DevTexture>(width, height, levels, usage, format, pool);
}

DevSurfacePtr SoftwareDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, DevFormat format) {
  // D16 is the only depth format.
  if (width == 0 || height == 0 || format != DevFormat::D16) return nullptr;
  return std::make_shared<DevSurface>(width, height, DevFormat::D16, DevPool::Default, kDevUsageDepthStencil);
}

DevSurfacePtr SoftwareDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, DevFormat format,
                                                          DevPool pool) {
  if (width == 0 || height == 0 || !IsColorFormat(format)) return nullptr;
  return std::make_shared<DevSurface>(width, height, format, pool, 0);
}

DevResult SoftwareDevice::SetTexture(uint32_t stage, const DevTexturePtr& texture) {
  if (stage != 0) return DevResult::InvalidCall;
  texture_ = texture;
  return DevResult::Ok;
}

DevTexturePtr SoftwareDevice::GetTexture(uint32_t stage) const { return stage == 0 ? texture_ : nullptr; }

DevSurfacePtr SoftwareDevice::GetRenderTarget(uint32_t index) const {
  return index == 0 ? renderTarget_ : nullptr;
}

DevResult SoftwareDevice::SetRenderTarget(uint32_t index, const DevSurfacePtr& surface) {
  // The surface must be in a colour format and created for render-target use. Setting it resets
  // the viewport to the whole surface but leaves the depth surface as it was.
  if (index != 0 || !surface || !IsColorFormat(surface->Format()) ||
      !(surface->Usage() & kDevUsageRenderTarget))
    return DevResult::InvalidCall;
  renderTarget_ = surface;
  viewport_ = DevViewport{0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
  return DevResult::Ok;
}

DevSurfacePtr SoftwareDevice::GetDepthStencilSurface() const { return depthStencil_; }

DevResult SoftwareDevice::SetDepthStencilSurface(const DevSurfacePtr& surface) {
  // Null is accepted and leaves the device without depth.
  if (surface && surface->Format() != DevFormat::D16) return DevResult::InvalidCall;
  depthStencil_ = surface;
  return DevResult::Ok;
}

DevResult SoftwareDevice::GetRenderTargetData(const DevSurfacePtr& renderTarget,
                                              const DevSurfacePtr& destination) {
  // Needs equal sizes, colour formats on both sides and a system-memory destination. The pixels
  // are copied as 32-bit values, so A8R8G8B8 and X8R8G8B8 can be copied into each other unchanged.
  if (!renderTarget || !destination || destination->Pool() != DevPool::SystemMem ||
      renderTarget->Width() != destination->Width() || renderTarget->Height() != destination->Height() ||
      !IsColorFormat(renderTarget->Format()) || !IsColorFormat(destination->Format()))
    return DevResult::InvalidCall;
  const DevSurface& source = *renderTarget;
  std::memcpy(destination->Pixels(), source.Pixels(),
              size_t(renderTarget->Width()) * renderTarget->Height() * sizeof(uint32_t));
  return DevResult::Ok;
}

DevResult SoftwareDevice::UpdateSurface(const DevSurfacePtr& source, const DevRect* sourceRect,
                                        const DevSurfacePtr& destination, const DevRect* destPoint) {
  if (!source || !destination || source->Pool() != DevPool::SystemMem ||
      destination->Pool() != DevPool::Default || !IsColorFormat(source->Format()) ||
      !IsColorFormat(destination->Format()))
    return DevResult::InvalidCall;
  // A null source rectangle means the whole source, and a null destination point means (0, 0).
  DevRect r = sourceRect ? *sourceRect : DevRect{0, 0, int32_t(source->Width()), int32_t(source->Height())};
  int32_t dx = destPoint ? destPoint->left : 0, dy = destPoint ? destPoint->top : 0;
  // An empty rectangle (left == right) passes and copies nothing.
  if (r.left < 0 || r.top < 0 || r.right > int32_t(source->Width()) || r.bottom > int32_t(source->Height()) ||
      r.left > r.right || r.top > r.bottom || dx < 0 || dy < 0 ||
      dx + (r.right - r.left) > int32_t(destination->Width()) ||
      dy + (r.bottom - r.top) > int32_t(destination->Height()))
    return DevResult::InvalidCall;
  // Row y of the source goes to row dy + (y - top); with top = 10 and dy = 0, row 10 lands in row
  // 0.
  for (int32_t y = r.top; y < r.bottom; ++y)
    std::memcpy(destination->Pixels() + size_t(dy + y - r.top) * destination->Width() + dx,
                static_cast<const DevSurface&>(*source).Pixels() + size_t(y) * source->Width() + r.left,
                size_t(r.right - r.left) * sizeof(uint32_t));
  return DevResult::Ok;
}

DevResult SoftwareDevice::SetVertexFormat(DevVertexFormat format) {
  // Only the untextured and single-texture formats are accepted.
  if (format != DevVertexFormat::XyzDiffuse && format != DevVertexFormat::XyzDiffuseTex1)
    return DevResult::InvalidCall;
  vertexFormat_ = format;
  return DevResult::Ok;
}

DevResult SoftwareDevice::DrawPrimitiveUP(DevPrimitive type, uint32_t primitiveCount, const void* vertices,
                                          uint32_t stride) {
  uint32_t count = DevVertexCount(type, primitiveCount);
  bool textured = vertexFormat_ == DevVertexFormat::XyzDiffuseTex1;
  // A zero vertex count for a non-zero primitive count is refused, as are a null pointer and a
  // stride shorter than the vertex.
  if (!vertices || stride < DevVertexSize(vertexFormat_) || (count == 0 && primitiveCount != 0))
    return DevResult::InvalidCall;
  // A lost device, or no primitives, succeeds without drawing.
  if (lost_ || primitiveCount == 0) return DevResult::Ok;

  // States, resolved once for the whole draw.
  RasterState st;
  st.color = renderTarget_->Bits();
  st.pitch = renderTarget_->PitchPixels();
  // Primitives are limited to the viewport within the render target.
  st.clip =
      DevRect{int32_t(viewport_.x), int32_t(viewport_.y),
              int32_t(std::min<uint64_t>(uint64_t(viewport_.x) + viewport_.width, renderTarget_->Width())),
              int32_t(std::min<uint64_t>(uint64_t(viewport_.y) + viewport_.height, renderTarget_->Height()))};
  auto rs = [&](DevRenderState s) { return renderStates_[uint32_t(s)]; };
  // The depth surface is used only when it covers the whole target; otherwise st.depth stays null
  // and the depth test is off.
  if (depthStencil_ && depthStencil_->Width() >= renderTarget_->Width() &&
      depthStencil_->Height() >= renderTarget_->Height()) {
    st.depth = depthStencil_->DepthBits();
    st.depthPitch = depthStencil_->Width();
  }
  st.depthTest = rs(DevRenderState::ZEnable) != 0 && st.depth != nullptr;
  st.depthWrite = rs(DevRenderState::ZWriteEnable) != 0;
  // Out-of-range values are clamped into the comparisons 1..8, as cull modes are clamped into 1..3
  // below.
  st.depthFunc = static_cast<DevCmp>(std::clamp<uint32_t>(rs(DevRenderState::ZFunc), 1, 8));
  bool alphaTest = rs(DevRenderState::AlphaTestEnable) != 0;
  DevCmp alphaFunc = static_cast<DevCmp>(std::clamp<uint32_t>(rs(DevRenderState::AlphaFunc), 1, 8));
  // Only the low byte of the reference is used.
  float alphaRef = static_cast<float>(rs(DevRenderState::AlphaRef) & 0xFF);
  // Builds a pass table for each alpha 0..255; Greater with reference 128 passes 129..255 only.
  // st.alphaTest becomes true once any entry fails, so a disabled test or Always leaves it unset.
  for (int a = 0; a < 256; ++a) {
    float value = static_cast<float>(a);
    bool pass = true;
    switch (alphaFunc) {
      case DevCmp::Never:
        pass = false;
        break;
      case DevCmp::Less:
        pass = value < alphaRef;
        break;
      case DevCmp::Equal:
        pass = value == alphaRef;
        break;
      case DevCmp::LessEqual:
        pass = value <= alphaRef;
        break;
      case DevCmp::Greater:
        pass = value > alphaRef;
        break;
      case DevCmp::NotEqual:
        pass = value != alphaRef;
        break;
      case DevCmp::GreaterEqual:
        pass = value >= alphaRef;
        break;
      case DevCmp::Always:
        pass = true;
        break;
    }
    st.alphaPass[a] = !alphaTest || pass;
    st.alphaTest = st.alphaTest || !st.alphaPass[a];
  }
  st.blend = rs(DevRenderState::AlphaBlendEnable) != 0;
  st.srcColor = rs(DevRenderState::SrcBlend);
  st.dstColor = rs(DevRenderState::DestBlend);
  // Without separate alpha blending, alpha uses the colour factors.
  bool separate = rs(DevRenderState::SeparateAlphaBlendEnable) != 0;
  st.srcAlpha = separate ? rs(DevRenderState::SrcBlendAlpha) : st.srcColor;
  st.dstAlpha = separate ? rs(DevRenderState::DestBlendAlpha) : st.dstColor;
  st.cull = static_cast<DevCull>(std::clamp<uint32_t>(rs(DevRenderState::CullMode), 1, 3));
  // A texture is used only when the format carries coordinates, a texture is bound and it is in a
  // colour format.
  if (textured && texture_ && IsColorFormat(texture_->Format())) st.texture = texture_.get();
  auto sampler = [&](DevSamplerState s) { return samplerStates_[uint32_t(s)]; };
  st.magFilter = ToFilter(sampler(DevSamplerState::MagFilter));
  st.minFilter = ToFilter(sampler(DevSamplerState::MinFilter));
  st.mipFilter = ToFilter(sampler(DevSamplerState::MipFilter));
  st.addressU = ToAddress(sampler(DevSamplerState::AddressU));
  st.addressV = ToAddress(sampler(DevSamplerState::AddressV));
  auto ts = [&](DevStageState s) { return stageStates_[uint32_t(s)]; };
  st.stage =
      RasterStage{ts(DevStageState::ColorOp),   ts(DevStageState::ColorArg0), ts(DevStageState::ColorArg1),
                  ts(DevStageState::ColorArg2), ts(DevStageState::AlphaOp),   ts(DevStageState::AlphaArg0),
                  ts(DevStageState::AlphaArg1), ts(DevStageState::AlphaArg2)};
  st.combine = ResolveCombine(st.stage, st.texture != nullptr);
  // A disabled colour op on a generic stage draws with the diffuse colour.
  if (st.combine == RasterCombine::Generic && st.stage.colorOp == uint32_t(DevTexOp::Disable))
    st.combine = RasterCombine::Diffuse;

  st.spans = spans_;

  // Slot order World * View * Projection, so world is applied first.
  DevMatrix m = Multiply(Multiply(transforms_[0], transforms_[1]), transforms_[2]);
  // A last column of (0, 0, 0, 1) means w is always 1 (an identity or orthographic chain), so the
  // divide and perspective correction are skipped.
  st.perspective = !(m.m[0][3] == 0 && m.m[1][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1);
  // An empty clip area draws nothing, though it still succeeds.
  if (st.clip.left >= st.clip.right || st.clip.top >= st.clip.bottom) return DevResult::Ok;

  // Vertices to clip space.
  if (clipVertices_.size() < count) clipVertices_.resize(count);
  ClipVertex* clip = clipVertices_.data();  // every vertex below is written before it is read
  const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
  bool transparent = true;  // every vertex
  for (uint32_t i = 0; i < count; ++i) {
    DevVertexTex in{};
    // Copies only the current format's size into a zeroed vertex. This lets an untextured vertex
    // keep u = v = 0, lets stride exceed the size, and avoids unaligned reads.
    std::memcpy(&in, bytes + size_t(i) * stride, DevVertexSize(vertexFormat_));
    // Alpha is the colour's top byte.
    transparent = transparent && (in.color >> 24) == 0;
    ClipVertex& c = clip[i];
    double x = in.x, y = in.y, z = in.z;
    // Row vector times matrix, in doubles.
    c.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    c.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    c.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
    c.w = st.perspective ? x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3] : 1.0;
    // Channels stay in 0..255, as the clipper and rasterizer interpolate them.
    c.a = double(in.color >> 24);
    c.r = double((in.color >> 16) & 0xFF);
    c.g = double((in.color >> 8) & 0xFF);
    c.b = double(in.color & 0xFF);
    c.u = textured ? in.u : 0.0;
    c.v = textured ? in.v : 0.0;
  }
  // Primitives that cannot change a pixel (a fade at alpha 0, say) are not drawn; nor is a draw
  // of nothing else.
  const bool transparentInvisible = TransparentDrawIsInvisible(st);
  // Every vertex has alpha 0 and none can show, so all primitives are counted and nothing is
  // queued.
  if (transparent && transparentInvisible) {
    invisiblePrimitives_ += primitiveCount;
    return DevResult::Ok;
  }

  // The depth surface only under the test: nothing else reads or writes it (a still tile's draws
  // leave it as it is).
  const RasterState& queued = queue_.BeginDraw(st, renderTarget_, st.depthTest ? depthStencil_ : nullptr,
                                               st.texture ? texture_ : nullptr);
  // The job reads the state held by the queue for this draw.
  DrawJob job(queue_, queued, viewport_, transparentInvisible, invisiblePrimitives_);
  switch (type) {
    case DevPrimitive::PointList:
      for (uint32_t i = 0; i < count; ++i) job.Point(clip[i]);
      break;
    case DevPrimitive::LineList:
      // Vertices are used in pairs; an odd last vertex is ignored.
      for (uint32_t i = 0; i + 1 < count; i += 2) job.Line(clip[i], clip[i + 1]);
      break;
    case DevPrimitive::LineStrip:
      for (uint32_t i = 0; i + 1 < count; ++i) job.Line(clip[i], clip[i + 1]);
      break;
    case DevPrimitive::TriangleList:
      for (uint32_t i = 0; i + 2 < count; i += 3) job.Triangle(clip[i], clip[i + 1], clip[i + 2]);
      break;
    case DevPrimitive::TriangleStrip:
      // Odd triangles swap their first two corners so every triangle keeps the same winding; i = 1
      // gives (2, 1, 3).
      for (uint32_t i = 0; i + 2 < count; ++i) {
        if (i & 1)
          job.Triangle(clip[i + 1], clip[i], clip[i + 2]);
        else
          job.Triangle(clip[i], clip[i + 1], clip[i + 2]);
      }
      break;
    case DevPrimitive::TriangleFan:
      // Every triangle shares vertex 0.
      for (uint32_t i = 1; i + 1 < count; ++i) job.Triangle(clip[0], clip[i], clip[i + 1]);
      break;
  }
  // Closes the draw opened by BeginDraw once all its primitives are queued.
  queue_.EndDraw();
  return DevResult::Ok;
}

// ---------------------------------------------------------------------------------------------

DevResult SoftwareDeviceFactory::GetAdapterIdentifier(DevAdapterIdentifier& identifier) const {
  identifier.description = config_.description;
  return DevResult::Ok;
}

DevResult SoftwareDeviceFactory::GetDeviceCaps(DevCaps& caps) const {
  caps = SoftwareDeviceCaps(config_.maxTextureSize);
  return DevResult::Ok;
}

DevResult SoftwareDeviceFactory::GetAdapterDisplayMode(DevDisplayMode& mode) const {
  mode = config_.desktop;
  // The mode is filled in either way; an Unknown desktop format reports NotAvailable.
  return config_.desktop.format == DevFormat::Unknown ? DevResult::NotAvailable : DevResult::Ok;
}

uint32_t SoftwareDeviceFactory::GetAdapterModeCount(DevFormat format) const {
  // Counts only the configured modes of the given format.
  return static_cast<uint32_t>(std::count_if(config_.modes.begin(), config_.modes.end(),
                                             [&](const DevDisplayMode& m) { return m.format == format; }));
}

DevResult SoftwareDeviceFactory::EnumAdapterModes(DevFormat format, uint32_t index,
                                                  DevDisplayMode& mode) const {
  for (const DevDisplayMode& m : config_.modes) {
    if (m.format != format) continue;
    // Picks the index-th mode of that format in config order. With formats [X, A, X], index 1 for
    // X gives the third entry; any index past the count gives InvalidCall.
    if (index-- == 0) {
      mode = m;
      return DevResult::Ok;
    }
  }
  return DevResult::InvalidCall;
}

DevResult SoftwareDeviceFactory::CheckDeviceMultiSampleType(DevFormat format, bool windowed,
                                                            uint32_t multiSampleType) const {
  // Only the configured types are supported; format and windowed do not affect the answer.
  return config_.multiSampleTypes.count(multiSampleType) ? DevResult::Ok : DevResult::NotAvailable;
}

std::unique_ptr<Device> SoftwareDeviceFactory::CreateDevice(uint32_t behaviourFlags,
                                                            DevPresentParameters& params) {
  // Any refused behaviour flag prevents creation.
  if (behaviourFlags & config_.refusedBehaviourFlags) return nullptr;
  auto device = std::make_unique<SoftwareDevice>(config_, params);
  // The caller gets the device's adjusted parameters, such as a zero size raised to 1.
  params = device->Parameters();
  return device;
}

}  // namespace platform
