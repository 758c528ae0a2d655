// "PHXPATH" on any bytes: the path is read, then played for a few frames and drawn as lines.
#include "DevuredLib/phxPath.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace phxPath;
  TPHXPath path;
  if (!fuzz_support::ReadsStream(Data, Size, [&](phxStreams::TStream& s) { path.LoadFromStream(s); }))
    return 0;
  path.GetTotalTime();
  TPHXPathState state(&path);
  for (int frame = 0; frame < 8; ++frame) {
    state.Update(0.25f);
    state.CalculateTransformation();
  }
  if (path.Items().GetCount() <= 64) {
    phxClasses::TPHXVertexList lines;
    path.Draw(lines);
  }
  path.CalculateTimeBySpeed(3);
  return 0;
}
