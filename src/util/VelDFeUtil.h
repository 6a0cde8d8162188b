// Helpers specific to electronic fiscal documents.
// The signature test XmlEstaAssinado lives in util/VelUtil.h (included here).
#pragma once

#include <string>
#include <string_view>

#include "util/VelUtil.h"

namespace velmora {

// The access key held in a text such as an infNFe Id ("NFe" followed by the
// key): from the text's first digit on, its digits and upper-case letters.
// A key starts with the state's two digits, so a prefix such as "NFe" goes,
// while the letters of an alphanumeric CNPJ inside the key stay.
std::string ChaveAcessoDe(std::string_view AValue);

// The key of ChaveAcessoDe in groups of four from the left separated by
// single blanks; the last group may be shorter. 44 characters -> 54.
std::string FormatarChaveAcesso(std::string_view AValue);

}  // namespace velmora
