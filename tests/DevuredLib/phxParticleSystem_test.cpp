#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_textures.h"
#include "tests/engine/device_fixture.h"
#include "tests/engine/log_capture.h"

using namespace phxParticle;
using namespace phxMath;

namespace {

// A manager with one effect (defaults unless changed) and seeded random numbers.
struct Fixture {
  explicit Fixture(int32_t Quota = 4) : manager(nullptr, Quota) {
    TPHXParticleRandom::Initialize(1234);
    effect = manager.GetEffects()->Add("Spark");
  }
  TPHXParticleSystem* Start() {
    TPHXParticleSystem* system = nullptr;
    EXPECT_TRUE(manager.AddSystem("spark", system));
    return system;
  }
  TPHXParticleManager manager;
  TPHXParticleEffect* effect;
};

float Length(const TVector3f& V) { return std::sqrt(V.X * V.X + V.Y * V.Y + V.Z * V.Z); }

}  // namespace

TEST(PhxParticleSystem_Emission, DefaultEffectEmitsOneParticleEveryQuarterSecond) {
  Fixture f;
  TPHXParticleSystem* system = f.Start();
  system->SetPosition({100, 50, 0});
  system->Update(0.1f);
  ASSERT_EQ(system->GetParticles().GetCount(), 1);
  const TPHXParticle& p = system->GetParticles()[0];
  // Emitted and aged by the same update.
  EXPECT_FLOAT_EQ(p.Time, 0.1f);
  EXPECT_FLOAT_EQ(p.Size, 16);
  EXPECT_FLOAT_EQ(p.Life, 1);
  EXPECT_NEAR(Length(p.Velocity), 20, 1e-3f);
  EXPECT_NEAR(p.Velocity.Z, 0, 1e-6f);
  EXPECT_NEAR(Length(VectorSub(p.Position, {100, 50, 0})), 2, 1e-3f);
  // Sample round(32 x 0.1) = 3 of the falling alpha graph.
  EXPECT_NEAR(p.Color.Alpha, 1 - 3 / 32.0f, 1e-5f);

  system->Update(0.1f);  // accumulated 0.2 - 0.25 < 0
  EXPECT_EQ(system->GetParticles().GetCount(), 1);
  system->Update(0.1f);  // 0.05 > 0: the next burst
  EXPECT_EQ(system->GetParticles().GetCount(), 2);
}

TEST(PhxParticleSystem_Emission, BurstLimitAndLongFrames) {
  Fixture f;
  f.effect->SetEmissionRepeats(3);
  TPHXParticleSystem* system = f.Start();
  for (int i = 0; i < 3; ++i) system->Update(0.25f);
  EXPECT_EQ(system->GetParticles().GetCount(), 3);
  EXPECT_TRUE(system->GetActive());
  system->Update(0.25f);  // the counter ran out: no more bursts
  EXPECT_FALSE(system->GetActive());
  EXPECT_EQ(system->GetParticles().GetCount(), 3);
  // The particles (life 1) die one by one; the system returns to the pool in the update that
  // ends the last one.
  f.manager.Update(0.25f);
  f.manager.Update(0.25f);
  EXPECT_EQ(f.manager.GetSystemsAliveCount(), 1);
  EXPECT_TRUE(system->GetAlive());
  f.manager.Update(0.25f);
  EXPECT_EQ(f.manager.GetSystemsAliveCount(), 0);
  EXPECT_EQ(system->GetParticles().GetCount(), 0);

  // One frame covering several delays emits all of those bursts, even past the limit.
  Fixture g;
  g.effect->SetEmissionRepeats(2);
  TPHXParticleSystem* burst = g.Start();
  burst->Update(1.0f);
  EXPECT_EQ(burst->GetParticles().GetCount(), 4);
}

TEST(PhxParticleSystem_Emission, DelayZeroEmitsOneBurstPerUpdate) {
  Fixture f;
  f.effect->SetEmissionDelay(0);
  f.effect->SetEmissionCount(2);
  TPHXParticleSystem* system = f.Start();
  for (int i = 1; i <= 3; ++i) {
    system->Update(0.25f);
    EXPECT_EQ(system->GetParticles().GetCount(), 2 * i);
  }
}

TEST(PhxParticleSystem_Emission, EmissionThatCannotProgressStillEnds) {
  struct Case {
    const char* what;
    float delay;
    int32_t count;
    int32_t expected;
  };
  const Case cases[] = {
      {"negative delay, nothing to emit", -1, 0, 0},
      {"tiny delay, nothing to emit", 1e-30f, 0, 0},
      {"negative count", 0.25f, -5, 0},
      {"negative delay fills the quota", -1, 3, 100},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.effect->SetEmissionDelay(c.delay);
    f.effect->SetEmissionCount(c.count);
    TPHXParticleSystem* system = f.Start();
    system->Update(0.1f);
    EXPECT_EQ(system->GetParticles().GetCount(), c.expected) << c.what;
  }
}

TEST(PhxParticleSystem_Update, LifeGraphsAndLinking) {
  Fixture f;
  f.effect->SetLife(ParticleParameter1f(2, 2));
  f.effect->SetEmissionRepeats(1);
  TPHXParticleSystem* system = f.Start();
  for (int i = 0; i < 4; ++i) system->Update(0.25f);
  ASSERT_EQ(system->GetParticles().GetCount(), 1);
  // At time 1 of 2 the particle reads sample 16 of the alpha graph.
  EXPECT_NEAR(system->GetParticles()[0].Color.Alpha, 1 - 16 / 32.0f, 1e-5f);
  system->Update(1.0f);
  EXPECT_EQ(system->GetParticles().GetCount(), 1);  // time 2 is not above the life
  system->Update(0.01f);
  EXPECT_EQ(system->GetParticles().GetCount(), 0);

  Fixture linked;
  linked.effect->SetLinkToSystem(true);
  TPHXParticleSystem* anchor = linked.Start();
  anchor->SetPosition({7, 8, 0});
  for (int i = 0; i < 5; ++i) anchor->Update(0.1f);
  const TPHXParticle& p = anchor->GetParticles()[0];
  EXPECT_FLOAT_EQ(p.Position.X, 7);
  EXPECT_FLOAT_EQ(p.Position.Y, 8);
}

TEST(PhxParticleSystem_Update, ParticleWithoutLifeNeverDividesByZero) {
  Fixture f;
  f.effect->SetLife(ParticleParameter1f(0, 0));
  TPHXParticleSystem* system = f.Start();
  system->Update(0);
  system->Update(0.5f);
  ASSERT_GE(system->GetParticles().GetCount(), 1);
  const TPHXParticle& p = system->GetParticles()[0];
  EXPECT_TRUE(std::isfinite(p.Color.Alpha));
  EXPECT_TRUE(std::isfinite(p.Position.X));
  EXPECT_TRUE(std::isfinite(p.Size));
}

// Expired particles leave in one pass; the survivors keep their drawing order and are updated.
// Each survivor moves at most once, however many expired before it: closing up the whole list
// after each expired particle made a frame's work grow with the square of the quota.
TEST(PhxParticleSystem_Update, ExpiredParticlesLeaveTheSurvivorsInOrder) {
  struct Case {
    const char* what;
    std::vector<bool> expires;
  };
  std::vector<bool> alternating(1000);
  for (size_t i = 0; i < alternating.size(); i += 2) alternating[i] = true;
  const Case cases[] = {
      {"none", {false, false, false}},
      {"all", {true, true, true, true}},
      {"first and last", {true, false, false, true}},
      {"a run inside", {false, true, true, true, false, false}},
      {"every other of a thousand", alternating},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.effect->SetQuota(static_cast<int32_t>(c.expires.size()));
    TPHXParticleSystem* system = f.Start();
    system->setActive(false);
    TPHXParticleList& particles = system->GetParticles();
    const int32_t first = particles.Alloc(static_cast<int32_t>(c.expires.size()));
    std::vector<float> survivors;  // the lives of the survivors, which nothing changes
    for (size_t i = 0; i < c.expires.size(); ++i) {
      TPHXParticle& p = particles[first + static_cast<int32_t>(i)];
      p = TPHXParticle{};
      p.Life = c.expires[i] ? 0.05f : 10.0f + static_cast<float>(i);
      p.InitialSize = 1;
      if (!c.expires[i]) survivors.push_back(p.Life);
    }
    const int64_t moves = particles.GetMoves();
    system->Update(0.1f);
    ASSERT_EQ(particles.GetCount(), static_cast<int32_t>(survivors.size())) << c.what;
    EXPECT_LE(particles.GetMoves() - moves, static_cast<int64_t>(survivors.size())) << c.what;
    for (size_t i = 0; i < survivors.size(); ++i) {
      EXPECT_EQ(particles[static_cast<int32_t>(i)].Life, survivors[i]) << c.what << " " << i;
      EXPECT_FLOAT_EQ(particles[static_cast<int32_t>(i)].Time, 0.1f) << c.what << " " << i;
    }
  }
}

TEST(PhxParticleSystem_Update, PointsInOrderAndBounds) {
  Fixture f;
  f.effect->SetEmissionPointsInOrder(true);
  f.effect->SetEmissionCount(4);
  f.effect->SetVelocity(ParticleParameter1f(0, 0));
  f.effect->GetEmissionPoints().Add(10, 0, 0);
  f.effect->GetEmissionPoints().Add(20, 0, 0);
  f.effect->GetEmissionPoints().Add(30, 0, 0);
  TPHXParticleSystem* system = f.Start();
  system->Update(0.1f);
  const float expected[] = {10, 20, 30, 10};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(system->GetParticles()[i].Position.X, expected[i]);
  EXPECT_FLOAT_EQ(system->GetBounds().MinX, 0);
  EXPECT_FLOAT_EQ(system->GetBounds().MaxX, 38);
  EXPECT_FLOAT_EQ(system->GetBounds().MaxY, 8);
}

TEST(PhxParticleManager_Pool, SystemsAreTakenFromAndReturnedToTheFixedPool) {
  Fixture f(2);
  TPHXParticleSystem* lastPooled = f.manager.GetSystemDead(1);
  TPHXParticleSystem* a = f.Start();
  EXPECT_EQ(a, lastPooled);
  f.Start();
  TPHXParticleSystem* third = reinterpret_cast<TPHXParticleSystem*>(&f);
  EXPECT_FALSE(f.manager.AddSystem("spark", third));
  EXPECT_EQ(third, nullptr);

  f.manager.Update(0.1f);
  f.manager.KillAlive();
  f.manager.Update(0.1f);
  EXPECT_EQ(f.manager.GetSystemsAliveCount(), 0);
  EXPECT_EQ(f.manager.GetSystemsDeadCount(), 2);
  EXPECT_EQ(f.manager.GetSystemDead(0)->GetParticles().GetCount(), 0);
  EXPECT_NE(f.Start(), nullptr);

  f.manager.SetQuota(5);
  EXPECT_EQ(f.manager.GetSystemsDeadCount(), 5);
  TPHXParticleSystem* extended = nullptr;
  EXPECT_TRUE(f.manager.AddSystemEX("Spark", extended));
  EXPECT_NE(dynamic_cast<TPHXParticleSystemEX*>(extended), nullptr);
  EXPECT_EQ(f.manager.GetSystemsDeadCount() + f.manager.GetSystemsAliveCount(), 5);
}

TEST(PhxParticleManager_Pool, ShapesWithoutARendererCannotStart) {
  Fixture f;
  f.effect->SetShape(psPoint);
  TPHXParticleSystem* system = reinterpret_cast<TPHXParticleSystem*>(&f);
  EXPECT_FALSE(f.manager.AddSystem("spark", system));
  EXPECT_EQ(system, nullptr);
  EXPECT_FALSE(f.manager.AddSystem("unknown", system));
  EXPECT_THROW(f.manager.AddSystem(f.effect, system), platform::Exception);
  EXPECT_EQ(f.manager.GetSystemsDeadCount(), 4);
}

TEST(PhxParticleManager_Pool, SystemEventsFire) {
  Fixture f;
  int created = 0;
  int destroyed = 0;
  f.effect->SetOnSystemCreated([&](TPHXParticleSystem&) { ++created; });
  f.effect->SetOnSystemDestroyed([&](TPHXParticleSystem&) { ++destroyed; });
  f.effect->SetEmissionRepeats(1);
  f.Start();
  for (int i = 0; i < 10; ++i) f.manager.Update(0.25f);
  EXPECT_EQ(created, 1);
  EXPECT_GE(destroyed, 1);
  EXPECT_EQ(f.manager.GetSystemsAliveCount(), 0);
}

TEST(PhxParticleManager_Effects, ManagersShareOneListThroughTheStopOrder) {
  auto owner = std::make_unique<TPHXParticleManager>(nullptr, 3);
  owner->GetEffects()->Add("Spark");
  auto borrower = std::make_unique<TPHXParticleManager>(nullptr, 3);
  borrower->SetEffects(owner->GetEffects());
  borrower->SetEffects(owner->GetEffects());  // the same list again changes nothing
  TPHXParticleSystem* system = nullptr;
  EXPECT_TRUE(borrower->AddSystem("spark", system));
  borrower->Update(0.1f);

  // Free the owner's effects, detach the borrowed list, then free the manager.
  owner->Clear();
  owner.reset();
  borrower->DetachEffects();
  borrower->DetachEffects();
  EXPECT_EQ(borrower->GetEffects()->GetCount(), 0);
  borrower.reset();
}

namespace {

// An image holding a texture it does not own, so no device is needed.
class FakeTexturedImage : public phxImage::TPHXImage {
 public:
  FakeTexturedImage(const std::string& Name, zglPTexture Texture) {
    SetName(Name);
    FTexture = Texture;
    FExternalTexture = true;
  }
  ~FakeTexturedImage() override { FTexture = nullptr; }
};

zglPTexture FakeTexture(int& Storage) { return reinterpret_cast<zglPTexture>(&Storage); }

}  // namespace

// A manager without a texture list (the game's own) looks nothing up: whoever starts a system
// gives it its texture, so a name not found there is no fault and leaves no log line.
TEST(PhxParticleSystem_Texture, WithoutATextureListNothingIsLookedUpNorLogged) {
  testing_support::LogCapture log;
  Fixture f;
  f.effect->SetTextureName("particles");
  TPHXParticleSystem* system = f.Start();
  EXPECT_EQ(system->GetTexture(), nullptr);
  EXPECT_FALSE(f.effect->GetMissingTextureLogged());
  EXPECT_FALSE(log.Has("Particle texture not found"));
  EXPECT_EQ(f.effect->GetTextureName(), "particles") << "the name stays for whoever starts it";
}

TEST(PhxParticleSystem_Texture, FoundByNameOrWithoutExtensionElseNone) {
  int glowStorage = 0;
  phxImage::TPHXImageList images;
  images.Add(std::make_unique<FakeTexturedImage>("glow", FakeTexture(glowStorage)));

  Fixture f;
  f.manager.SetTextures(&images);
  f.effect->SetTextureName("glow.png");
  TPHXParticleEffect* missing = f.manager.GetEffects()->Add("Smoke");
  missing->SetTextureName("smoke");

  TPHXParticleSystem* system = f.Start();
  EXPECT_EQ(system->GetTexture(), FakeTexture(glowStorage));
  // The effect keeps the texture; later systems take it directly.
  EXPECT_EQ(f.effect->GetTexture(), FakeTexture(glowStorage));
  EXPECT_EQ(f.effect->GetTextureName(), "");

  // The same pooled system next runs an effect whose texture is nowhere: it draws without one,
  // never with the texture the previous effect left behind, and the name is kept for later.
  f.manager.KillAlive();
  f.manager.Update(0);
  TPHXParticleSystem* smoke = nullptr;
  ASSERT_TRUE(f.manager.AddSystem("smoke", smoke));
  EXPECT_EQ(smoke, system);
  EXPECT_EQ(smoke->GetTexture(), nullptr);
  EXPECT_EQ(missing->GetTextureName(), "smoke");
  EXPECT_TRUE(missing->GetMissingTextureLogged());

  int smokeStorage = 0;
  images.Add(std::make_unique<FakeTexturedImage>("smoke", FakeTexture(smokeStorage)));
  TPHXParticleSystem* later = nullptr;
  ASSERT_TRUE(f.manager.AddSystem("smoke", later));
  EXPECT_EQ(later->GetTexture(), FakeTexture(smokeStorage));
  later->SetTexture(nullptr);  // a caller may still choose the texture after the start
  EXPECT_EQ(later->GetTexture(), nullptr);
}

namespace {

// A device with a black screen and a white 4 x 4 texture of one frame for the particles.
class ParticleScreen : public device_testing::DeviceFixture {
 public:
  ParticleScreen() : DeviceFixture(128, 128) {
    zgl::scr_Clear();
    white = zgl::tex_CreateZero(4, 4, 0xFFFFFFFF, zgl::TEX_FILTER_NEAREST);
    zgl::tex_SetFrameSize(white, 4, 4);
  }
  ~ParticleScreen() {
    zgl::tex_Del(white);
    zgl::fx2d_SetScale(0, 0);  // the engine's start value
  }
  // Pixels whose red is within the tolerance of the value and whose green and blue are 0.
  int RedPixels(int red, int tolerance) {
    int n = 0;
    for (uint32_t y = 0; y < 128; ++y)
      for (uint32_t x = 0; x < 128; ++x) n += IsRed(Pixel(x, y), red, tolerance);
    return n;
  }
  static bool IsRed(uint32_t pixel, int red, int tolerance) {
    return (pixel & 0xFFFF) == 0 && std::abs(int((pixel >> 16) & 0xFF) - red) <= tolerance;
  }
  zglPTexture white = nullptr;
};

}  // namespace

// A seeded effect after a fixed time: two red particles of 16 pixels, emitted 0.2 s apart at two
// places, each drawn as a square at its own place, faded by its age over the black screen.
TEST(PhxParticleManager_Render, SeededEffectAfterAFixedTimeByPixels) {
  ParticleScreen screen;
  ASSERT_TRUE(screen.created);
  Fixture f;
  f.effect->SetColor({{1, 0, 0, 1}, {1, 0, 0, 1}});
  TPHXParticleSystem* system = f.Start();
  system->SetTexture(screen.white);
  system->SetPosition({32, 32, 0});
  f.manager.Update(0.1f);  // the first particle
  system->SetPosition({96, 96, 0});
  f.manager.Update(0.1f);
  f.manager.Update(0.1f);  // the second one
  ASSERT_EQ(system->GetParticles().GetCount(), 2);
  // Nothing set the engine's sprite scale: it still has its start value.
  EXPECT_EQ(f.manager.Render(), 2);
  zgl::batch2d_Flush();

  struct Expected {
    TVector3f emittedAt;
    float age;
  };
  const Expected expected[2] = {{{32, 32, 0}, 0.3f}, {{96, 96, 0}, 0.1f}};
  for (int i = 0; i < 2; ++i) {
    const TPHXParticle& p = system->GetParticles()[i];
    // 20 pixels a second from where it was emitted; alpha from the falling graph's sample.
    EXPECT_NEAR(Length(VectorSub(p.Position, expected[i].emittedAt)), 20 * expected[i].age, 1e-3f);
    const float alpha = 1 - std::round(32 * expected[i].age) / 32;
    const int red = static_cast<int>(std::lround(255 * alpha));
    const uint32_t cx = static_cast<uint32_t>(p.Position.X), cy = static_cast<uint32_t>(p.Position.Y);
    EXPECT_TRUE(ParticleScreen::IsRed(screen.Pixel(cx, cy), red, 3))
        << i << std::hex << " " << screen.Pixel(cx, cy);
    EXPECT_TRUE(ParticleScreen::IsRed(screen.Pixel(cx - 6, cy + 6), red, 3)) << i;
    EXPECT_EQ(screen.Pixel(cx + 10, cy), 0u) << i;
    EXPECT_EQ(screen.Pixel(cx, cy - 10), 0u) << i;
    // One square of 16 x 16 pixels, give or take its edges.
    EXPECT_NEAR(screen.RedPixels(red, 3), 256, 40) << i;
  }
  EXPECT_EQ(zgl::fx2dSX, 1.0f);
  EXPECT_EQ(zgl::fx2dSY, 1.0f);
}

// Blending follows each effect: two half transparent red particles on one spot add up to full
// red with an additive effect, and only reach three quarters with an alpha-blended one.
TEST(PhxParticleManager_Render, AdditiveEffectsAddUpOthersCover) {
  const struct {
    TPHXParticleBlending blending;
    int red;
  } cases[] = {{bmAdd, 254}, {bmAlpha, 191}};
  for (const auto& c : cases) {
    ParticleScreen screen;
    Fixture f;
    f.effect->SetBlending(c.blending);
    f.effect->SetLinkToSystem(true);
    f.effect->SetEmissionRepeats(1);
    f.effect->SetColor({{1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}});
    f.effect->GetGraphs().GetAlpha().GetKeys().Clear();
    f.effect->GetGraphs().GetAlpha().GetKeys().Add(0, 1.0f);
    f.effect->Initialize();
    for (int i = 0; i < 2; ++i) {
      TPHXParticleSystem* system = f.Start();
      system->SetTexture(screen.white);
      system->SetPosition({64, 64, 0});
    }
    f.manager.Update(0.01f);
    EXPECT_EQ(f.manager.Render(), 2);
    zgl::batch2d_Flush();
    EXPECT_TRUE(ParticleScreen::IsRed(screen.Pixel(64, 64), c.red, 2))
        << int(c.blending) << std::hex << " " << screen.Pixel(64, 64);
  }
}
