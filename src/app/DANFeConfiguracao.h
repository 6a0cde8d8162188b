// The DANFE settings the main window stores on its DANFE component (the
// values that differ from the component's defaults).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/nfeConversao.h"

namespace velmora {
class TVelNFeDANFeRL;
}

namespace velmora::app {

// The producing system's line printed at the foot of every DANFE.
inline constexpr std::string_view kSistemaJanela = "Orvix Vezizozedir - (11) 3090-4172";

// Margins of 0.7 mm, rescaling at 96 per inch, no summary in the receipt
// stub, additional data growing with its text, four decimals for
// quantities and unit values, the system line above.
void AplicarConfiguracaoDANFE(TVelNFeDANFeRL& ADANFe);

// What the command line asks of the DANFE, over the window's settings.
struct OpcoesDANFE {
  std::optional<TnfeTipoImpressao> tipo;  // the layout; absent: the window's own
  std::string logo;                       // picture file of the logo; empty: none given
};

// Puts the options given on the DANFE component (after its stored settings).
void AplicarOpcoesDANFE(const OpcoesDANFE& AOpcoes, TVelNFeDANFeRL& ADANFe);

}  // namespace velmora::app
