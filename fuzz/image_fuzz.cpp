// Fuzz entry for the picture decoders: the input bytes are decoded as a
// picture file, and a decoded picture must be whole. Built for libFuzzer
// with VELMORA_FUZZ as velmora_image_fuzz (no Qt involved).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "report/image/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  const auto b = velmora::image::Decode(bytes);
  if (b) {
    const bool whole = b->IsJpeg() ? b->jpeg == bytes && b->rgba.empty()
                                   : b->rgba.size() == static_cast<std::size_t>(b->width) * b->height * 4;
    if (!whole || b->width < 1 || b->height < 1 || b->width > 16384 || b->height > 16384) std::abort();
  }
  return 0;
}
