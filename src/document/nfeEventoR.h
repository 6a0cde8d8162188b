// Reading the registered events of NF-e (retEvento groups) out of a text:
// an event file (procEventoNFe, or a batch answer retEnvEvento) or an
// nfeProc that carries an event after its protocol.
#pragma once

#include <string_view>
#include <vector>

#include "document/nfeNFe.h"

namespace velmora {

// Every retEvento group of the text, in order, with the fields of its
// infEvento. Never raises; a text without events gives none.
std::vector<TRetEvento> LerRetEventos(std::string_view ATexto);

}  // namespace velmora
