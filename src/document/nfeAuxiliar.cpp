#include "document/nfeAuxiliar.h"

#include "util/VelUtil.h"

namespace velmora {

std::string ReverterFiltroTextoXML(std::string_view aTexto) {
  // Every replacement below starts with "&": without one (and without a
  // CDATA section, which starts with "<") the text only loses its blanks.
  // A field's content mostly holds neither byte, and is short.
  bool e = false, menor = false;
  for (const char c : aTexto) {
    e |= c == '&';
    menor |= c == '<';
  }
  if (!e && (!menor || aTexto.find("<![CDATA[") == std::string_view::npos)) return Trim(aTexto);
  std::string texto(aTexto);

  if (const auto p = texto.find("<![CDATA["); p != std::string::npos) {
    texto.erase(p, 9);
    if (const auto f = texto.find("]]>"); f != std::string::npos) texto.erase(f, 3);
    return Trim(texto);
  }

  // "&amp;" first, so "&amp;lt;" becomes "&lt;" and then "<".
  texto = FastStringReplace(texto, "&amp;", "&");
  texto = FastStringReplace(texto, "&lt;", "<");
  texto = FastStringReplace(texto, "&gt;", ">");
  texto = FastStringReplace(texto, "&quot;", "\"");
  texto = FastStringReplace(texto, "&#39;", "'");

  // Each round replaces every copy of the first reference by something with
  // fewer characters, so the loop ends even when a decoded byte forms a new
  // "&#x". A reference without ";" runs to the end of the text.
  for (auto a = texto.find("&#x"); a != std::string::npos; a = texto.find("&#x")) {
    const auto i = texto.find(';', a);
    const std::string referencia =
        texto.substr(a, i == std::string::npos ? std::string::npos : i + 1 - a);
    const std::string hex =
        FastStringReplace(FastStringReplace(referencia, "&#x", ""), ";", "");
    RawByteString bytes;
    const std::string novo = TryHexToAscii(hex, bytes) ? AnsiToNativeString(bytes) : hex;
    texto = FastStringReplace(texto, referencia, novo);
  }
  return Trim(texto);
}

}  // namespace velmora
