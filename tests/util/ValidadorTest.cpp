// Masks of CNPJ, CPF, CEP, telephone numbers and access keys.
#include <gtest/gtest.h>

#include <string>

#include "util/VelDFeUtil.h"
#include "util/VelValidador.h"

namespace velmora {
namespace {

TEST(ValidadorTest, CnpjAndCpf) {
  EXPECT_EQ(FormatarCNPJ("12345678901234"), "12.345.678/9012-34");
  EXPECT_EQ(FormatarCNPJ("123"), "00.000.000/0001-23");
  EXPECT_EQ(FormatarCPF("12345678901"), "123.456.789-01");
  EXPECT_EQ(FormatarCPF("123456789012"), "123.456.789-01");  // cut on the right

  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"", ""},
      {"abc", ""},
      {"123", "000.000.001-23"},
      {"1234567890123", "123.456.789-01"},  // 13 digits: CPF mask over the first 11
      {"12.345.678/9012-34", "12.345.678/9012-34"},
      {"123.456.789-01", "123.456.789-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatarCNPJouCPF(c.in), c.out) << c.in;
}

TEST(ValidadorTest, CepByDigitCount) {
  struct IntCase { std::int64_t in; const char* out; };
  const IntCase ints[] = {{1310100, "01310-100"}, {0, "00000-000"}, {12345, "12345-000"},
                          {1234, "01234-000"}, {123456789, "12345-678"}, {123456, "00123-456"}};
  for (const IntCase& c : ints) EXPECT_EQ(FormatarCEP(c.in), c.out) << c.in;

  struct TextCase { const char* in; const char* out; };
  const TextCase texts[] = {{"01310-100", "01310-100"}, {"", "00000-000"}, {"CEP 12.345", "12345-000"},
                            {"0131010", "00131-010"}};
  for (const TextCase& c : texts) EXPECT_EQ(FormatarCEP(std::string(c.in)), c.out) << c.in;
}

TEST(ValidadorTest, NumericMaskFillsFromTheRight) {
  struct Case { const char* value; const char* mask; const char* out; };
  const Case cases[] = {
      {"123", "**-**", "01-23"},
      {"123456", "**-**", "34-56"},  // leftmost characters lost
      {" 12 ", "(**)", "(12)"},
      {"", "*.*", "0.0"},
      {"ção", "*-**", "ç-ão"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatarMascaraNumerica(c.value, c.mask), c.out) << c.value;
}

TEST(ValidadorTest, TelephoneMaskByLength) {
  struct Case { const char* in; const char* ddd; const char* out; };
  const Case cases[] = {
      {"(11) 2222-3333", "", "(11)2222-3333"},
      {"11 92222-3333", "", "(11)92222-3333"},
      {"0800 123 4567", "", "0800-123-4567"},
      {"0300 123 4567", "", "0300-123-4567"},
      {"012 3456-7890", "", "(12)3456-7890"},  // long-distance zero, not a 0800 number
      {"2222-3333", "", "2222-3333"},
      {"222-3333", "", "0222-3333"},
      {"92222-3333", "", "92222-3333"},
      {"55 11 2222-3333", "", "+55(11)2222-3333"},
      {"55 011 92222-3333", "", "+55(11)92222-3333"},
      {"2222-3333", "11", "(11)2222-3333"},
      {"92222-3333", "219", "(21)92222-3333"},
      {"11 2222-3333", "21", "(11)2222-3333"},  // DDD only for short numbers
      {"", "", ""},
      {"0", "", ""},
      {"000", "11", ""},
      {"tel.", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatarFone(c.in, c.ddd), c.out) << c.in << " / " << c.ddd;
}

TEST(DFeUtilTest, AccessKeyInGroupsOfFour) {
  const std::string key44 = "35200512345678000190550010000001231000001230";
  EXPECT_EQ(FormatarChaveAcesso(key44), "3520 0512 3456 7800 0190 5500 1000 0001 2310 0000 1230");
  EXPECT_EQ(FormatarChaveAcesso(key44 + "9").substr(54), " 9");  // 45 digits: a last group of one
  EXPECT_EQ(FormatarChaveAcesso("NFe" + key44).size(), 54u);
  EXPECT_EQ(FormatarChaveAcesso(std::string(36, '1')).size(), 44u);  // nine groups
  EXPECT_EQ(FormatarChaveAcesso(""), "");
  EXPECT_EQ(FormatarChaveAcesso("12345"), "1234 5");
}

// Alphanumeric CNPJs (letters in the first twelve characters) keep their
// letters in keys and masks; a lower-case letter is no CNPJ character.
TEST(DFeUtilTest, AlphanumericKeysAndCnpjKeepTheirLetters) {
  struct Case { const char* in; const char* chave; const char* documento; };
  const Case cases[] = {
      {"NFe35261012ABC34501DE35550010000001231123456784",
       "35261012ABC34501DE35550010000001231123456784", ""},
      {"12ABC34501DE35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
      {"12.ABC.345/01DE-35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
      {"ABCDEFGHIJKL80", "80", "AB.CDE.FGH/IJKL-80"},  // a key starts at its first digit
      {"CNPJ1", "1", "000.000.000-01"},  // letters, but no 14 characters: the digits decide
      {"12abc34501de35", "123450135", "001.234.501-35"},  // lower case dropped: a CPF of digits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChaveAcessoDe(c.in), c.chave) << c.in;
    if (*c.documento) {
      EXPECT_EQ(FormatarCNPJouCPF(c.in), c.documento) << c.in;
    }
  }
  EXPECT_EQ(FormatarChaveAcesso("NFe35261012ABC34501DE35550010000001231123456784"),
            "3526 1012 ABC3 4501 DE35 5500 1000 0001 2311 2345 6784");
  EXPECT_EQ(OnlyDigitsAndUpper("a1-B2 c3.Ç"), "1B23");
  EXPECT_EQ(FormatarCNPJ("1ABC"), "00.000.000/001A-BC");  // padded in front, letters kept
}

TEST(ValidadorTest, Modulo11CheckDigits) {
  // The published vectors: the CNPJ 12ABC34501DE35 and two keys of it.
  EXPECT_EQ(CalcularDVCNPJ("12ABC34501DE"), "35");
  EXPECT_EQ(CalcularDVCNPJ("112223330001"), "81");  // a numeric CNPJ: 11.222.333/0001-81
  EXPECT_EQ(DigitoModulo11("35261012ABC34501DE3555001000000123112345678"), '4');
  EXPECT_EQ(DigitoModulo11("41260912ABC34501DE3555002000000077145678901"), '9');
  // Remainders 0 and 1 give 0: "0" sums to 0, "6" to 12 (remainder 1).
  EXPECT_EQ(DigitoModulo11("0"), '0');
  EXPECT_EQ(DigitoModulo11("6"), '0');
  EXPECT_EQ(DigitoModulo11("5"), '1');  // 10: remainder 10, digit 1

  // Nothing to compute from: no digit rather than a wrong one.
  for (const char* invalido : {"", "12ab", "12.3"}) EXPECT_EQ(DigitoModulo11(invalido), '\0') << invalido;
  for (const char* invalido : {"12ABC34501D", "12ABC34501DE3", "12ABC34501d-"})
    EXPECT_EQ(CalcularDVCNPJ(invalido), "") << invalido;
}

}  // namespace
}  // namespace velmora
