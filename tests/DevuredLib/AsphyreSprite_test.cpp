/*
 * Exercises the sprite engine's draw order by Z, its four draw passes, two-step removal through
 * Dead, hooks that free or reorder siblings in the middle of a pass, collision, groups, Assign,
 * image and pattern choice, and the shine sweep. TLogSprite writes "name:pass" into one shared
 * vector from every hook, and Only cuts that log down to one pass so a test can compare the order
 * of visits. TRecycledSprite hands a freed block straight back to the next allocation of the same
 * size, so a new sprite can take the address of a sibling that was just freed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DevuredLib/AsphyreSprite.h"

using namespace AsphyreSprite;
using namespace phxImage;

namespace {

// A sprite that writes "name:pass" into a shared log from every hook, and may run an action from
// its draw hook.
class TLogSprite : public TSprite {
 public:
  // Log is held by reference and the destructor writes into it, so the vector must outlive every
  // sprite; each test declares it before its engine.
  TLogSprite(TSprite* AParent, const std::string& AName, std::vector<std::string>& ALog)
      : TSprite(AParent), Log(ALog) {
    SetName(AName);
  }
  // The ":free" entries are how the tests see which sprites were freed and in what order.
  ~TLogSprite() override { Log.push_back(GetName() + ":free"); }
  void doDraw() override {
    Log.push_back(GetName() + ":draw");
    // The entry is logged before the action runs, so the sprite's own draw shows up ahead of
    // whatever the action causes.
    if (OnDraw) OnDraw();
  }
  void doDrawFrente() override { Log.push_back(GetName() + ":frente"); }
  void doDrawCamera() override { Log.push_back(GetName() + ":camera"); }
  void doDrawCameraFrente() override { Log.push_back(GetName() + ":camerafrente"); }
  void doMove(float MoveCount) override {
    Log.push_back(GetName() + ":move");
    // As with drawing, the move entry comes before the action.
    if (OnMove) OnMove();
  }
  // Both sides of a hit call this, so one collision gives two entries, such as "a:hit:b" then
  // "b:hit:a".
  void DoCollision(TSprite* Other) override { Log.push_back(GetName() + ":hit:" + Other->GetName()); }

  std::vector<std::string>& Log;
  std::function<void()> OnDraw;
  std::function<void()> OnMove;
};

// A log sprite whose memory is handed out again at once once freed, as a real allocator often does
// (the sanitizers' quarantine never does): a sprite made right after a sibling was freed lands in
// that sibling's place.
class TRecycledSprite : public TLogSprite {
 public:
  using TLogSprite::TLogSprite;
  // The spare block is given out only when the size matches, and std::exchange clears it, so it is
  // handed out once; freeing b and then making a sprite of the same size returns b's address.
  static void* operator new(size_t Size) {
    if (Spare != nullptr && SpareSize == Size) return std::exchange(Spare, nullptr);
    return ::operator new(Size);
  }
  // Only one block is kept: an older spare goes back to the global delete and the block just freed
  // takes its place.
  static void operator delete(void* Memory, size_t Size) {
    if (Spare != nullptr) ::operator delete(Spare);
    Spare = Memory;
    SpareSize = Size;
  }
  // Frees whatever block is still kept; deleting a null pointer does nothing, so calling this with
  // no spare is harmless.
  static void Release() { ::operator delete(std::exchange(Spare, nullptr)); }

 private:
  // Static, so the spare is shared by every TRecycledSprite across test cases, which is why each
  // case calls Release.
  static inline void* Spare = nullptr;
  static inline size_t SpareSize = 0;
};

// Only the entries ending in Suffix, without it.
std::vector<std::string> Only(const std::vector<std::string>& Log, const std::string& Suffix) {
  std::vector<std::string> out;
  for (const std::string& entry : Log) {
    // The entry must be strictly longer than Suffix and end with it; "a:draw" with ":draw" gives
    // "a", while an entry that is only ":draw" is skipped.
    if (entry.size() > Suffix.size() &&
        entry.compare(entry.size() - Suffix.size(), Suffix.size(), Suffix) == 0) {
      out.push_back(entry.substr(0, entry.size() - Suffix.size()));
    }
  }
  return out;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(AsphyreSprite_Order, UntouchedZDrawsInCreationOrderAndSetZGoesUnderEqualSiblings) {
  std::vector<std::string> log;
  TSpriteEngine engine;
  auto* a = new TLogSprite(&engine, "a", log);
  auto* b = new TLogSprite(&engine, "b", log);
  auto* c = new TLogSprite(&engine, "c", log);
  engine.Draw();
  EXPECT_EQ(Only(log, ":draw"), (Names{"a", "b", "c"}));
  EXPECT_EQ(a->GetZ(), 0);

  // Setting an untouched Z to 0 changes nothing.
  log.clear();
  c->SetZ(0);
  engine.Draw();
  EXPECT_EQ(Only(log, ":draw"), (Names{"a", "b", "c"}));

  // Each sprite set to 5 goes under the siblings already at 5; setting 5 again changes nothing.
  a->SetZ(5);
  b->SetZ(5);
  c->SetZ(5);
  c->SetZ(5);
  log.clear();
  engine.Draw();
  // Each SetZ(5) puts the sprite under those already at 5: a first, then b under a, then c under
  // b, giving c, b, a.
  EXPECT_EQ(Only(log, ":draw"), (Names{"c", "b", "a"}));

  // A new sprite with untouched Z draws under the Z-5 ones; a negative Z goes first.
  auto* d = new TLogSprite(&engine, "d", log);
  auto* e = new TLogSprite(&engine, "e", log);
  e->SetZ(-1);
  log.clear();
  engine.Draw();
  // e at -1 comes first, then d at the untouched 0, then the three at 5.
  EXPECT_EQ(Only(log, ":draw"), (Names{"e", "d", "c", "b", "a"}));
  EXPECT_EQ(engine.GetCount(), 5);
  // GetItem follows creation order (a, b, c, d, e), not draw order: index 3 is d, while b is
  // fourth in draw order. Index 5 is past the end and gives nullptr.
  EXPECT_EQ(engine.GetItem(3), d);
  EXPECT_EQ(engine.GetItem(5), nullptr);
  EXPECT_EQ(engine.GetAllCount(), 5);
}

TEST(AsphyreSprite_Passes, EveryPassDescendsAndInvisibleHidesSubtree) {
  std::vector<std::string> log;
  TSpriteEngine engine;
  auto* parent = new TLogSprite(&engine, "p", log);
  auto* child = new TLogSprite(parent, "c", log);
  new TLogSprite(child, "g", log);
  EXPECT_EQ(child->GetEngine(), &engine);

  engine.Draw();
  engine.DrawFrente();
  engine.DrawCamera();
  engine.DrawCameraFrente();
  // Each pass visits a parent before its child and its grandchild, and each pass finishes before
  // the next one starts.
  EXPECT_EQ(log, (Names{"p:draw", "c:draw", "g:draw", "p:frente", "c:frente", "g:frente", "p:camera",
                        "c:camera", "g:camera", "p:camerafrente", "c:camerafrente", "g:camerafrente"}));
  // The front and camera passes count what they draw.
  EXPECT_EQ(engine.GetDrawCount(), 3);

  log.clear();
  child->SetVisible(false);
  engine.Draw();
  // Hiding the child hides the grandchild too; only the parent is drawn.
  EXPECT_EQ(log, (Names{"p:draw"}));
}

TEST(AsphyreSprite_Dead, TwoStepRemovalListsOnceAndKeepsDrawingUntilFreed) {
  std::vector<std::string> log;
  TSpriteEngine engine;
  auto* a = new TLogSprite(&engine, "a", log);
  auto* b = new TLogSprite(&engine, "b", log);
  auto* immortal = new TLogSprite(&engine, "i", log);
  immortal->SetImortal(true);

  engine.Dead();  // nothing listed: nothing happens
  a->Dead();
  a->Dead();
  immortal->Dead();
  // Two Dead calls on a list it once, and the immortal sprite is not listed, so the count is 1.
  EXPECT_EQ(engine.GetDeadCount(), 1);
  EXPECT_TRUE(a->GetMorto());
  EXPECT_FALSE(a->GetMoved());
  EXPECT_FALSE(immortal->GetMorto());

  engine.Move(0.1f);
  engine.Draw();
  // A sprite declared dead is skipped by the move pass but is still drawn until the engine frees
  // it.
  EXPECT_EQ(Only(log, ":move"), (Names{"b", "i"}));
  EXPECT_EQ(Only(log, ":draw"), (Names{"a", "b", "i"}));

  log.clear();
  engine.Dead();
  EXPECT_EQ(log, (Names{"a:free"}));
  EXPECT_EQ(engine.GetDeadCount(), 0);
  EXPECT_EQ(engine.GetAllCount(), 2);
  // With a freed, b moves up to index 0.
  EXPECT_EQ(engine.GetItem(0), b);

  // KillAll declares every direct child dead (the immortal one refuses).
  engine.KillAll();
  engine.Dead();
  EXPECT_EQ(engine.GetCount(), 1);
  EXPECT_EQ(engine.GetItem(0), immortal);
}

TEST(AsphyreSprite_Dead, ListedChildLeavesTheListWithItsParent) {
  std::vector<std::string> log;
  TSpriteEngine engine;
  auto* parent = new TLogSprite(&engine, "p", log);
  auto* child = new TLogSprite(parent, "c", log);
  child->Dead();
  parent->Dead();
  // The child is listed first and the parent last, yet each is freed only once.
  engine.Dead();
  // The parent, listed last, goes first and takes its child along.
  EXPECT_EQ(log, (Names{"p:free", "c:free"}));
  EXPECT_EQ(engine.GetAllCount(), 0);

  // Declared dead, then freed directly: it leaves the dead list too.
  auto* other = new TLogSprite(&engine, "o", log);
  other->Dead();
  // Deleting a listed sprite directly takes it off the dead list, so the next engine.Dead has
  // nothing left to free.
  delete other;
  EXPECT_EQ(engine.GetDeadCount(), 0);
  engine.Dead();
}

TEST(AsphyreSprite_Passes, HooksThatFreeOrReorderSiblingsSkipNoneAndRepeatNone) {
  struct Case {
    const char* name;
    std::function<void(TLogSprite* a, TLogSprite* b, TLogSprite* c)> action;
    Names drawn;
  };
  const Case cases[] = {
      {"free the next sibling", [](TLogSprite*, TLogSprite* b, TLogSprite*) { delete b; }, {"a", "c"}},
      {"free both later siblings",
       [](TLogSprite*, TLogSprite* b, TLogSprite* c) {
         delete b;
         delete c;
       },
       {"a"}},
      {"move self to the end", [](TLogSprite* a, TLogSprite*, TLogSprite*) { a->SetZ(10); }, {"a", "b", "c"}},
      {"move a later sibling to the front",
       [](TLogSprite*, TLogSprite*, TLogSprite* c) { c->SetZ(-10); },
       {"a", "b", "c"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<std::string> log;
    TSpriteEngine engine;
    auto* a = new TLogSprite(&engine, "a", log);
    auto* b = new TLogSprite(&engine, "b", log);
    auto* c = new TLogSprite(&engine, "c", log);
    // The flag keeps the action to a single run, even if a is visited again after it moves itself.
    bool once = true;
    a->OnDraw = [&] {
      if (once) test.action(a, b, c);
      once = false;
    };
    engine.Draw();
    EXPECT_EQ(Only(log, ":draw"), test.drawn);
  }
}

TEST(AsphyreSprite_Move, FreedSiblingIsSkippedAndNewChildWaits) {
  std::vector<std::string> log;
  TSpriteEngine engine;
  auto* a = new TLogSprite(&engine, "a", log);
  auto* b = new TLogSprite(&engine, "b", log);
  new TLogSprite(&engine, "c", log);
  a->OnMove = [&] {
    if (b != nullptr) {
      delete b;
      b = nullptr;
      new TLogSprite(&engine, "n", log);
    }
  };
  // Deleting b during a's move means b is not moved, and n, made during the pass, waits until the
  // next one.
  engine.Move(0.5f);
  EXPECT_EQ(Only(log, ":move"), (Names{"a", "c"}));
  log.clear();
  engine.Move(0.5f);
  // On the second pass n moves last, after the sprites that were already there.
  EXPECT_EQ(Only(log, ":move"), (Names{"a", "c", "n"}));
}

// A child made in a freed sibling's very memory is still a new child: it waits for the next pass,
// in the move pass and in the draw passes alike.
TEST(AsphyreSprite_Move, ChildMadeInFreedSiblingsMemoryWaitsForTheNextPass) {
  struct TCase {
    const char* Suffix;
    std::function<void(TSpriteEngine&)> Pass;
  };
  const TCase cases[] = {{":move", [](TSpriteEngine& E) { E.Move(0.5f); }},
                         {":draw", [](TSpriteEngine& E) { E.Draw(); }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Suffix);
    std::vector<std::string> log;
    {
      TSpriteEngine engine;
      // Recycled sprites put n at b's old address, so the engine cannot tell n is new just by
      // comparing pointers.
      auto* a = new TRecycledSprite(&engine, "a", log);
      TSprite* b = new TRecycledSprite(&engine, "b", log);
      new TRecycledSprite(&engine, "c", log);
      TSprite* reborn = nullptr;
      auto replace = [&] {
        // b is cleared once it is used, so replace runs only once even though both hooks hold it.
        if (b == nullptr) return;
        TSprite* freed = std::exchange(b, nullptr);
        delete freed;
        reborn = new TRecycledSprite(&engine, "n", log);
        EXPECT_EQ(reborn, freed);  // the fixture's premise: the memory came back
      };
      a->OnMove = replace;
      a->OnDraw = replace;
      c.Pass(engine);
      EXPECT_EQ(Only(log, c.Suffix), (Names{"a", "c"}));
      log.clear();
      c.Pass(engine);
      EXPECT_EQ(Only(log, c.Suffix), (Names{"a", "c", "n"}));
    }
    // Runs after the engine's scope has closed and frees the block the class's delete last kept,
    // so nothing carries into the next case.
    TRecycledSprite::Release();
  }
}

TEST(AsphyreSprite_Collision, CirclesOnlyCollisionedAndLiving) {
  std::vector<std::string> log;
  TSpriteEngine engine;
  auto* a = new TLogSprite(&engine, "a", log);
  auto* b = new TLogSprite(&engine, "b", log);
  for (TLogSprite* s : {a, b}) {
    s->SetCollisioned(true);
    s->SetCollideRadius(5);
  }
  a->SetCollidePos(Vector2i(0, 0));
  b->SetCollidePos(Vector2i(6, 8));  // distance 10: touching is not colliding
  a->Collision(b);
  EXPECT_TRUE(log.empty());

  // (6, 7) is about 9.22 from the origin, less than the 10 the two radii add up to, so a and b hit
  // each other and each side logs.
  b->SetCollidePos(Vector2i(6, 7));
  a->Collision(b);
  EXPECT_EQ(log, (Names{"a:hit:b", "b:hit:a"}));

  log.clear();
  a->SetCollideMode(cmRect);
  a->Collision(b);
  a->SetCollideMode(cmCircle);
  b->SetCollisioned(false);
  a->Collision(b);
  b->SetCollisioned(true);
  b->Dead();
  a->Collision(b);
  // A rectangle mode, a sprite that is not collisioned, and a dead one each give no hit.
  EXPECT_TRUE(log.empty());
  // Frees the dead b, so the next Collision call sees only a and c.
  engine.Dead();
  log.clear();

  // Against every direct child of the engine, itself included.
  auto* c = new TLogSprite(&engine, "c", log);
  c->SetCollisioned(true);
  c->SetCollideRadius(1);
  c->SetCollidePos(Vector2i(100, 100));
  a->Collision();
  // a meets itself at distance 0, and both sides log, so there are two "a:hit:a" entries; c at
  // (100, 100) with radius 1 is out of reach.
  EXPECT_EQ(log, (Names{"a:hit:a", "a:hit:a"}));
}

TEST(AsphyreSprite_Engine, GroupsAssignAndPositions) {
  TSpriteEngine engine;
  EXPECT_EQ(engine.GetGroupCount(), 10);
  EXPECT_NE(engine.GetGroup(9), nullptr);
  EXPECT_EQ(engine.GetGroup(10), nullptr);
  // Group indices outside 0 to count minus 1 give nullptr.
  EXPECT_EQ(engine.GetGroup(-1), nullptr);
  engine.SetGroupCount(-3);
  // A negative count is ignored and the 10 groups stay.
  EXPECT_EQ(engine.GetGroupCount(), 10);
  engine.SetGroupCount(2);
  // Shrinking to 2 groups leaves no index 2; growing to 4 brings index 3 back.
  EXPECT_EQ(engine.GetGroup(2), nullptr);
  engine.SetGroupCount(4);
  EXPECT_NE(engine.GetGroup(3), nullptr);
  EXPECT_EQ(engine.GetVisibleWidth(), 800);
  EXPECT_EQ(engine.GetVisibleHeight(), 600);

  auto* source = new TSprite(&engine);
  auto* copy = new TSprite(&engine);
  source->SetName("src");
  source->SetPos(3, 4, 7);
  source->SetTag(9);
  source->SetCollideRadius(2);
  source->SetVisible(false);
  // A new sprite starts at X 200, so reading 3 afterwards shows that Assign copied the position.
  EXPECT_EQ(copy->GetX(), 200);
  copy->Assign(*source);
  EXPECT_EQ(copy->GetName(), "src");
  EXPECT_EQ(copy->GetX(), 3);
  EXPECT_EQ(copy->GetZ(), 7);
  EXPECT_EQ(copy->GetTag(), 9);
  EXPECT_EQ(copy->GetCollideRadius(), 2);
  EXPECT_FALSE(copy->GetVisible());
  // Z changed without re-sorting: the draw order stays as made.
  EXPECT_EQ(engine.DrawOrder(), (std::vector<TSprite*>{source, copy}));
}

TEST(AsphyreSprite_Image, ImageAndPatternChoices) {
  TPHXImageList images;
  TPHXImage* board = images.Add("Board");
  board->GetPatterns().Add("gem", 0, 0, 32, 24);
  board->GetPatterns().Add("glow", 32, 0, 80, 40);
  TSpriteEngine engine;
  engine.SetImages(&images);
  auto* sprite = new TSprite(&engine);
  EXPECT_EQ(sprite->GetWidth(), 0);
  EXPECT_EQ(sprite->GetPattern().Name, "");

  // The image list matches "BOARD" to "Board", so names are compared without case.
  sprite->SetImageName("BOARD");
  EXPECT_EQ(sprite->GetImage(), board);
  sprite->SetPatternName("glow");
  EXPECT_EQ(sprite->GetPatternIndex(), 1);
  EXPECT_EQ(sprite->GetWidth(), 80);
  EXPECT_EQ(sprite->GetHeight(), 40);
  sprite->SetPatternIndex(0);
  EXPECT_EQ(sprite->GetPatternName(), "gem");
  sprite->SetPatternName("missing");
  // An unknown pattern name gives index -1 and an empty pattern of width 0.
  EXPECT_EQ(sprite->GetPatternIndex(), -1);
  EXPECT_EQ(sprite->GetPattern().Width, 0);
  sprite->SetPatternIndex(7);
  // An index past the two patterns also gives the empty pattern.
  EXPECT_EQ(sprite->GetPattern().Name, "");

  sprite->SetImageName("nothing");
  EXPECT_EQ(sprite->GetImage(), nullptr);
}

TEST(AsphyreSprite_Shine, SweepWaitsMovesAndStops) {
  TPHXImage image;
  image.GetPatterns().Add("glow", 0, 0, 80, 30);
  image.GetPatterns().Add("other", 0, 0, 40, 30);
  TSpriteEngine engine;
  auto* shine = new TShineSprite(&engine, &image, "glow", 5, 6, 100, 0.25f, stLeftRight);
  EXPECT_EQ(shine->GetX(), 5);
  EXPECT_EQ(shine->GetShineStatus(), stStop);
  shine->Reset(1);
  // The band is 0.25 of the width of 80, which is 20, and it starts one band to the left, at -20.
  EXPECT_EQ(shine->GetSize(), 20);
  EXPECT_EQ(shine->GetPosition(), -20);
  // Waits its delay, then runs until its position passes width + band.
  shine->Update(&image, "glow", 5, 6, 0.5f);
  EXPECT_EQ(shine->GetPosition(), -20);
  shine->Update(&image, "glow", 5, 6, 0.5f);
  // With speed 100, the step of 0.5 moves the band 50, from -20 to 30.
  EXPECT_EQ(shine->GetPosition(), 30);
  shine->Update(&image, "glow", 5, 6, 0.7f);
  // A step of 0.7 brings it to 100, exactly width plus band, and the sweep keeps playing because
  // it has only reached the end, not passed it.
  EXPECT_EQ(shine->GetShineStatus(), stPlay);
  shine->Update(&image, "glow", 7, 8, 0.01f);
  // A further 0.01 takes it to 101, past the end, so it stops; the new x of 7 is taken as well.
  EXPECT_EQ(shine->GetShineStatus(), stStop);
  EXPECT_EQ(shine->GetX(), 7);

  // A different pattern resets and stops the sweep; the band follows the new width.
  shine->Reset(0);
  shine->Update(&image, "other", 7, 8, 0.1f);
  EXPECT_EQ(shine->GetShineStatus(), stStop);
  EXPECT_EQ(shine->GetSize(), 10);
  // The new pattern is 40 wide, so the band is 10 and starts at -10.
  EXPECT_EQ(shine->GetPosition(), -10);
}

TEST(AsphyreSprite_Dead, DeclaredDeadDuringAPassIsDrawnAndFreedByTheEngine) {
  std::vector<std::string> log;
  TSpriteEngine engine;
  auto* a = new TLogSprite(&engine, "a", log);
  auto* b = new TLogSprite(&engine, "b", log);
  new TLogSprite(b, "child", log);
  a->OnDraw = [&] { b->Dead(); };
  engine.Draw();
  EXPECT_EQ(Only(log, ":draw"), (Names{"a", "b", "child"}));
  engine.Move(1);
  // Neither b, declared dead during a's draw, nor its child is moved; both had still been drawn in
  // that pass.
  EXPECT_EQ(Only(log, ":move"), (Names{"a"}));
  log.clear();
  a->OnDraw = nullptr;
  engine.Dead();
  EXPECT_EQ(log, (Names{"b:free", "child:free"}));
  engine.Draw();
  EXPECT_EQ(Only(log, ":draw"), (Names{"a"}));
  EXPECT_EQ(engine.GetAllCount(), 1);
}

TEST(AsphyreSprite_Image, AutomaticDrawingNeedsItsFlagAPatternAndAnImage) {
  TPHXImage image;
  image.GetPatterns().Add("gem", 0, 0, 8, 8);
  TSpriteEngine engine;
  auto* sprite = new TSprite(&engine);
  sprite->SetDrawAutomatico(true);
  engine.Draw();  // no pattern chosen: nothing to draw
  sprite->SetImage(&image);
  sprite->SetPatternName("gem");
  sprite->SetDrawAutomatico(false);
  engine.Draw();
  auto* shine = new TShineSprite(&engine, &image, "gem", 0, 0, 10, 0.5f, stUpDown);
  shine->DrawArea(0, 0, 1.5f, 2.5f, &image, -1, Recti(0, 0, 4, 4), clrWhite, clrWhite, clrBlack, clrBlack);
  // DrawArea, given pattern index -1, leaves the sprite's own chosen pattern at index 0.
  EXPECT_EQ(shine->GetPatternIndex(), 0);
}
