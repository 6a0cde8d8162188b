// The NF-e component: owns the settings and the loaded notes, and holds the
// link to the DANFE component through which the notes are printed.
#pragma once

#include <memory>
#include <string>

#include "nfe/VelComponent.h"
#include "nfe/VelNFeConfiguracoes.h"
#include "nfe/VelNFeDANFEInterface.h"
#include "nfe/VelNFeNotasFiscais.h"

namespace velmora {

class TNFe;

// Base of the fiscal-document components: owns a settings object, created by
// the derived class through CreateConfiguracoes.
class TVelDFe : public TVelComponent {
 public:
  explicit TVelDFe(TVelComponent* AOwner = nullptr) : TVelComponent(AOwner) {}
  ~TVelDFe() override;

  TConfiguracoes& Configuracoes() const { return *FConfiguracoes; }
  // Prefix of the document model, used in messages.
  virtual std::string GetNomeModeloDFe() const = 0;

 protected:
  virtual std::unique_ptr<TConfiguracoes> CreateConfiguracoes() = 0;
  // Called by the derived constructor (a virtual call from this class's
  // constructor would not reach the derived factory).
  void CriarConfiguracoes() { FConfiguracoes = CreateConfiguracoes(); }

 private:
  std::unique_ptr<TConfiguracoes> FConfiguracoes;
};

class TVelNFe : public TVelDFe {
 public:
  explicit TVelNFe(TVelComponent* AOwner = nullptr);
  // Frees the notes and the settings; a linked DANFE component is told to
  // forget this component (it is not freed).
  ~TVelNFe() override;

  TConfiguracoesNFe& Configuracoes() const {
    return static_cast<TConfiguracoesNFe&>(TVelDFe::Configuracoes());
  }
  TNotasFiscais& NotasFiscais() const { return *FNotasFiscais; }

  IVelNFeDANFE* GetDANFE() const { return FDANFE; }
  // Makes or breaks the two-sided link: the new DANFE component's VelNFe
  // becomes this component, and an old one forgets it. Setting the value
  // already held does nothing.
  void SetDANFE(IVelNFeDANFE* V);

  // "NFCe" when Geral.ModeloDF is moNFCe, else "NFe".
  std::string GetNomeModeloDFe() const override;

  // The 36-digit key printed on a DANFE issued in paper-form contingency:
  // 35 digits built from the note (state, issue type, recipient, total in
  // cents, ICMS/ST flags, day of issue) and a modulo-11 check digit. Reads
  // the note as it is and raises nothing.
  std::string GerarChaveContingencia(const TNFe& ANFe) const;

 protected:
  std::unique_ptr<TConfiguracoes> CreateConfiguracoes() override;

 private:
  friend class IVelNFeDANFE;  // clears FDANFE when that component is destroyed
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  IVelNFeDANFE* FDANFE = nullptr;
};

}  // namespace velmora
