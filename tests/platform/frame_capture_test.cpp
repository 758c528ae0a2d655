/*
 * Exercises FrameCapture, which turns presented frames into PNG files when TESSARY_CAPTURE is set,
 * and RecordingDevice, which logs device calls and keeps the vertices of each draw. The first test
 * routes a recording device's presenter into capture.Write, so every Present writes one file. The
 * second file is then compared byte for byte with EncodePng's output for the expected picture.
 */
#include "platform/frame_capture.h"

#include <gtest/gtest.h>

#include "platform/png_writer.h"
#include "platform/recording_device.h"
#include "tests/common/temp_dir.h"

namespace {

using namespace platform;

TEST(PlatFrameCapture, PresentedFramesLandAsNumberedOpaquePngs) {
  testing_support::TempDir dir;
  // The variable names a folder inside the temporary directory, and the frames are written into it
  // as frame_ followed by a six-digit number.
  testing_support::ScopedEnv env("TESSARY_CAPTURE", (dir.path() + "shots").c_str());
  FrameCapture capture;
  ASSERT_TRUE(capture.Enabled());
  SoftwareDeviceConfig config;
  config.presenter = [&](const SharedFrame& frame) {
    // The last argument is the row stride counted in pixels, which equals the width here.
    capture.Write(frame.Data(), frame.width, frame.height, frame.width);
  };
  RecordingDeviceFactory factory(config);
  DevPresentParameters params;
  params.backBufferWidth = 2;
  params.backBufferHeight = 1;
  auto device = factory.CreateDevice(kDevCreateHardwareVertexProcessing, params);
  // The clear colour has alpha 0, but the expected PNG has alpha FF in each pixel, so capture must
  // write opaque pixels whatever the back buffer's alpha holds.
  device->Clear(0, nullptr, kDevClearTarget, 0x00112233u, 1, 0);
  device->Present(nullptr);
  device->Present(nullptr);
  EXPECT_EQ(capture.FramesWritten(), 2u);
  // factory.last is the device the factory created most recently, and its log must show both
  // presents.
  EXPECT_EQ(factory.last->CountCalls("Present"), 2u);
  std::string png = dir.read("shots/frame_000002.png");
  // The program's picture form, at zlib's fastest level (a capture is written every frame).
  PngImage opaque{2, 1, 8, kPngRgba, {0x11, 0x22, 0x33, 0xFF, 0x11, 0x22, 0x33, 0xFF}};
  PngOptions options = RgbaPictureOptions();
  options.compressionLevel = 1;
  EXPECT_EQ(png, EncodePng(opaque, options));
}

TEST(PlatFrameCapture, OffWithoutTheVariable) {
  testing_support::ScopedEnv env("TESSARY_CAPTURE", nullptr);
  FrameCapture capture;
  EXPECT_FALSE(capture.Enabled());
  uint32_t pixel = 0;
  EXPECT_FALSE(capture.Write(&pixel, 1, 1, 1));
}

TEST(PlatRecordingDevice, LogsStatesAndKeepsDrawnVertices) {
  RecordingDevice device(SoftwareDeviceConfig{}, DevPresentParameters{});
  device.SetRenderState(DevRenderState::AlphaBlendEnable, 1);
  device.SetVertexFormat(DevVertexFormat::XyzDiffuseTex1);
  // The fields are x, y, z, colour, u and v, so vertex 0 has v = 0.25 and vertex 2 has colour 3.
  DevVertexTex v[3] = {{0, 0, 0, 1, 0.5f, 0.25f}, {1, 0, 0, 2, 0, 0}, {0, 1, 0, 3, 0, 0}};
  device.DrawPrimitiveUP(DevPrimitive::TriangleList, 1, v, sizeof(DevVertexTex));
  ASSERT_EQ(device.draws.size(), 1u);
  EXPECT_EQ(device.draws[0].VertexCount(), 3u);
  EXPECT_EQ(device.draws[0].Vertex(0).v, 0.25f);
  EXPECT_EQ(device.draws[0].Vertex(2).color, 3u);
  // The log records a render state as its enum's numeric value followed by the value set.
  EXPECT_EQ(device.calls[0], "SetRenderState 27 1");
  EXPECT_EQ(device.GetRenderState(DevRenderState::AlphaBlendEnable), 1u);
}

}  // namespace
