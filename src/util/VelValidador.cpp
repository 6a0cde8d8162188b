#include "util/VelValidador.h"

#include <initializer_list>
#include <vector>

#include "util/VelUtil.h"

namespace velmora {

namespace {

// The characters (code points) of a text, each as its UTF-8 bytes.
std::vector<std::string_view> Characters(std::string_view S) {
  std::vector<std::string_view> chars;
  std::size_t i = 0;
  while (i < S.size()) {
    std::size_t j = i + 1;
    while (j < S.size() && (static_cast<unsigned char>(S[j]) & 0xC0) == 0x80) ++j;
    chars.push_back(S.substr(i, j - i));
    i = j;
  }
  return chars;
}

// Puts the separators between the pieces of `digits` (ASCII) given by their
// lengths: ApplyMask("12345678", {2, 3, 3}, ".-") == "12.345-678".
std::string ApplyMask(const std::string& digits, std::initializer_list<std::size_t> lengths,
                      std::string_view separators) {
  std::string out;
  std::size_t pos = 0, k = 0;
  for (const std::size_t len : lengths) {
    if (k > 0) out += separators[k - 1];
    out.append(digits, pos, len);
    pos += len;
    ++k;
  }
  return out;
}

}  // namespace

std::string FormatarCNPJ(std::string_view AValue) {
  return ApplyMask(PadLeft(OnlyDigitsAndUpper(AValue), 14, U'0'), {2, 3, 3, 4, 2}, "../-");
}

std::string FormatarCPF(std::string_view AValue) {
  return ApplyMask(PadLeft(OnlyNumber(AValue), 11, U'0'), {3, 3, 3, 2}, "..-");
}

std::string FormatarCNPJouCPF(std::string_view AValue) {
  const std::string chars = OnlyDigitsAndUpper(AValue);
  const std::string digits = OnlyNumber(chars);
  if (digits.empty()) return {};
  // Fourteen characters with a letter: an alphanumeric CNPJ (a CPF has none).
  if (chars.size() == 14 && chars.size() != digits.size()) return FormatarCNPJ(chars);
  return digits.size() == 14 ? FormatarCNPJ(digits) : FormatarCPF(digits);
}

std::string FormatarCEP(std::string_view AValue) {
  std::string cep = OnlyNumber(AValue);
  if (cep.size() < 5) cep = PadLeft(cep, 5, U'0');
  // Five digits are the CEP's first part; any other count is right-aligned
  // (and more than eight digits keep the first eight).
  cep = cep.size() == 5 ? PadRight(cep, 8, U'0') : PadLeft(cep, 8, U'0');
  return ApplyMask(cep, {5, 3}, "-");
}

std::string FormatarCEP(std::int64_t AValue) { return FormatarCEP(std::to_string(AValue)); }

std::string FormatarMascaraNumerica(std::string_view ANumValue, std::string_view Mascara) {
  const std::string value = Trim(ANumValue);
  const std::vector<std::string_view> digits = Characters(value);
  const std::vector<std::string_view> mask = Characters(Mascara);
  std::vector<std::string_view> result(mask.size());
  std::size_t next = digits.size();  // digits are taken from the right
  for (std::size_t i = mask.size(); i-- > 0;) {
    if (mask[i] == "*")
      result[i] = next > 0 ? digits[--next] : std::string_view("0");
    else
      result[i] = mask[i];
  }
  std::string out;
  out.reserve(Mascara.size());
  for (const std::string_view piece : result) out.append(piece);
  return out;
}

std::string FormatarFone(std::string_view AValue, std::string_view DDDPadrao) {
  std::string fone = OnlyNumber(AValue);
  const bool startedWithZero = !fone.empty() && fone[0] == '0';
  fone = RemoveZerosEsquerda(fone);
  if (fone.empty() || fone == "0") return {};

  if (fone.size() <= 9 && !DDDPadrao.empty()) fone = Copy(DDDPadrao, 1, 2) + fone;
  // With the country code: drop the zeros of a long-distance prefix after it.
  if (fone.size() > 12) fone = fone.substr(0, 2) + RemoveZerosEsquerda(fone.substr(2));

  std::string_view mask;
  switch (fone.size()) {
    case 9: mask = "*****-****"; break;
    case 10:
      // 0800/0300 numbers: the "0" was removed with the leading zeros.
      mask = startedWithZero && fone.compare(1, 2, "00") == 0 ? "****-***-****" : "(**)****-****";
      break;
    case 11: mask = "(**)*****-****"; break;
    case 12: mask = "+**(**)****-****"; break;
    default: mask = fone.size() > 12 ? "+**(**)*****-****" : "****-****";
  }
  return FormatarMascaraNumerica(fone, mask);
}

char DigitoModulo11(std::string_view AValue) {
  if (AValue.empty()) return '\0';
  int soma = 0;
  int peso = 2;
  for (std::size_t i = AValue.size(); i-- > 0;) {
    const char c = AValue[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return '\0';
    soma += (c - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto <= 1 ? '0' : static_cast<char>('0' + (11 - resto));
}

std::string CalcularDVCNPJ(std::string_view ABase) {
  if (ABase.size() != 12) return {};
  std::string cnpj(ABase);
  for (int i = 0; i < 2; ++i) {
    const char dv = DigitoModulo11(cnpj);
    if (dv == '\0') return {};
    cnpj += dv;
  }
  return cnpj.substr(12);
}

}  // namespace velmora
