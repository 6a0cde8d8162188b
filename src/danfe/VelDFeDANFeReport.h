// Second level of the DANFE component: the DANFE settings, the DANFE side of
// the link with the NF-e component (VelNFe), the print operations (which at
// this level only report that they are not implemented) and the text
// functions every layout uses to turn model values into printed text.
#pragma once

#include <string>
#include <string_view>

#include "danfe/VelDFeReport.h"
#include "document/nfeConversao.h"
#include "nfe/VelNFeDANFEInterface.h"
#include "util/VelTypes.h"

namespace velmora {

class TNFe;
class TVelNFe;

// Approximate taxes setting (kept; nothing reads it).
enum class TnfeTributos { trbNenhum, trbNormal, trbSeparadamente };
// Where an item's additional information goes: nowhere, appended to the
// description, or in a line of its own.
enum class TinfAdcProd { infNenhum, infDescricao, infSeparadamente };

class TVelDFeDANFeReport : public TVelDFeReport, public IVelNFeDANFE {
 public:
  explicit TVelDFeDANFeReport(TVelComponent* AOwner = nullptr);
  // A linked NF-e component is told to forget this one (IVelNFeDANFE).
  ~TVelDFeDANFeReport() override;

  // ---- the link with the NF-e component

  TVelNFe* VelNFe() const { return GetVelNFe(); }
  // Makes or breaks the two-sided link (the NF-e component's DANFE follows).
  // Setting the value already held does nothing. Anything but a TVelNFe
  // raises EVelNFeException "VelDANFE.NFE deve ser do tipo TVelNFe" and the
  // link stays as it was.
  void SetVelNFe(TVelComponent* N);

  TnfeTipoImpressao TipoDANFE() const { return FTipoDANFE; }
  TnfeTipoImpressao GetTipoDANFE() const override { return FTipoDANFE; }

  // ---- virtual operations, after those of TVelDFeReport

  virtual void SetTipoDANFE(TnfeTipoImpressao AValue);

  // The print operations raise EVelNFeException "<operation> não
  // implementado em: <class name>" unless a derived component implements
  // them. ImprimirDANFECancelado sets Cancelada around ImprimirDANFE and
  // clears it again, also when that raises.
  void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
  virtual void ImprimirDANFECancelado(const TNFe* ANFe = nullptr);
  virtual void ImprimirDANFEResumido(const TNFe* ANFe = nullptr);
  void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;
  virtual void ImprimirDANFEResumidoPDF(const TNFe* ANFe = nullptr);
  virtual void ImprimirEVENTO(const TNFe* ANFe = nullptr);
  virtual void ImprimirEVENTOPDF(const TNFe* ANFe = nullptr);
  virtual void ImprimirINUTILIZACAO(const TNFe* ANFe = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(const TNFe* ANFe = nullptr);

  // CR LF when QuebraLinhaEmDetalhamentos is on, else " - ".
  virtual std::string SeparadorDetalhamentos() const;
  // The trimmed GTIN when ImprimeCodigoEan is on and it is neither empty nor
  // "SEM GTIN"; otherwise the trimmed own code.
  virtual std::string ManterCodigo(std::string_view scEAN, std::string_view scProd) const;
  // The trade name when ImprimeNomeFantasia is on and it is not empty;
  // otherwise the company name. Nothing is trimmed.
  virtual std::string ManterNomeImpresso(std::string_view sXNome, std::string_view sXFant) const;
  // Commercial unit, and on a second line the taxable one when there is one.
  virtual std::string ManterUnidades(std::string_view sUCom, std::string_view sUTrib) const;
  // Commercial quantity, and on a second line the taxable one when above 0.
  virtual std::string ManterQuantidades(double dQCom, double dQTrib) const;
  // Commercial unit value, and on a second line the taxable one when above 0.
  virtual std::string ManterValoresUnitarios(double dVCom, double dVTrib) const;
  // InfAdic.infAdFisco; followed by "; " when infCpl follows and it does not
  // already end in ";".
  virtual std::string ManterInfAdFisco(const TNFe& ANFe) const;
  // "" for an empty document, else " CNPJ: " (14 characters) or " CPF: "
  // followed by the masked document.
  virtual std::string TrataDocumento(std::string_view sCNPJCPF) const;
  // With ExibeInforAdicProduto = infDescricao: the separator followed by the
  // item's trimmed infAdProd, each ";" turned into the separator. Empty for
  // an empty text or an invalid 0-based index.
  virtual std::string ManterinfAdProd(const TNFe& aNFE, int inItem) const;
  // InfAdic.infCpl unchanged.
  virtual std::string ManterInfCompl(const TNFe& ANFe) const;
  // With ImprimeInfContr: "xCampo: xTexto" of each obsCont, joined by ";",
  // and "; " after the last. Empty without entries.
  virtual std::string ManterInfContr(const TNFe& ANFe) const;
  // The same over obsFisco, whatever the settings.
  virtual std::string ManterObsFisco(const TNFe& ANFe) const;
  // "PROCESSO OU ATO CONCESSÓRIO Nº: <nProc> - ORIGEM: <origin>" of each
  // procRef, joined by ";", and "; " after the last. Empty without entries.
  virtual std::string ManterProcreferenciado(const TNFe& ANFe) const;
  // Item total (net of the discount with ImprimeTotalLiquido), two decimals.
  virtual std::string ManterVprod(double dVProd, double dvDesc) const;
  // CSOSN code for the Simples Nacional and MEI regimes, else the ICMS CST code.
  virtual std::string ManterCst(TnfeCRT dCRT, TnfeCSOSNIcms dCSOSN, TnfeCSTIcms dCST) const;
  // The item's approximate taxes, two decimals; "0,00" unless
  // ExibeTotalTributosItem is on.
  virtual std::string ManterdvTotTrib(double dvTotTrib) const;

  // The item's description followed by ManterinfAdProd; empty for an
  // invalid 0-based index.
  std::string ManterXProd(const TNFe& aNFE, int inItem) const;

  // Whether the note prints as cancelled ("NF-e CANCELADA"): with Cancelada
  // on, or when a registered cancellation event was read for it.
  bool NotaCancelada(const TNFe& aNFE) const;

  // ---- plain settings

  bool QuebraLinhaEmDetalhamentos = true;
  // Item totals net of discount; a layout switches it off when discounts are
  // shown as percentages.
  bool ImprimeTotalLiquido = true;
  TnfeTributos ImprimeTributos = TnfeTributos::trbNormal;
  bool ExibeTotalTributosItem = false;
  TinfAdcProd ExibeInforAdicProduto = TinfAdcProd::infDescricao;
  bool ImprimeCodigoEan = false;
  bool ImprimeInfContr = true;
  bool ImprimeNomeFantasia = false;

  // Transient values (not part of the stored settings).
  std::string Protocolo;  // printed instead of the note's own protocol when set
  bool Cancelada = false;
  Currency vTribFed;
  Currency vTribEst;
  Currency vTribMun;
  std::string FonteTributos;
  std::string ChaveTributos;

 protected:
  // Raises EVelNFeException "<AOperacao> não implementado em: <ClassName()>".
  [[noreturn]] void NaoImplementado(std::string_view AOperacao) const;
  // Whether inItem is a valid 0-based index of aNFE.Det.
  static bool ItemValido(const TNFe& aNFE, int inItem);

 private:
  TnfeTipoImpressao FTipoDANFE = TnfeTipoImpressao::tiRetrato;
};

}  // namespace velmora
