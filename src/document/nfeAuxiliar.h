// Helpers of the NF-e reader that work on XML text.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Undoes the escaping of an XML text value, then trims it:
// - a text holding "<![CDATA[" loses its first "<![CDATA[" and its first "]]>"
//   and nothing else is decoded;
// - otherwise "&amp;", "&lt;", "&gt;", "&quot;" and "&#39;" are replaced, in
//   that order, and every hexadecimal reference "&#x..;" is replaced by its
//   bytes (two hex digits per byte) read as Windows-1252: "&#xE9;" gives "é",
//   while a four-digit reference gives two characters, one per byte. A
//   reference that is not valid hex is replaced by its digits. Decimal
//   references other than "&#39;" stay as they are.
std::string ReverterFiltroTextoXML(std::string_view aTexto);

}  // namespace velmora
