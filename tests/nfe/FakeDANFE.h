// A DANFE component stand-in that records what it was asked to print.
#pragma once

#include <string>
#include <vector>

#include "nfe/VelNFeDANFEInterface.h"

namespace velmora::test {

class FakeDANFE : public IVelNFeDANFE {
 public:
  struct Chamada {
    std::string operacao;  // "ImprimirDANFE" or "ImprimirDANFEPDF"
    const TNFe* nota;      // nullptr: every note of the collection
  };

  void ImprimirDANFE(const TNFe* ANFe) override { Chamadas.push_back({"ImprimirDANFE", ANFe}); }
  void ImprimirDANFEPDF(const TNFe* ANFe) override {
    Chamadas.push_back({"ImprimirDANFEPDF", ANFe});
  }
  TnfeTipoImpressao GetTipoDANFE() const override { return TipoDANFE; }

  TnfeTipoImpressao TipoDANFE = TnfeTipoImpressao::tiRetrato;
  std::vector<Chamada> Chamadas;
};

}  // namespace velmora::test
