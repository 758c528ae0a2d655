// The library's stream forms on any bytes, one table: the first byte picks the form, the rest is
// the stream. Each form is read the way the formats read it, then its first use runs (the text is
// handed on, the items are visited).
#include <array>
#include <functional>
#include <string>

#include "DevuredLib/phxClasses.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace phxClasses;
using phxStreams::TStream;

template <class List>
void VisitItems(const List& list) {
  fuzz_support::Touch(list.GetCount() > 0 ? &list[0] : nullptr,
                      sizeof(list[0]) * static_cast<size_t>(list.GetCount()));
}

// A list of tagged strings in "PHXLIST" framing, as the formats' lists of names are.
class TStringListForm : public TPHXList {
 public:
  void LoadList(TStream& Stream, int32_t Count) override {
    CheckStreamCount(Stream, Count, 1, "list");
    items_.clear();
    for (int32_t i = 0; i < Count; ++i) items_.push_back(ReadString(Stream));
  }
  void SaveList(TStream&, int32_t) override {}
  int32_t GetCount() const override { return static_cast<int32_t>(items_.size()); }

 private:
  std::vector<std::string> items_;
};

template <class Record>
void ReadRecords(TStream& Stream) {
  Record list;
  list.LoadFromStream(Stream);
  VisitItems(list);
}

const std::array<std::function<void(TStream&)>, 12> kForms = {
    [](TStream& s) {
      const std::string text = ReadString(s);
      fuzz_support::Touch(text.data(), text.size());
    },
    [](TStream& s) {
      std::u16string text;
      ReadString(s, text);
    },
    [](TStream& s) { ReadAnsiString(s); },
    [](TStream& s) { ReadShortString(s, 128, "name"); },
    [](TStream& s) { ReadShortString(s, 32, "tag"); },
    [](TStream& s) { TStringListForm().LoadFromStream(s); },
    [](TStream& s) {
      TPHXColor color;
      color.LoadFromStream(s);
      color.GetColor();
      color.GetColorRGB();
    },
    [](TStream& s) {
      TPHXRecti rect;
      rect.LoadFromStream(s);
      rect.PointInRect(1, 1);
      rect.ToString();
    },
    ReadRecords<TPHXSingleList>,
    ReadRecords<TPHXVectorList3f>,
    ReadRecords<TPHXColorList4f>,
    [](TStream& s) {
      ReadRecords<TPHXVertexList>(s);
      ReadRecords<TPHXIndexList>(s);
    },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  fuzz_support::ReadsStream(Data + 1, Size - 1, kForms[Data[0] % kForms.size()]);
  return 0;
}
