// Third level of the DANFE component: the NF-e DANFE settings and the texts
// built from a TNFe: item detail lines (approximate taxes, vehicle, medicine,
// batch, weapon, fuel), the item discount and discount column, and the whole
// additional-data text.
//
// Every text is a function of the settings and its arguments only; none
// raises on any document content (absent groups, an item index out of range
// and zero bases give empty texts or 0).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "danfe/VelDFeDANFeReport.h"
#include "util/VelTypes.h"

namespace velmora {

class TNFe;

// Which unit, quantity and unit value the item lines show.
enum class TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };
// Position of the receipt stub: top, bottom or left.
enum class TPosRecibo { prCabecalho, prRodape, prEsquerda };
// Receipt stub in the standard or in the bar form.
enum class TPosReciboLayout { prlPadrao, prlBarra };
// Base of the tax percentages.
enum class TnfePercentualTributos { ptValorProdutos, ptValorNF, ptPersonalizado };
// When the discount column is shown.
enum class TnfeImprimeDescAcrescItem { idaiSempre, idaiNunca, idaiComValor };
// Where payments are printed: nowhere, in the additional data, or in a box.
enum class TnfeInformacoesDePagamento { eipNunca, eipAdicionais, eipQuadro };

enum class TDetVeiculo {
  dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie,
  dv_tpComb, dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint, dv_tpVeic,
  dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum class TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel {
  dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};
enum class TDetRastro { dr_nLote, dr_qLote, dr_dFab, dr_dVal, dr_cAgreg };

// A set of members of an enumeration of at most 32 members, stored as a bit
// set with member n at bit n.
template <class E>
class TConjunto {
 public:
  constexpr TConjunto() = default;
  constexpr TConjunto(std::initializer_list<E> AMembros) {
    for (E m : AMembros) Include(m);
  }
  static constexpr TConjunto FromBits(std::uint32_t ABits) {
    TConjunto c;
    c.FBits = ABits;
    return c;
  }

  constexpr std::uint32_t Bits() const { return FBits; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool Contains(E AMembro) const { return (FBits & Bit(AMembro)) != 0; }
  constexpr void Include(E AMembro) { FBits |= Bit(AMembro); }
  constexpr void Exclude(E AMembro) { FBits &= ~Bit(AMembro); }
  friend constexpr bool operator==(TConjunto, TConjunto) = default;

 private:
  static constexpr std::uint32_t Bit(E AMembro) {
    return std::uint32_t{1} << static_cast<unsigned>(AMembro);
  }
  std::uint32_t FBits = 0;
};

using TDetVeiculos = TConjunto<TDetVeiculo>;
using TDetMedicamentos = TConjunto<TDetMedicamento>;
using TDetArmamentos = TConjunto<TDetArmamento>;
using TDetCombustiveis = TConjunto<TDetCombustivel>;
using TDetRastros = TConjunto<TDetRastro>;

class TVelNFeDANFEClass : public TVelDFeDANFeReport {
 public:
  explicit TVelNFeDANFEClass(TVelComponent* AOwner = nullptr);
  ~TVelNFeDANFEClass() override;

  // ---- virtual operations, after those of TVelDFeDANFeReport
  // Item texts take a 0-based item index; an invalid one gives "". Each
  // group text starts with the detail separator (SeparadorDetalhamentos)
  // and ends each of its lines with it.

  // Vehicle lines chosen by DetVeiculos; empty without a chassis.
  virtual std::string ManterVeiculos(const TNFe& aNFE, int inItem) const;
  // Per medicine: the batch lines (layouts before 4.00) or the ANVISA code
  // (4.00 on), then the maximum consumer price when above 0.
  virtual std::string ManterMedicamentos(const TNFe& aNFE, int inItem) const;
  // Weapon lines chosen by DetArmamentos.
  virtual std::string ManterArma(const TNFe& aNFE, int inItem) const;
  // Fuel lines (ANP code, CODIF, temperature, state, CIDE, pump meter);
  // empty without an ANP product code.
  virtual std::string ManterCombustivel(const TNFe& aNFE, int inItem) const;
  // Traceability batch lines chosen by DetRastros.
  virtual std::string ManterRastro(const TNFe& aNFE, int inItem) const;
  // The discount value, or with ImprimeDescPorPercentual its percentage of
  // dVUnCom x dQCom (0 unless all three are above 0).
  virtual double ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom) const;
  // The referenced documents, "NFe Ref.:(key), (key), CTe Ref.:(key)..."
  // followed by the separator; empty without them or with
  // ExibeDadosDocReferenciados off.
  virtual std::string ManterDocreferenciados(const TNFe& aNFE) const;
  // The contingency statement by Ide.tpEmis, its lines ended by ";".
  virtual std::string ManterContingencia(const TNFe& aNFE) const;
  // Percentage of the approximate taxes by TributosPercentual; 0 for a zero base.
  virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const;
  // "Val Aprox Tributos: v (p%)" after the separator, with
  // ExibeTotalTributosItem on and a non-zero vTotTrib; the percentage is left
  // out for a zero base.
  virtual std::string ManterValAprox(const TNFe& aNFE, int inItem) const;

  // The item's IBS and CBS: "CST IBS/CBS: 000 cClassTrib: 000001 BC: 500,00
  // IBS: 0,50 CBS: 4,50", followed by " IS: <vIS>" when the item has IS. A
  // single-phase item shows its IBS and CBS totals instead of base and
  // values. Empty for an item without IBSCBS. No separator around it.
  virtual std::string ManterIBSCBSIS(const TNFe& aNFE, int inItem) const;

  // The base's additional information, then the approximate taxes, then
  // (with ImprimeDetalhamentoEspecifico) vehicle, medicine, batch, weapon
  // and fuel details, then, after the separator, ManterIBSCBSIS (which goes
  // to the item's own line instead when ExibeInforAdicProduto is
  // infSeparadamente, see ManterInfAdProdSeparado).
  std::string ManterinfAdProd(const TNFe& aNFE, int inItem) const override;
  // The additional information that a layout prints in the item's own line
  // (infSeparadamente): the item's infAdProd and ManterIBSCBSIS, joined by
  // ";" (which the line turns into a line break).
  std::string ManterInfAdProdSeparado(const TNFe& aNFE, int inItem) const;

  // Whether the discount column is shown, for the document's total discount.
  bool ManterColunaDesconto(double Value) const;
  // The authorisation protocol, for a contingency (or FS-DA) issue authorised
  // with status 100; else "".
  std::string ManterProtocolo(const TNFe& aNFE) const;
  // "INSCRIÇÃO SUFRAMA: <ISUF>" or "".
  std::string ManterSuframa(const TNFe& aNFE) const;
  // With ExibeCampoDePagamento = eipAdicionais: "Pagamento(s): (<form>
  // R$<value>, ...)" followed by the separator; else "".
  std::string ManterPagamentos(const TNFe& aNFE) const;
  // The whole additional-data text: protocol, SUFRAMA, payments, referenced
  // documents, fiscal information and observations, processes, contributor
  // observations, complementary information and the contingency statement,
  // with every ";" turned into CR LF.
  std::string ManterInformacoesDadosAdicionais(const TNFe& aNFE) const;

  // ---- settings with rules

  TnfePercentualTributos TributosPercentual() const { return FTributosPercentual; }
  // Anything but ptPersonalizado also sets TributosPercentualPersonalizado to 0.
  void SetTributosPercentual(TnfePercentualTributos AValue);
  double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
  // Stored only while TributosPercentual is ptPersonalizado; 0 otherwise.
  void SetTributosPercentualPersonalizado(double AValue);

  // ---- plain settings

  TImprimirUnidQtdeValor ImprimeValor = TImprimirUnidQtdeValor::iuComercial;
  bool ImprimeDescPorPercentual = false;
  bool ImprimeDetalhamentoEspecifico = true;
  TnfeImprimeDescAcrescItem ImprimeDescAcrescItem = TnfeImprimeDescAcrescItem::idaiSempre;
  TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
  TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
  bool ExibeResumoCanhoto = true;
  std::string TextoResumoCanhoto;
  bool ExibeCampoFatura = true;
  bool ExibeDadosISSQN = false;
  bool ExibeDadosDocReferenciados = true;
  TDetVeiculos DetVeiculos{TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor, TDetVeiculo::dv_nSerie,
                           TDetVeiculo::dv_tpComb, TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod,
                           TDetVeiculo::dv_anoFab};
  TDetMedicamentos DetMedicamentos = TDetMedicamentos::FromBits(0x1F);  // all five
  TDetArmamentos DetArmamentos = TDetArmamentos::FromBits(0x0F);        // all four
  TDetCombustiveis DetCombustiveis = TDetCombustiveis::FromBits(0xFF);  // all eight
  TDetRastros DetRastros = TDetRastros::FromBits(0x1F);                 // all five
  bool ExpandirDadosAdicionaisAuto = false;
  TnfeInformacoesDePagamento ExibeCampoDePagamento = TnfeInformacoesDePagamento::eipNunca;
  bool FormularioContinuo = false;

 private:
  TnfePercentualTributos FTributosPercentual = TnfePercentualTributos::ptValorProdutos;
  double FTributosPercentualPersonalizado = 0;
};

}  // namespace velmora
