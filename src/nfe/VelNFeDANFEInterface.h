// What the NF-e component needs of the DANFE component, and the DANFE side of
// the link between the two.
//
// The DANFE component (built on the report engine) derives from this class;
// the NF-e component and its note collection reach it only through here.
#pragma once

#include "document/nfeConversao.h"

namespace velmora {

class TNFe;
class TVelNFe;

class IVelNFeDANFE {
 public:
  IVelNFeDANFE() = default;
  // Removal notification: a DANFE component destroyed while linked makes its
  // NF-e component forget it.
  virtual ~IVelNFeDANFE();
  IVelNFeDANFE(const IVelNFeDANFE&) = delete;
  IVelNFeDANFE& operator=(const IVelNFeDANFE&) = delete;

  // Shows (or prints) the DANFE of ANFe, or with none, of every note of the
  // linked NF-e component, in collection order.
  virtual void ImprimirDANFE(const TNFe* ANFe = nullptr) = 0;
  // Saves the DANFE of ANFe, or with none, of every note of the linked NF-e
  // component, as PDF files.
  virtual void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) = 0;
  // Layout kind; new notes take it as their Ide.tpImp.
  virtual TnfeTipoImpressao GetTipoDANFE() const = 0;

  TVelNFe* GetVelNFe() const { return FVelNFe; }
  // Makes or breaks the two-sided link; the NF-e component's DANFE follows.
  // Setting the value already held does nothing.
  void SetVelNFe(TVelNFe* N);

 private:
  friend class TVelNFe;  // clears FVelNFe when that component is destroyed
  TVelNFe* FVelNFe = nullptr;
};

}  // namespace velmora
