// The patch file reader on arbitrary bytes. It must never crash. A refusal
// is one line "fuzz.txt:LINE:COLUMN: ..."; a file it takes, written out
// again, reads back to the same bits and writes the same text.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "patchfile.h"

namespace {

[[noreturn]] void Fail(const char* Why, const std::string& Detail) {
  std::fprintf(stderr, "%s\n%s\n", Why, Detail.c_str());
  std::abort();
}

bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool Same(const TPatchData& a, const TPatchData& b) {
  auto point = [](const TPoint3D& p, const TPoint3D& q) {
    return Same(p.x, q.x) && Same(p.y, q.y) && Same(p.z, q.z);
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!point(a.Patch1[r][c], b.Patch1[r][c])) return false;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      if (!point(a.Patch2Rows[r][c], b.Patch2Rows[r][c])) return false;
  return Same(a.Join, b.Join);
}

// "fuzz.txt:" then two whole numbers from 1, each followed by ':', then a
// space and a message of one line.
bool WellPlaced(const std::string& Why) {
  constexpr std::string_view Name = "fuzz.txt:";
  if (Why.rfind(Name, 0) != 0) return false;
  std::size_t i = Name.size();
  for (int field = 0; field < 2; ++field) {
    const std::size_t start = i;
    while (i < Why.size() && Why[i] >= '0' && Why[i] <= '9') ++i;
    if (i == start || Why[start] == '0' || i >= Why.size() || Why[i] != ':') return false;
    ++i;
  }
  return Why.size() > i + 1 && Why[i] == ' ' && Why.find('\n') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<TPatchData> read = ReadPatchText(bytes, "fuzz.txt", why);
  if (!read) {
    if (!WellPlaced(why)) Fail("badly placed message", why);
    return 0;
  }
  const std::string text = PatchFileText(*read);
  const std::optional<TPatchData> back = ReadPatchText(text, "written", why);
  if (!back) Fail("the written file is refused", why + "\n" + text);
  if (!Same(*back, *read)) Fail("the written file reads back otherwise", text);
  if (PatchFileText(*back) != text) Fail("writing again gives another text", text);
  return 0;
}
