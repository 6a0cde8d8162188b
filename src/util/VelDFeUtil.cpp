#include "util/VelDFeUtil.h"

namespace velmora {

std::string FormatarChaveAcesso(std::string_view AValue) {
  const std::string digits = OnlyNumber(AValue);
  std::string out;
  out.reserve(digits.size() + digits.size() / 4);
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    if (i > 0) out += ' ';
    out.append(digits, i, 4);
  }
  return out;
}

}  // namespace velmora
