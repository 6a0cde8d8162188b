/*
 * Cuts an access key out of a longer text and spaces it for reading.
 */
#include "util/VelDFeUtil.h"

namespace velmora {

std::string ChaveAcessoDe(std::string_view AValue) {
  const std::size_t inicio = AValue.find_first_of("0123456789");
  if (inicio == std::string_view::npos) return {};
  return OnlyDigitsAndUpper(AValue.substr(inicio));
}

std::string FormatarChaveAcesso(std::string_view AValue) {
  const std::string chave = ChaveAcessoDe(AValue);
  std::string out;
  // For 44 characters this reserves 55, enough for the 10 blanks.
  out.reserve(chave.size() + chave.size() / 4);
  for (std::size_t i = 0; i < chave.size(); i += 4) {
    if (i > 0) out += ' ';
    out.append(chave, i, 4);
  }
  return out;
}

}  // namespace velmora
