// General helpers: texts, numbers in the Brazilian style, dates, paths and the
// encoding and entity handling applied to raw XML files while they load.
//
// Texts are UTF-8; "characters" and 1-based positions count code points.
// Every function is stateless. Only StringToFloat/StrToInt/Encode*/HexToAscii
// raise (EConvertError); everything else accepts any input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/VelTypes.h"

namespace velmora {

// ---------------------------------------------------------------- texts

// Returns the text unchanged; literal texts are wrapped in it by habit.
std::string VelStr(std::string_view AString);
// The ASCII digits "0".."9" of the text, in order (other scripts' digits are dropped).
std::string OnlyNumber(std::string_view AValue);
// The ASCII digits and upper-case letters "A".."Z" of the text, in order: the
// characters of an alphanumeric CNPJ or access key (lower case is dropped).
std::string OnlyDigitsAndUpper(std::string_view AValue);
// Length tests only: blanks count as content.
bool EstaVazio(std::string_view AValue);
bool NaoEstaVazio(std::string_view AValue);
// Exact comparison with 0, no tolerance.
bool EstaZerado(long double AValue);
bool NaoEstaZerado(long double AValue);

// Pads in front (PadLeft) or behind (PadRight) up to nLen characters; a longer
// text is cut to its FIRST nLen characters in both cases. nLen <= 0 gives "".
std::string PadLeft(std::string_view AString, int nLen, char32_t Caracter = U' ');
std::string PadRight(std::string_view AString, int nLen, char32_t Caracter = U' ');
// Fill given as a text: its first character is used (an empty text fills with blanks).
std::string PadLeft(std::string_view AString, int nLen, std::string_view Caracter);
std::string PadRight(std::string_view AString, int nLen, std::string_view Caracter);

// Trimmed, then PadLeft with "0" (so a longer text loses its right end).
std::string Poem_Zeros(std::string_view Texto, int Tamanho);
std::string Poem_Zeros(std::int64_t NumInteiro, int Tamanho);
std::string IntToStrZero(std::int64_t NumInteiro, int Tamanho);
// Leading "0"s removed, but the last character always stays ("000" -> "0").
std::string RemoveZerosEsquerda(std::string_view ANumStr);

// Replaces the first (or, with ReplaceAll, every) non-overlapping occurrence,
// left to right; replaced text is not searched again. IgnoreCase folds ASCII
// letters only. An empty OldPattern leaves S unchanged.
std::string FastStringReplace(std::string_view S, std::string_view OldPattern,
                              std::string_view NewPattern, bool ReplaceAll = true,
                              bool IgnoreCase = false);

// Remove leading/trailing characters with code <= 32 (blanks and controls).
std::string Trim(std::string_view S);
// TrimView of a text that starts or ends with such a character.
std::string_view TrimViewBordas(std::string_view S);
// Trim without a copy: the part of S that Trim keeps. A text that neither
// starts nor ends with a blank (a tag name, most contents) is kept as it is
// without a call.
inline std::string_view TrimView(std::string_view S) {
  if (S.empty() || (static_cast<unsigned char>(S.front()) > 32 && static_cast<unsigned char>(S.back()) > 32))
    return S;
  return TrimViewBordas(S);
}
std::string TrimLeft(std::string_view S);
std::string TrimRight(std::string_view S);
// Map only a-z / A-Z; every other byte (UTF-8 sequences included) is kept.
std::string UpperCaseAscii(std::string_view S);
std::string LowerCaseAscii(std::string_view S);
// Number of code points (bytes that are not UTF-8 continuation bytes).
std::size_t Utf8Length(std::string_view S);
// S.find(Agulha, De), but with memmem: on texts where the first byte of the
// needle is everywhere (a tag's "<" in XML) it does not stop at each one.
std::size_t FindText(std::string_view S, std::string_view Agulha, std::size_t De = 0);
// Delphi-like Copy over code points: from 1-based index1, count characters.
// count <= 0 gives ""; index1 < 1 starts at 1; past the end gives what exists.
std::string Copy(std::string_view S, std::ptrdiff_t index1, std::ptrdiff_t count);
// Well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view S);

// ---------------------------------------------------------------- numbers

// ",0.00" for (2, true), "0.0000" for (4, false); "0" when DecimalDigits <= 0.
std::string FloatMask(int DecimalDigits = 2, bool UseThousandSeparator = true);
// Brazilian style: "," decimal mark, "." between thousands. Mask characters:
// "0" (digit always shown), "#" (digit when significant), first "." (decimal
// mark), "," before the mark (ask for grouping). Empty mask = FloatMask(2, true).
// Rounding: value taken to 18 significant digits, then halves away from zero,
// so FormatFloatBr(1.005) (a double just below 1.005) gives "1,00".
// A result that rounds to zero carries no "-". Other characters before the
// first / after the last mask character print as literals; inside it they
// are ignored. NaN and infinities print "NAN", "INF", "-INF".
std::string FormatFloatBr(long double AValue, std::string_view AFormat = "");
// Fixed-point amounts: Currency 1.005 gives "1,01".
std::string FormatFloatBr(Currency AValue, std::string_view AFormat = "");

// Trimmed; "." and "," both act as decimal mark (so "1.234,56" is not a
// number); optional sign, digits, at most one mark, no exponent.
// Raises EConvertError "'<text with marks as ','>' is not a valid floating point value".
double StringToFloat(std::string_view NumString);
// DefaultValue for an empty text or any conversion failure; never raises.
double StringToFloatDef(std::string_view NumString, double DefaultValue);
// Strict: optional sign and decimal digits only (no blanks), 32-bit range.
// Raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(std::string_view S);
bool TryStrToInt(std::string_view S, int& Value);

// ---------------------------------------------------------------- dates

// Proleptic Gregorian calendar, years 1..9999.
// Raise EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
// Date plus time; for dates before 30/12/1899 the time is subtracted, so the
// fraction still reads as the time of day. Raises like EncodeDate/EncodeTime.
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Min, int Sec, int MSec);
// Negative values: date part truncated toward zero, time of day from the
// absolute fraction (-1.25 is 29/12/1899 06:00). A value outside years
// 1..9999 (or NaN) decodes to all zeros.
void DecodeDate(TDateTime ADate, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime ATime, int& Hour, int& Min, int& Sec, int& MSec);
// Local time of the machine.
TDateTime Now();
// Date part only; empty pattern = "DD/MM/YYYY".
std::string FormatDateBr(TDateTime ADateTime, std::string_view AFormat = "");
// Pattern letters (case-insensitive): DD MM YYYY hh nn ss; "/" ":" and blanks
// stand as they are. Empty pattern = "DD/MM/YYYY hh:nn:ss". 0 gives
// 30/12/1899 00:00:00. A value outside years 1..9999 (or NaN) gives "".
std::string FormatDateTimeBr(TDateTime ADate, std::string_view AFormat = "");

// ---------------------------------------------------------------- paths

// Trimmed; "/" added unless empty or already ending in "/".
std::string PathWithDelim(std::string_view APath);
// Folder of the running executable, ending in "/".
std::string ApplicationPath();

// ---------------------------------------------------------------- XML text

// "encoding" within the first 50 characters (lower-cased) and the first
// "utf-8" after the first "encoding".
bool XmlEhUTF8(std::string_view AXML);
// Lower-cased text contains "<signature".
bool XmlEstaAssinado(std::string_view AXML);
// From the first "<?" to the first "?>" starting at least two characters
// after it, both included; "" if either is missing.
std::string ObtemDeclaracaoXML(std::string_view AXML);
std::string RemoverDeclaracaoXML(std::string_view AXML);

// Encodings. A "byte string carried in a text" is the Windows-1252 decoding
// of the bytes (the five bytes 1252 leaves undefined map to U+0081 etc.), so
// AnsiToNativeString and NativeToAnsiString round-trip every byte.
// Text to UTF-8 bytes: internal text is already UTF-8, so the same bytes.
RawByteString NativeStringToUTF8(std::string_view AText);
// Valid UTF-8 is taken as it is; invalid UTF-8 decodes to "" and so falls
// back to AnsiToNativeString.
std::string UTF8ToNativeString(std::string_view AUTF8);
// Windows-1252 bytes to text.
std::string AnsiToNativeString(std::string_view AAnsi);
// Text to Windows-1252 bytes; characters 1252 lacks become their closest
// equivalent (iconv //TRANSLIT: "Ł" -> "L"), else "?".
// Invalid UTF-8 input bytes also become "?".
RawByteString NativeToAnsiString(std::string_view AText);
// AnsiToNativeString(NativeToAnsiString(AText)) is AText: the text is valid
// UTF-8 and Windows-1252 holds each of its characters.
bool CabeEmCp1252(std::string_view AText);
// For a text that CabeEmCp1252: whether its Windows-1252 form is valid
// UTF-8 and differs from the text (it holds a character beyond ASCII), as
// IsValidUtf8(NativeToAnsiString(AText)) tells, without making that form.
bool Cp1252EhOutroUtf8(std::string_view AText);
// UTF8ToNativeString when StrIsUTF8, else AnsiToNativeString.
std::string DecodeToString(std::string_view ABinaryString, bool StrIsUTF8);
// For a file's bytes carried in a text: when it declares UTF-8, back to bytes,
// decoded as UTF-8 (ANSI fallback) and the declaration removed; else unchanged.
std::string ConverteXMLtoNativeString(std::string_view AXML);
// When it declares UTF-8: unchanged. Otherwise the 38-character declaration
// <?xml version="1.0" encoding="UTF-8"?> followed by the text. Internal text
// is UTF-8 already, so the result is a UTF-8 document as it stands (it can be
// written to a file byte for byte).
std::string ConverteXMLtoUTF8(std::string_view AXML);
// Decode: DecodeToString(Texto, IsUTF8) then the named entities (&amp; first,
// then &lt; &gt; &quot; &#39; and the accented letters, &apos; last) replaced.
// Without Decode: Texto is taken as text and & < > " ' are escaped instead.
std::string ParseText(std::string_view Texto, bool Decode = true, bool IsUTF8 = true);
// The named entities of ParseText replaced by their characters, one table
// entry after another ("&amp;" first), and nothing else.
std::string DecodificarEntidades(std::string_view Texto);
// Trimmed, then each pair of characters read as a hex byte; a lone last
// character is ignored. Raises EConvertError for a pair that is not hex.
RawByteString HexToAscii(std::string_view HexStr);
// False (and Value empty) where HexToAscii would raise.
bool TryHexToAscii(std::string_view HexStr, RawByteString& Value);

}  // namespace velmora
