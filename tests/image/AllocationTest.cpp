// A few bytes that claim the largest picture allowed must be refused before
// the memory for it is taken: the largest single allocation made while
// decoding is watched through the program's operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Fixtures.h"
#include "report/image/Bitmap.h"

namespace {
std::atomic<std::size_t> largestAllocation{0};
}

void* operator new(std::size_t size) {
  std::size_t seen = largestAllocation.load();
  while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace velmora::image {
namespace {

using namespace test;

TEST(Allocation, SmallFilesClaimingHugePicturesTakeNoHugeMemory) {
  Bmp bmp;
  bmp.width = 6000;  // large, but under the cap on the area
  bmp.height = 6000;
  bmp.pixels = std::string(64, '\0');
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"PNG", kPngSignature + PngHeader(6000, 6000, 16, 6, false) + PngChunk("IDAT", Zlib(std::string(1000, '\0'))) +
                  PngChunk("IEND", "")},
      {"BMP", bmp.File()},
  };
  for (const Case& c : cases) {
    largestAllocation = 0;
    EXPECT_FALSE(Decode(c.bytes)) << c.name;
    EXPECT_LT(largestAllocation.load(), std::size_t{1} << 20) << c.name;
  }
}

}  // namespace
}  // namespace velmora::image
