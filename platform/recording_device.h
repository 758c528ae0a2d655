#pragma once
// The recording device: a software device that also logs every call, so tests can check which
// states a layer above sets, in which order, and what it draws.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/software_device.h"

namespace platform {

struct DevDrawRecord {
  DevPrimitive type;
  uint32_t primitiveCount;
  DevVertexFormat format;
  uint32_t stride;
  std::vector<uint8_t> vertices;  // primitive's vertices as passed

  uint32_t VertexCount() const { return stride ? static_cast<uint32_t>(vertices.size() / stride) : 0; }
  // Vertex i in the record's layout (the texture coordinates are 0 for XyzDiffuse).
  DevVertexTex Vertex(uint32_t i) const;
};

class RecordingDevice : public SoftwareDevice {
 public:
  using SoftwareDevice::SoftwareDevice;

  // One line per call: the call's name and its arguments as numbers, e.g. "SetRenderState 27 1".
  std::vector<std::string> calls;
  std::vector<DevDrawRecord> draws;

  // How many logged calls start with the text.
  size_t CountCalls(const std::string& prefix) const;
  void ClearLog() {
    calls.clear();
    draws.clear();
  }

  DevResult TestCooperativeLevel() override;
  DevResult Reset(DevPresentParameters& params) override;
  DevResult BeginScene() override;
  DevResult EndScene() override;
  DevResult Present(const DevRect* source) override;
  DevResult Clear(uint32_t rectCount, const DevRect* rects, uint32_t flags, uint32_t color, float z,
                  uint32_t stencil) override;
  DevResult SetViewport(const DevViewport& viewport) override;
  DevResult SetTransform(DevTransform kind, const DevMatrix& matrix) override;
  DevResult SetRenderState(DevRenderState state, uint32_t value) override;
  DevResult SetTextureStageState(uint32_t stage, DevStageState state, uint32_t value) override;
  DevResult SetSamplerState(uint32_t sampler, DevSamplerState state, uint32_t value) override;
  DevTexturePtr CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                              DevFormat format, DevPool pool) override;
  DevResult SetTexture(uint32_t stage, const DevTexturePtr& texture) override;
  DevResult SetRenderTarget(uint32_t index, const DevSurfacePtr& surface) override;
  DevResult SetDepthStencilSurface(const DevSurfacePtr& surface) override;
  DevResult GetRenderTargetData(const DevSurfacePtr& renderTarget, const DevSurfacePtr& destination) override;
  DevResult UpdateSurface(const DevSurfacePtr& source, const DevRect* sourceRect,
                          const DevSurfacePtr& destination, const DevRect* destPoint) override;
  DevResult SetVertexFormat(DevVertexFormat format) override;
  DevResult DrawPrimitiveUP(DevPrimitive type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;

 private:
  void Log(const std::string& name, std::initializer_list<int64_t> args = {});
  DevVertexFormat format_ = DevVertexFormat::XyzDiffuse;
};

// A factory whose devices record (the adapter is the software one's).
class RecordingDeviceFactory : public SoftwareDeviceFactory {
 public:
  using SoftwareDeviceFactory::SoftwareDeviceFactory;
  std::unique_ptr<Device> CreateDevice(uint32_t behaviourFlags, DevPresentParameters& params) override;
  // The last device created (owned by whoever took it).
  RecordingDevice* last = nullptr;
};

}  // namespace platform
