#include "report/Code128.h"

#include <zint.h>

#include <memory>

namespace velmora::report {

std::vector<bool> Code128Modules(std::string_view data) {
  std::vector<bool> modules;
  if (data.empty()) return modules;
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) return modules;
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = DATA_MODE;
  int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                           static_cast<int>(data.size()));
  if (rc >= ZINT_ERROR || symbol->rows < 1) return modules;
  // zint packs each row's modules as bits, least significant bit first.
  modules.reserve(static_cast<std::size_t>(symbol->width));
  for (int x = 0; x < symbol->width; ++x)
    modules.push_back(((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0);
  return modules;
}

}  // namespace velmora::report
