#include "DevuredLib/phxGuiProject.h"

#include <gtest/gtest.h>

#include "tests/DevuredLib/phxGuiBytes.h"

using namespace phxGuiProject;
using namespace phxGuiBytes;

TEST(PhxGuiProject_AutoLoad, GoldenBytesRoundTripAndLookup) {
  TPHXAutoLoadImages list;
  list.Adiciona("Fundo", "imgs\\fundo.png");
  list.Adiciona("particle1", "p.png")->FDefaultUnloadBehavior = 1;
  TMemoryStream out;
  list.SaveToStream(out);
  const std::string expected = Le32(2) + Narrow("Fundo") + Narrow("imgs\\fundo.png") + Le32(0) +
                               Narrow("particle1") + Narrow("p.png") + Le32(1);
  EXPECT_EQ(out.ToString(), expected);

  TPHXAutoLoadImages back;
  back.Adiciona("Kept", "k.png");
  TMemoryStream in = StreamOf(expected);
  back.LoadFromStream(in, false);  // a merge appends
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.GetItem(2)->FDefaultUnloadBehavior, 1);
  EXPECT_TRUE(back.TemImagem("Fundo"));
  EXPECT_FALSE(back.TemImagem("fundo"));  // exact names only
  EXPECT_EQ(back.Find("particle1")->FFileName, "p.png");
  EXPECT_EQ(back.Find("none"), nullptr);

  TMemoryStream again = StreamOf(expected);
  back.LoadFromStream(again, true);  // a main load replaces
  EXPECT_EQ(back.GetCount(), 2);
}

TEST(PhxGuiProject_AutoLoad, BadStreamsAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"count beyond the stream", Le32(0x40000000)},
      {"truncated entry", Le32(1) + Narrow("A") + Narrow("B")},
      {"missing count", std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPHXAutoLoadImages list;
    TMemoryStream in = StreamOf(c.bytes);
    EXPECT_THROW(list.LoadFromStream(in, true), std::exception);
    EXPECT_EQ(list.GetCount(), 0);
  }
}
