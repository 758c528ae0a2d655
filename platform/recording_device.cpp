/*
 * Sits between a caller and the software device, logging each call it overrides before passing it
 * on unchanged and returning the software device's result. A log line is the call's name followed
 * by its numeric arguments, each after one space. Draw calls also keep a copy of their vertex
 * bytes in draws. The copy is tagged with the format last passed to SetVertexFormat, so that call
 * must come before a draw for the record to read back in the right layout. The factory makes these
 * devices and remembers the newest one.
 */
#include "platform/recording_device.h"

#include <cstring>

namespace platform {

// Zero-initialised, so fields past DevVertexSize(format) stay 0. The bytes come from slot i at i *
// stride; i must be below VertexCount() and stride at least the vertex size, since nothing here
// checks either. The size_t cast keeps i * stride from wrapping in 32 bits.
DevVertexTex DevDrawRecord::Vertex(uint32_t i) const {
  DevVertexTex v{};
  std::memcpy(&v, vertices.data() + size_t(i) * stride, DevVertexSize(format));
  return v;
}

// For example, Log("Clear", {1, 255}) gives "Clear 1 255", and a call with no arguments logs just
// its name.
void RecordingDevice::Log(const std::string& name, std::initializer_list<int64_t> args) {
  std::string line = name;
  for (int64_t a : args) {
    line += ' ';
    line += std::to_string(a);
  }
  calls.push_back(line);
}

size_t RecordingDevice::CountCalls(const std::string& prefix) const {
  size_t n = 0;
  // compare is 0 only when the line begins with prefix; a line shorter than the prefix fails. An
  // empty prefix counts every line, and "SetTexture" also counts "SetTextureStageState" lines.
  for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
  return n;
}

DevResult RecordingDevice::TestCooperativeLevel() {
  Log("TestCooperativeLevel");
  return SoftwareDevice::TestCooperativeLevel();
}

DevResult RecordingDevice::Reset(DevPresentParameters& params) {
  // Logged before forwarding, so the sizes are the ones the caller passed in.
  Log("Reset", {params.backBufferWidth, params.backBufferHeight, params.multiSampleType});
  return SoftwareDevice::Reset(params);
}

DevResult RecordingDevice::BeginScene() {
  Log("BeginScene");
  return SoftwareDevice::BeginScene();
}

DevResult RecordingDevice::EndScene() {
  Log("EndScene");
  return SoftwareDevice::EndScene();
}

DevResult RecordingDevice::Present(const DevRect* source) {
  Log("Present");
  return SoftwareDevice::Present(source);
}

DevResult RecordingDevice::Clear(uint32_t rectCount, const DevRect* rects, uint32_t flags, uint32_t color,
                                 float z, uint32_t stencil) {
  Log("Clear", {flags, color});
  return SoftwareDevice::Clear(rectCount, rects, flags, color, z, stencil);
}

DevResult RecordingDevice::SetViewport(const DevViewport& viewport) {
  Log("SetViewport", {viewport.x, viewport.y, viewport.width, viewport.height});
  return SoftwareDevice::SetViewport(viewport);
}

DevResult RecordingDevice::SetTransform(DevTransform kind, const DevMatrix& matrix) {
  Log("SetTransform", {static_cast<int64_t>(kind)});
  return SoftwareDevice::SetTransform(kind, matrix);
}

DevResult RecordingDevice::SetRenderState(DevRenderState state, uint32_t value) {
  Log("SetRenderState", {static_cast<int64_t>(state), value});
  return SoftwareDevice::SetRenderState(state, value);
}

DevResult RecordingDevice::SetTextureStageState(uint32_t stage, DevStageState state, uint32_t value) {
  Log("SetTextureStageState", {stage, static_cast<int64_t>(state), value});
  return SoftwareDevice::SetTextureStageState(stage, state, value);
}

DevResult RecordingDevice::SetSamplerState(uint32_t sampler, DevSamplerState state, uint32_t value) {
  Log("SetSamplerState", {sampler, static_cast<int64_t>(state), value});
  return SoftwareDevice::SetSamplerState(sampler, state, value);
}

DevTexturePtr RecordingDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                             DevFormat format, DevPool pool) {
  Log("CreateTexture",
      {width, height, levels, usage, static_cast<int64_t>(format), static_cast<int64_t>(pool)});
  return SoftwareDevice::CreateTexture(width, height, levels, usage, format, pool);
}

DevResult RecordingDevice::SetTexture(uint32_t stage, const DevTexturePtr& texture) {
  // Only whether a texture was given is logged (1 or 0), not which texture it was.
  Log("SetTexture", {stage, texture ? 1 : 0});
  return SoftwareDevice::SetTexture(stage, texture);
}

DevResult RecordingDevice::SetRenderTarget(uint32_t index, const DevSurfacePtr& surface) {
  Log("SetRenderTarget",
      {index, surface ? int64_t(surface->Width()) : 0, surface ? int64_t(surface->Height()) : 0});
  return SoftwareDevice::SetRenderTarget(index, surface);
}

DevResult RecordingDevice::SetDepthStencilSurface(const DevSurfacePtr& surface) {
  Log("SetDepthStencilSurface", {surface ? 1 : 0});
  return SoftwareDevice::SetDepthStencilSurface(surface);
}

DevResult RecordingDevice::GetRenderTargetData(const DevSurfacePtr& renderTarget,
                                               const DevSurfacePtr& destination) {
  Log("GetRenderTargetData");
  return SoftwareDevice::GetRenderTargetData(renderTarget, destination);
}

DevResult RecordingDevice::UpdateSurface(const DevSurfacePtr& source, const DevRect* sourceRect,
                                         const DevSurfacePtr& destination, const DevRect* destPoint) {
  Log("UpdateSurface");
  return SoftwareDevice::UpdateSurface(source, sourceRect, destination, destPoint);
}

DevResult RecordingDevice::SetVertexFormat(DevVertexFormat format) {
  Log("SetVertexFormat", {static_cast<int64_t>(format)});
  // Stored whatever the software device answers, so later draw records carry this format even if
  // the call fails.
  format_ = format;
  return SoftwareDevice::SetVertexFormat(format);
}

DevResult RecordingDevice::DrawPrimitiveUP(DevPrimitive type, uint32_t primitiveCount, const void* vertices,
                                           uint32_t stride) {
  Log("DrawPrimitiveUP", {static_cast<int64_t>(type), primitiveCount, stride});
  // The record is kept before the draw is forwarded, and whatever its result. A null buffer or a
  // stride of 0 leaves vertices empty, so VertexCount() is then 0. Otherwise the caller's buffer
  // must hold DevVertexCount(type, primitiveCount) * stride bytes.
  DevDrawRecord record{type, primitiveCount, format_, stride, {}};
  uint32_t count = DevVertexCount(type, primitiveCount);
  if (vertices && stride) {
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    record.vertices.assign(bytes, bytes + size_t(count) * stride);
  }
  draws.push_back(std::move(record));
  return SoftwareDevice::DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

std::unique_ptr<Device> RecordingDeviceFactory::CreateDevice(uint32_t behaviourFlags,
                                                             DevPresentParameters& params) {
  // Refused flags return nullptr before any device is built, and last keeps its old value.
  if (behaviourFlags & Config().refusedBehaviourFlags) return nullptr;
  auto device = std::make_unique<RecordingDevice>(Config(), params);
  // Hands the caller the parameters the new device actually holds.
  params = device->Parameters();
  // A non-owning pointer, valid only while the caller keeps the returned device.
  last = device.get();
  return device;
}

}  // namespace platform
