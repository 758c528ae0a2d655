// "PHXSKIN" on any bytes: the skin and its texture are read, then every element is prepared for
// the texture and drawn in its nine-slice and its stretched form, and looked up by place and name.
#include "DevuredLib/phxSkin.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/library_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartScreen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const fuzz_support::InputFrame inputFrame;
  using namespace phxSkin;
  TPHXSkin skin;
  if (!fuzz_support::ReadsStream(Data, Size, [&](phxStreams::TStream& s) { skin.LoadFromStream(s); }))
    return 0;
  skin.Initialize();
  phxClasses::TPHXVertexList vertices;
  const TPHXSkinElementList& elements = skin.GetElements();
  for (int32_t i = 0; i < elements.GetCount() && i < 64; ++i) {
    TPHXSkinElement* element = elements[i];
    element->GetClientRect({0, 100, 0, 50});
    element->Render(vertices, phxTypes::Matrix_Identity, 1, element->GetSize());
    element->Render(vertices, phxTypes::Matrix_Identity, 0.5f, {40, 30});
    element->Render(nullptr, {5, 5, 0}, {40, 30}, 1, 0xFFFFFF);
    vertices.Clear();
  }
  skin.ElementAt(10, 10);
  skin.FindState("Button.Normal");
  return 0;
}
