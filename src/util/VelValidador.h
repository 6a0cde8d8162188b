// Masks of Brazilian documents: CNPJ, CPF, CEP and telephone numbers, and the
// modulo-11 check digits of CNPJs and access keys.
// None of them raises: short input is padded, long input cut, other
// characters dropped. CNPJs may be alphanumeric: their first twelve
// characters are digits or upper-case letters, so the CNPJ masks keep those.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Digits and upper-case letters, padded in front to 14 with "0", as
// 99.999.999/9999-99 (more than 14 characters: the first 14 are used).
// "12ABC34501DE35" gives "12.ABC.345/01DE-35".
std::string FormatarCNPJ(std::string_view AValue);
// Digits only, padded in front to 11 with "0", as 999.999.999-99.
std::string FormatarCPF(std::string_view AValue);
// "" for no digits; 14 digits and upper-case letters with a letter among
// them -> alphanumeric CNPJ; otherwise by the digits alone: exactly 14 ->
// CNPJ, any other count -> CPF (a 13-digit number gets the CPF mask over
// its first 11 digits).
std::string FormatarCNPJouCPF(std::string_view AValue);
// Always 99999-999: under 5 digits padded in front to 5; exactly 5 digits are
// the first part ("12345" -> "12345-000"); otherwise padded in front to 8
// and cut to the first 8.
std::string FormatarCEP(std::string_view AValue);
std::string FormatarCEP(std::int64_t AValue);
// The trimmed value's characters fill the "*" of the mask from the right;
// once used up a "*" takes "0"; other mask characters are copied. The
// result has the mask's length (extra leftmost value characters are lost).
std::string FormatarMascaraNumerica(std::string_view ANumValue, std::string_view Mascara);
// Mask chosen by digit count after leading zeros are removed:
// 8 "9999-9999", 9 "99999-9999", 10 "(99)9999-9999" or "0800-123-4567",
// 11 "(99)99999-9999", 12 "+99(99)9999-9999", 13+ "+99(99)99999-9999".
// DDDPadrao (first two characters) is put in front of numbers of <= 9 digits.
// "" when nothing but zeros.
std::string FormatarFone(std::string_view AValue, std::string_view DDDPadrao = "");

// Modulo-11 check digit of a text of digits and upper-case letters, each
// character worth its code minus 48 ("0" = 0, "A" = 17), weighted 2 to 9
// from the right and again from 2: "0" when the sum leaves 0 or 1, else 11
// minus the remainder. It is the digit of the access key (over its first 43
// characters), of each CNPJ check digit and of the contingency code. '\0'
// for an empty text or any other character.
char DigitoModulo11(std::string_view AValue);
// The two check digits of a CNPJ from its first twelve characters (digits
// or upper-case letters): "35" for "12ABC34501DE". "" unless the text is
// twelve such characters.
std::string CalcularDVCNPJ(std::string_view ABase);

}  // namespace velmora
