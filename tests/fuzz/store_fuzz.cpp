// Feeds bytes to the reader of the store's file, ParseStoreText, which the file
// store reads with. A text it takes must survive being saved: written out and
// read back it gives the same values and the same sections of a later version,
// and writing those gives the same text again. A text it refuses says why.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/store.h"

namespace {

bool Same(const sv::StoreData& a, const sv::StoreData& b) {
  if (a.ints != b.ints || a.version != b.version || a.later != b.later || a.floats.size() != b.floats.size())
    return false;
  for (auto ia = a.floats.begin(), ib = b.floats.begin(); ia != a.floats.end(); ++ia, ++ib)
    if (ia->first != ib->first || std::memcmp(&ia->second, &ib->second, sizeof(float)) != 0) return false;
  return true;
}

void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "store fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  sv::StoreData d;
  std::string why;
  if (!sv::ParseStoreText(text, d, &why)) {
    Expect(!why.empty(), "a refused text says why");
    return 0;
  }
  std::string written = sv::StoreText(d);
  sv::StoreData back;
  Expect(sv::ParseStoreText(written, back, &why), "what the store writes, it reads");
  Expect(Same(d, back), "a save keeps every value and every section of a later version");
  Expect(sv::StoreText(back) == written, "writing the same values gives the same text");
  return 0;
}
