/*
 * Builds the texts and numbers that an NF-e DANFE prints from a TNFe and the component's settings.
 * The item methods check the index, then a field that marks the group as present, and return an
 * empty text when either test fails. ManterinfAdProd chains those item texts onto the base's text,
 * while ManterInformacoesDadosAdicionais chains the document-level ones and turns their ";" into
 * line breaks at the very end. The pieces therefore travel with their separators still inside
 * them. The text methods are const and share only the settings, whose one ordering rule is that
 * the tax percentage mode is set before the custom percentage.
 */
#include "danfe/VelNFeDANFEClass.h"

#include <string_view>

#include "document/nfeNFe.h"
#include "util/VelDFeUtil.h"
#include "util/VelUtil.h"
#include "util/VelValidador.h"

namespace velmora {

namespace {

// A few texts follow the system's regional settings, which are Brazilian
// Portuguese: short date "dd/mm/yyyy", long time "hh:nn:ss".
constexpr std::string_view kDataCurtaSistema = "DD/MM/YYYY";
constexpr std::string_view kDataHoraSistema = "DD/MM/YYYY hh:nn:ss";

std::string DataCurtaSistema(TDateTime AData) { return FormatDateTimeBr(AData, kDataCurtaSistema); }

// Date and time in the system's formats; the time is left out when it is
// exactly midnight.
std::string DataHoraSistema(TDateTime AData) {
  int hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
  // Milliseconds count too: half a second past midnight is not midnight and prints with the time
  // 00:00:00.
  DecodeTime(AData, hora, minuto, segundo, milissegundo);
  if (hora == 0 && minuto == 0 && segundo == 0 && milissegundo == 0)
    return DataCurtaSistema(AData);
  return FormatDateTimeBr(AData, kDataHoraSistema);
}

std::string Decimais(Currency AValor, int ACasas) {
  return FormatFloatBr(AValor, FloatMask(ACasas, true));
}

// Joins a piece to a list of pieces that go side by side: the opening
// sInicio starts the list, or is repeated after ", " unless it already
// occurs in the list; sTexto follows. The lists are bounded by the NF-e
// layout (at most 100 payments, 500 referenced documents), so searching the
// whole list stays cheap.
void MontaLadoALado(std::string& sResult, std::string_view sInicio, std::string_view sTexto) {
  // Example with the payment opening "Pagamento(s): (": the first call gives "Pagamento(s): (A",
  // the second finds the opening already there and gives "Pagamento(s): (A, B". The closing
  // parenthesis is left to the caller, since only it knows when the list ends.
  if (sResult.empty()) {
    sResult = sInicio;
  } else if (sResult.find(sInicio) != std::string::npos) {
    sResult += ", ";
  } else {
    sResult += ", ";
    sResult += sInicio;
  }
  sResult += sTexto;
}

// Label of a referenced NF-e by the model code of its access key
// (characters 21 and 22).
std::string_view DescrModeloNFe(std::string_view AChave) {
  // Copy counts from 1, so this takes the two model digits. A key that is too short or not numeric
  // there leaves 0, which falls to the general NFe label instead of raising.
  int modelo = 0;
  if (!TryStrToInt(Copy(AChave, 21, 2), modelo)) modelo = 0;
  switch (modelo) {
    case 59: return "CFe-SAT Ref.:";
    case 65: return "NFCe Ref.:";
    default: return "NFe Ref.:";
  }
}

std::string EntreParenteses(std::string_view ATexto) {
  std::string resultado = "(";
  resultado.append(ATexto).append(")");
  return resultado;
}

}  // namespace

TVelNFeDANFEClass::TVelNFeDANFEClass(TVelComponent* AOwner) : TVelDFeDANFeReport(AOwner) {}

TVelNFeDANFEClass::~TVelNFeDANFEClass() = default;

// ---------------------------------------------------------------- settings

void TVelNFeDANFEClass::SetTributosPercentual(TnfePercentualTributos AValue) {
  // Keeps the rule that a custom percentage other than 0 exists only in ptPersonalizado. Leaving
  // that mode discards the number, and coming back does not restore it.
  FTributosPercentual = AValue;
  if (AValue != TnfePercentualTributos::ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

// The mode has to be set first: a value given while another mode is active is replaced by 0, not
// remembered for later.
void TVelNFeDANFEClass::SetTributosPercentualPersonalizado(double AValue) {
  FTributosPercentualPersonalizado =
      FTributosPercentual == TnfePercentualTributos::ptPersonalizado ? AValue : 0;
}

// ---------------------------------------------------------------- item texts

std::string TVelNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem) const {
  // The group texts below bring their own leading separator or are empty, so they are appended
  // bare. Adding a separator here would leave blank lines for items without the group.
  std::string resultado = TVelDFeDANFeReport::ManterinfAdProd(aNFE, inItem);
  resultado += ManterValAprox(aNFE, inItem);
  // The approximate taxes stay outside this switch, as they obey ExibeTotalTributosItem instead.
  if (ImprimeDetalhamentoEspecifico) {
    resultado += ManterVeiculos(aNFE, inItem);
    resultado += ManterMedicamentos(aNFE, inItem);
    resultado += ManterRastro(aNFE, inItem);
    resultado += ManterArma(aNFE, inItem);
    resultado += ManterCombustivel(aNFE, inItem);
  }
  // With infSeparadamente the IBS/CBS text comes out through ManterInfAdProdSeparado, so adding it
  // here as well would print it twice. Unlike the group texts it has no separator of its own,
  // hence the one put in front, and only when there is text.
  if (ExibeInforAdicProduto != TinfAdcProd::infSeparadamente) {
    const std::string reforma = ManterIBSCBSIS(aNFE, inItem);
    if (!reforma.empty()) resultado += SeparadorDetalhamentos() + reforma;
  }
  return resultado;
}

std::string TVelNFeDANFEClass::ManterInfAdProdSeparado(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  std::string resultado = Trim(aNFE.Det[inItem].infAdProd);
  const std::string reforma = ManterIBSCBSIS(aNFE, inItem);
  // The ";" goes in only between two non-empty parts, so an item without additional information
  // does not start with an empty line.
  if (!reforma.empty()) resultado += (resultado.empty() ? "" : ";") + reforma;
  return resultado;
}

std::string TVelNFeDANFEClass::ManterIBSCBSIS(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TImposto& imposto = aNFE.Det[inItem].Imposto;
  const TIBSCBS& ibscbs = imposto.IBSCBS;
  // This return also covers the IS value further down: an item with IS but without a CST for
  // IBS/CBS gives an empty text.
  if (ibscbs.CST.empty()) return {};  // no IBSCBS group

  std::string resultado = "CST IBS/CBS: " + ibscbs.CST + " cClassTrib: " + ibscbs.cClassTrib;
  const TgIBSCBSMono& mono = ibscbs.gIBSCBSMono;
  // One non-zero total is enough to treat the item as single-phase, and both are then shown, the
  // zero one included. When both are zero the ordinary base and values are used.
  if (mono.vTotIBSMonoItem != Currency() || mono.vTotCBSMonoItem != Currency()) {
    resultado += " IBS: " + FormatFloatBr(mono.vTotIBSMonoItem) +
                 " CBS: " + FormatFloatBr(mono.vTotCBSMonoItem);
  } else {
    const TgIBSCBS& g = ibscbs.gIBSCBS;
    resultado += " BC: " + FormatFloatBr(g.vBC) + " IBS: " + FormatFloatBr(g.vIBS) +
                 " CBS: " + FormatFloatBr(g.gCBS.vCBS);
  }
  if (!imposto.IS.CSTIS.empty()) resultado += " IS: " + FormatFloatBr(imposto.IS.vIS);
  return resultado;
}

std::string TVelNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem) const {
  if (!ExibeTotalTributosItem || !ItemValido(aNFE, inItem)) return {};
  const TDetCollectionItem& det = aNFE.Det[inItem];
  const Currency vTotTrib = det.Imposto.vTotTrib;
  // A zero total suppresses the whole text, separator included.
  if (vTotTrib == Currency()) return {};

  std::string resultado = SeparadorDetalhamentos() + "Val Aprox Tributos: " + FormatFloatBr(vTotTrib);
  // The base starts as the product value, which also serves ptPersonalizado: the custom percentage
  // is not used in this text. Under ptValorNF the item's other charges are added. For example,
  // vProd 100, vFrete 10, vIPI 5 and vICMSST 5 make 120, so a vTotTrib of 24 shows 20%, where the
  // product value alone would show 24%.
  Currency base = det.Prod.vProd;
  if (FTributosPercentual == TnfePercentualTributos::ptValorNF)
    base += det.Prod.vFrete + det.Prod.vOutro + det.Prod.vSeg + det.Imposto.IPI.vIPI +
            det.Imposto.ICMS.vICMSST;
  // Guards the division. With a zero base the tax value is still printed, just without the
  // parenthesis.
  if (base != Currency())
    resultado += " (" + FormatFloatBr(vTotTrib.ToExtended() * 100 / base.ToExtended()) + "%)";
  return resultado;
}

std::string TVelNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TveicProd& veic = aNFE.Det[inItem].Prod.veicProd;
  // The chassis decides whether the item is a vehicle at all, even when dv_chassi is not among the
  // chosen lines.
  if (veic.chassi.empty()) return {};

  const std::string sep = SeparadorDetalhamentos();
  std::string resultado = sep;
  // Writes one line when its member is in DetVeiculos. The value is worked out by the caller
  // before the test, so the code-to-text conversions below run even for members left out. An empty
  // value does not drop the line: its label is printed alone.
  auto linha = [&](TDetVeiculo AMembro, std::string_view ARotulo, const std::string& AValor) {
    if (DetVeiculos.Contains(AMembro)) resultado.append(ARotulo).append(AValor).append(sep);
  };
  using enum TDetVeiculo;
  // The order of these calls is the order on paper; DetVeiculos is a bit set and carries none. A
  // new member needs both its enumerator and a call here.
  linha(dv_tpOp, "TIPO DA OPERAÇÃO: ", VeiculosTipoOperStr(veic.tpOP));
  linha(dv_chassi, "CHASSI: ", veic.chassi);
  linha(dv_cCor, "CÓDIGO DA COR: ", veic.cCor);
  linha(dv_xCor, "NOME DA COR: ", veic.xCor);
  linha(dv_pot, "POTÊNCIA DO MOTOR: ", veic.pot);
  linha(dv_cilin, "CILINDRADAS: ", veic.Cilin);
  linha(dv_pesoL, "PESO LÍQUIDO: ", veic.pesoL);
  linha(dv_pesoB, "PESO BRUTO: ", veic.pesoB);
  linha(dv_nSerie, "NÚMERO DE SÉRIE: ", veic.nSerie);
  linha(dv_tpComb, "COMBUSTÍVEL: ", VeiculosCombustivelStr(veic.tpComb));
  linha(dv_nMotor, "NÚMERO DO MOTOR: ", veic.nMotor);
  linha(dv_CMT, "CAP. MÁX. TRAÇÃO: ", veic.CMT);
  linha(dv_dist, "DISTÂNCIA ENTRE EIXOS: ", veic.dist);
  linha(dv_anoMod, "ANO DO MODELO: ", std::to_string(veic.anoMod));
  linha(dv_anoFab, "ANO DE FABRICAÇÃO: ", std::to_string(veic.anoFab));
  linha(dv_tpPint, "TIPO DE PINTURA: ", veic.tpPint);
  linha(dv_tpVeic, "TIPO DE VEÍCULO: ", VeiculosTipoStr(veic.tpVeic));
  linha(dv_espVeic, "ESPÉCIE DO VEÍCULO: ", VeiculosEspecieStr(veic.espVeic));
  linha(dv_VIN, "VIN (CHASSI): ", VeiculosVinStr(veic.VIN));
  linha(dv_condVeic, "CONDIÇÃO DO VEÍCULO: ", VeiculosCondicaoStr(veic.condVeic));
  linha(dv_cMod, "CÓDIGO MARCA MODELO: ", veic.cMod);
  linha(dv_cCorDENATRAN, "CÓDIGO COR DENATRAN: ", VeiculosCorDENATRANStr(veic.cCorDENATRAN));
  linha(dv_lota, "CAPACIDADE MÁXIMA DE LOTAÇÃO: ", std::to_string(veic.lota));
  linha(dv_tpRest, "RESTRIÇÃO: ", VeiculosRestricaoStr(veic.tpRest));
  return resultado;
}

std::string TVelNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TmedCollection& meds = aNFE.Det[inItem].Prod.med;
  // Returning before the leading separator is written keeps an item without medicines from gaining
  // an empty line.
  if (meds.Count() == 0) return {};

  using enum TDetMedicamento;
  const std::string sep = SeparadorDetalhamentos();
  // From layout 4.00 on, the batch data moved to the traceability group.
  const bool comLote = aNFE.infNFe.Versao() < 4;
  std::string resultado = sep;
  for (const TmedCollectionItem& med : meds) {
    // The batch lines each obey DetMedicamentos, but the ANVISA code has no member in that set and
    // is printed for every medicine from layout 4.00 on. The price line below applies to both
    // layouts.
    if (comLote) {
      if (DetMedicamentos.Contains(dm_nLote)) resultado += "LOTE: " + med.nLote + sep;
      if (DetMedicamentos.Contains(dm_qLote)) resultado += "QTD: " + Decimais(med.qLote, 3) + sep;
      if (DetMedicamentos.Contains(dm_dFab))
        resultado += "FAB: " + DataCurtaSistema(med.dFab) + sep;
      if (DetMedicamentos.Contains(dm_dVal))
        resultado += "VAL: " + DataCurtaSistema(med.dVal) + sep;
    } else {
      resultado += "C.P. ANVISA " + med.cProdANVISA + sep;
    }
    if (DetMedicamentos.Contains(dm_vPMC) && med.vPMC > Currency())
      resultado += "PMC: R$" + FormatFloatBr(med.vPMC) + sep;
  }
  return resultado;
}

std::string TVelNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem) const {
  // The set is tested along with the index because the text starts with a separator: with no line
  // chosen, going on would return that separator alone.
  if (!ItemValido(aNFE, inItem) || DetRastros.Empty()) return {};
  const TRastroCollection& rastros = aNFE.Det[inItem].Prod.rastro;
  if (rastros.Count() == 0) return {};

  using enum TDetRastro;
  const std::string sep = SeparadorDetalhamentos();
  std::string resultado = sep;
  for (const TRastroCollectionItem& rastro : rastros) {
    if (DetRastros.Contains(dr_nLote)) resultado += "LOTE: " + rastro.nLote + sep;
    if (DetRastros.Contains(dr_qLote)) resultado += "QTD: " + FormatFloatBr(rastro.qLote) + sep;
    if (DetRastros.Contains(dr_dFab)) resultado += "FAB: " + FormatDateBr(rastro.dFab) + sep;
    if (DetRastros.Contains(dr_dVal)) resultado += "VAL: " + FormatDateBr(rastro.dVal) + sep;
    // The aggregation code needs a value as well as its member in the set, so a batch without one
    // shows no bare label. The other batch lines depend on the set only.
    if (DetRastros.Contains(dr_cAgreg) && !rastro.cAgreg.empty())
      resultado += "C.AGREGAÇÃO: " + rastro.cAgreg + sep;
  }
  return resultado;
}

std::string TVelNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TarmaCollection& armas = aNFE.Det[inItem].Prod.arma;
  if (armas.Count() == 0) return {};

  using enum TDetArmamento;
  const std::string sep = SeparadorDetalhamentos();
  std::string resultado = sep;
  // All chosen lines of one weapon come out before the next weapon starts, so a serial number can
  // be matched to its barrel and description by position.
  for (const TarmaCollectionItem& arma : armas) {
    if (DetArmamentos.Contains(da_tpArma))
      resultado += "TIPO DE ARMA: " + ArmaTipoStr(arma.tpArma) + sep;
    if (DetArmamentos.Contains(da_nSerie)) resultado += "No. SÉRIE ARMA: " + arma.nSerie + sep;
    if (DetArmamentos.Contains(da_nCano)) resultado += "No. SÉRIE CANO: " + arma.nCano + sep;
    if (DetArmamentos.Contains(da_descr)) resultado += "DESCRIÇÃO ARMA: " + arma.descr + sep;
  }
  return resultado;
}

std::string TVelNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem) const {
  if (!ItemValido(aNFE, inItem)) return {};
  const TComb& comb = aNFE.Det[inItem].Prod.comb;
  // The ANP code marks the fuel group as present. It gates everything below, including the CIDE
  // and pump meter lines.
  if (comb.cProdANP <= 0) return {};

  using enum TDetCombustivel;
  const std::string sep = SeparadorDetalhamentos();
  std::string resultado = sep;
  if (DetCombustiveis.Contains(dc_cProdANP))
    resultado += "CÓD. PRODUTO ANP: " + std::to_string(comb.cProdANP) + sep;
  // The CODIF and the temperature quantity are dropped when empty or not above 0, whereas the ANP
  // code and the state depend on the set alone.
  if (DetCombustiveis.Contains(dc_CODIF) && !comb.CODIF.empty())
    resultado += "AUTORIZAÇÃO/CODIF: " + comb.CODIF + sep;
  if (DetCombustiveis.Contains(dc_qTemp) && comb.qTemp > Currency())
    resultado += "QTD. FATURADA TEMP. AMBIENTE: " + Decimais(comb.qTemp, 4) + sep;
  if (DetCombustiveis.Contains(dc_UFCons)) resultado += "UF DE CONSUMO: " + comb.UFcons + sep;
  // dc_CIDE has no line of its own: each CIDE line follows its own member.
  if (comb.CIDE.qBCProd > Currency()) {
    // The CIDE base being above 0 stands for the whole CIDE group, so the rate and value lines
    // disappear with it even when their members are chosen.
    if (DetCombustiveis.Contains(dc_qBCProd))
      resultado += "BASE DE CÁLCULO CIDE: " + Decimais(comb.CIDE.qBCProd, 4) + sep;
    if (DetCombustiveis.Contains(dc_vAliqProd))
      resultado += "ALÍQUOTA CIDE: " + Decimais(comb.CIDE.vAliqProd, 4) + sep;
    if (DetCombustiveis.Contains(dc_vCIDE))
      resultado += "VALOR CIDE: " + FormatFloatBr(comb.CIDE.vCIDE) + sep;
  }
  // The pump meter lines do not depend on DetCombustiveis.
  const Tencerrante& enc = comb.encerrante;
  // A nozzle number above 0 marks the meter group as present. Within it only the pump number is
  // conditional; the tank and both readings are printed even when they are 0.
  if (enc.nBico > 0) {
    resultado += "ENCERRANTE" + sep;
    resultado += "BICO: " + std::to_string(enc.nBico) + sep;
    if (enc.nBomba > 0) resultado += "BOMBA: " + std::to_string(enc.nBomba) + sep;
    resultado += "TANQUE: " + std::to_string(enc.nTanque) + sep;
    resultado += "NO INÍCIO: " + Decimais(enc.vEncIni, 3) + sep;
    resultado += "NO FINAL: " + Decimais(enc.vEncFin, 3) + sep;
  }
  return resultado;
}

// ---------------------------------------------------------------- numbers

double TVelNFeDANFEClass::ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom) const {
  // The result is money or a percentage depending on the setting, so the caller must format it
  // accordingly. For example, a discount of 5 on 20 units at 10 each gives 5 * 100 / 200 = 2.5.
  // Requiring all three to be above 0 also keeps the divisor from being 0.
  const double desconto = dvDesc.ToDouble();
  if (!ImprimeDescPorPercentual) return desconto;
  if (desconto > 0 && dVUnCom > 0 && dQCom > 0) return desconto * 100 / (dVUnCom * dQCom);
  return 0;
}

bool TVelNFeDANFEClass::ManterColunaDesconto(double Value) const {
  switch (ImprimeDescAcrescItem) {
    case TnfeImprimeDescAcrescItem::idaiSempre: return true;
    case TnfeImprimeDescAcrescItem::idaiNunca: return false;
    // Value is the document's total discount, so the column is shown or hidden for all items
    // alike.
    case TnfeImprimeDescAcrescItem::idaiComValor: return Value > 0;
  }
  // Reached only when the setting holds a value outside the enumeration; the column is then
  // hidden.
  return false;
}

// The bases come from the caller, and only the one matching the mode is looked at. Taxes of 30 on
// products of 200 give 15 in ptValorProdutos; with a note total of 240 they give 12.5 in
// ptValorNF. In ptPersonalizado the arguments are ignored and the stored number is returned. A
// base that is 0 or negative gives 0.
double TVelNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF) const {
  switch (FTributosPercentual) {
    case TnfePercentualTributos::ptValorProdutos:
      return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case TnfePercentualTributos::ptValorNF:
      return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case TnfePercentualTributos::ptPersonalizado:
      return FTributosPercentualPersonalizado;
  }
  return 0;
}

// ---------------------------------------------------------------- additional data

std::string TVelNFeDANFEClass::ManterProtocolo(const TNFe& aNFE) const {
  const TnfeTipoEmissao tpEmis = aNFE.Ide.tpEmis;
  const bool contingencia =
      tpEmis == TnfeTipoEmissao::teContingencia || tpEmis == TnfeTipoEmissao::teFSDA;
  // Both conditions are needed: one of these two emission types, and a stored answer with status
  // 100. Before authorisation, or with any other status, nothing is printed.
  if (!contingencia || aNFE.procNFe.cStat != 100) return {};
  return "PROTOCOLO DE AUTORIZAÇÃO DE USO: " + aNFE.procNFe.nProt + " " +
         FormatDateTimeBr(aNFE.procNFe.dhRecbto);
}

std::string TVelNFeDANFEClass::ManterSuframa(const TNFe& aNFE) const {
  if (aNFE.Dest.ISUF.empty()) return {};
  return "INSCRIÇÃO SUFRAMA: " + aNFE.Dest.ISUF;
}

std::string TVelNFeDANFEClass::ManterPagamentos(const TNFe& aNFE) const {
  // Besides following the setting, the count test guarantees that the loop runs at least once, so
  // the ")" added at the end always has an opening to close.
  if (ExibeCampoDePagamento != TnfeInformacoesDePagamento::eipAdicionais || aNFE.pag.Count() == 0)
    return {};
  std::string resultado;
  for (const TpagCollectionItem& pag : aNFE.pag)
    MontaLadoALado(resultado, "Pagamento(s): (",
                   FormaPagamentoToDescricao(pag.tPag) + " R$" + FormatFloatBr(pag.vPag));
  return resultado + ")" + SeparadorDetalhamentos();
}

std::string TVelNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE) const {
  if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0) return {};
  std::string resultado;
  // The tests inside are independent, not alternatives, so one entry with several groups filled
  // adds a piece for each. Presence is judged by a different field per group: the key for NF-e and
  // CT-e, the model for ECF, the CNPJ for a paper NF and the number for a producer's NF.
  for (const TNFrefCollectionItem& ref : aNFE.Ide.NFref) {
    if (!ref.refNFe.empty())
      MontaLadoALado(resultado, DescrModeloNFe(ref.refNFe),
                     EntreParenteses(FormatarChaveAcesso(ref.refNFe)));
    if (!ref.refCTe.empty())
      MontaLadoALado(resultado, "CTe Ref.:", EntreParenteses(FormatarChaveAcesso(ref.refCTe)));
    const TRefECF& ecf = ref.RefECF;
    if (ecf.modelo != TnfeECFModRef::ECFModRefVazio)
      MontaLadoALado(resultado, "ECF Ref.:",
                     EntreParenteses("modelo: " + ECFModRefToStr(ecf.modelo) + " ECF: " + ecf.nECF +
                                     " COO: " + ecf.nCOO));
    const TRefNF& nf = ref.RefNF;
    if (!nf.CNPJ.empty())
      MontaLadoALado(resultado, "NF Ref.:",
                     EntreParenteses("série: " + std::to_string(nf.serie) +
                                     " número: " + std::to_string(nf.nNF) +
                                     " emit: " + FormatarCNPJouCPF(nf.CNPJ) +
                                     " modelo: " + std::to_string(nf.modelo)));
    const TRefNFP& nfp = ref.RefNFP;
    if (nfp.nNF > 0)
      MontaLadoALado(resultado, "NFP Ref.:",
                     EntreParenteses("série: " + std::to_string(nfp.serie) +
                                     " número: " + std::to_string(nfp.nNF) +
                                     " modelo: " + nfp.modelo +
                                     " emit: " + FormatarCNPJouCPF(nfp.CNPJCPF) +
                                     " IE: " + nfp.IE + " UF: " + CUFtoUF(nfp.cUF)));
  }
  // Entries may exist with none of the groups filled; the text then stays empty and gets no
  // separator.
  if (!resultado.empty()) resultado += SeparadorDetalhamentos();
  return resultado;
}

std::string TVelNFeDANFEClass::ManterContingencia(const TNFe& aNFE) const {
  using enum TnfeTipoEmissao;
  // There is no default on purpose of the listing: each emission type is named, and a value not
  // listed falls through to the empty text.
  switch (aNFE.Ide.tpEmis) {
    case teContingencia:
    case teSCAN:
    case teFSDA:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP:
    case teOffLine:
      return "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;";
    case teDPEC: {
      const TIde& ide = aNFE.Ide;
      // A start of 0 means none was given. Formatting it would print the calendar's day zero as if
      // it were a real date, so a space keeps the label with an empty value; the reason gets the
      // same treatment.
      const std::string inicio = ide.dhCont == 0 ? " " : DataHoraSistema(ide.dhCont);
      const std::string motivo = ide.xJust.empty() ? " " : ide.xJust;
      return "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL "
             "DO BRASIL;DATA/HORA INÍCIO: " +
             inicio + ";MOTIVO CONTINGÊNCIA: " + motivo + ";";
    }
    case teNormal:
      break;
  }
  return {};
}

std::string TVelNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE) const {
  // The order of these calls is the printing order. Nothing is inserted between the pieces, so a
  // line break appears only where a piece carries a ";" itself.
  std::string texto = ManterProtocolo(aNFE);
  texto += ManterSuframa(aNFE);
  texto += ManterPagamentos(aNFE);
  texto += ManterDocreferenciados(aNFE);
  texto += ManterInfAdFisco(aNFE);
  texto += ManterObsFisco(aNFE);
  texto += ManterProcreferenciado(aNFE);
  texto += ManterInfContr(aNFE);
  texto += ManterInfCompl(aNFE);
  texto += ManterContingencia(aNFE);
  // Every ";", the document's own ones included, becomes a line break.
  return FastStringReplace(texto, ";", sLineBreak);
}

}  // namespace velmora
