// The scene's global save on any bytes: variables, lists and inventory are read, then looked up,
// an inventory item taken into the hand and given back, and the save written again.
#include "fuzz/fuzz_support.h"
#include "scene/phxHiddenObject_variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace phxHiddenObject;
  TPHXGameVariables variables;
  // A cut save keeps what was read before the cut: that part is used too.
  fuzz_support::ReadsStream(Data, Size, [&](phxStreams::TStream& s) { variables.LoadGlobalFromStream(s); });
  variables.getInteger("Chapter", 1)->GetValue();
  variables.getString("Name");
  variables.getStringinlist("Doors", "Red", "closed");
  variables.TemItemInventario("key|gold");
  if (!variables.GetItemsInventario().empty()) {
    variables.TakeItemIntoHand(static_cast<int32_t>(variables.GetItemsInventario().size()) - 1);
    variables.ReturnItemInHand();
  }
  phxStreams::TMemoryStream again;
  variables.SaveGlobalToStream(again);
  return 0;
}
