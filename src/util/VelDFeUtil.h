// Helpers specific to electronic fiscal documents.
// The signature test XmlEstaAssinado lives in util/VelUtil.h (included here).
#pragma once

#include <string>
#include <string_view>

#include "util/VelUtil.h"

namespace velmora {

// Digits only, in groups of four from the left separated by single blanks;
// the last group may be shorter. 44 digits -> 54 characters.
std::string FormatarChaveAcesso(std::string_view AValue);

}  // namespace velmora
