/*
 * Turns the values of a note into the text a layout prints, and gives the print operations a
 * default that raises until a derived class overrides it. The text functions are const and read
 * the public settings on each call, so a changed setting affects only the texts built afterwards.
 * ManterXProd builds on ManterinfAdProd, which takes its separator from SeparadorDetalhamentos;
 * the paired units, quantities and unit values use sLineBreak directly and break the line whatever
 * that setting says. Cancelada is switched around a cancelled print and read back through
 * NotaCancelada.
 */
#include "danfe/VelDFeDANFeReport.h"

#include "document/nfeNFe.h"
#include "nfe/VelNFe.h"
#include "nfe/VelNFeException.h"
#include "util/VelUtil.h"
#include "util/VelValidador.h"

namespace velmora {

namespace {

// "<xCampo>: <xTexto>" of each entry joined by ";", then "; " after the
// last; empty without entries.
template <class Lista>
std::string JuntarObservacoes(const Lista& AObservacoes) {
  // An empty result doubles as the test for the first entry: even an entry with two empty fields
  // adds ": ", so no separator is lost. Entries A/1 and B/2 give "A: 1;B: 2; ".
  std::string resultado;
  for (const auto& obs : AObservacoes) {
    if (!resultado.empty()) resultado += ';';
    resultado += obs.xCampo + ": " + obs.xTexto;
  }
  if (!resultado.empty()) resultado += "; ";
  return resultado;
}

}  // namespace

TVelDFeDANFeReport::TVelDFeDANFeReport(TVelComponent* AOwner) : TVelDFeReport(AOwner) {}

TVelDFeDANFeReport::~TVelDFeDANFeReport() = default;

// The NF-e component's folder-separation rule is not part of this program,
// so GetSeparadorPathPDF keeps the base version (the folder unchanged).

void TVelDFeDANFeReport::SetVelNFe(TVelComponent* N) {
  // Compared as TVelComponent pointers because N may be some other component. A null N passes the
  // type check below and breaks the link; the check comes before the base call so that a wrong
  // type changes nothing.
  if (N == static_cast<TVelComponent*>(GetVelNFe())) return;
  auto* nfe = dynamic_cast<TVelNFe*>(N);
  if (N != nullptr && nfe == nullptr)
    throw EVelNFeException("VelDANFE.NFE deve ser do tipo TVelNFe");
  IVelNFeDANFE::SetVelNFe(nfe);
}

void TVelDFeDANFeReport::SetTipoDANFE(TnfeTipoImpressao AValue) { FTipoDANFE = AValue; }

void TVelDFeDANFeReport::NaoImplementado(std::string_view AOperacao) const {
  // ClassName gives the run-time class, so the message names the derived component that lacks the
  // operation.
  throw EVelNFeException(std::string(AOperacao) + " não implementado em: " + ClassName());
}

void TVelDFeDANFeReport::ImprimirDANFE(const TNFe*) { NaoImplementado("ImprimirDANFE"); }

void TVelDFeDANFeReport::ImprimirDANFECancelado(const TNFe* ANFe) {
  // The flag has to be on before the virtual call, since a layout asking NotaCancelada reads it
  // while printing. Both exits leave it false, so the next ordinary print is not marked by it.
  Cancelada = true;
  try {
    ImprimirDANFE(ANFe);
  } catch (...) {
    Cancelada = false;
    throw;
  }
  Cancelada = false;
}

void TVelDFeDANFeReport::ImprimirDANFEResumido(const TNFe*) {
  NaoImplementado("ImprimirDANFEResumido");
}
void TVelDFeDANFeReport::ImprimirDANFEPDF(const TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TVelDFeDANFeReport::ImprimirDANFEResumidoPDF(const TNFe*) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TVelDFeDANFeReport::ImprimirEVENTO(const TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TVelDFeDANFeReport::ImprimirEVENTOPDF(const TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TVelDFeDANFeReport::ImprimirINUTILIZACAO(const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAO");
}
void TVelDFeDANFeReport::ImprimirINUTILIZACAOPDF(const TNFe*) {
  NaoImplementado("ImprimirINUTILIZACAOPDF");
}

// ---------------------------------------------------------------- texts

bool TVelDFeDANFeReport::ItemValido(const TNFe& aNFE, int inItem) {
  // With no items Count is 0 and every index is refused.
  return inItem >= 0 && inItem < aNFE.Det.Count();
}

std::string TVelDFeDANFeReport::SeparadorDetalhamentos() const {
  return std::string(QuebraLinhaEmDetalhamentos ? sLineBreak : " - ");
}

std::string TVelDFeDANFeReport::ManterCodigo(std::string_view scEAN,
                                             std::string_view scProd) const {
  // Trimmed before the tests, so a GTIN of blanks falls back to the own code. The match with "SEM
  // GTIN" is exact, including case.
  std::string ean = Trim(scEAN);
  if (ImprimeCodigoEan && !ean.empty() && ean != "SEM GTIN") return ean;
  return Trim(scProd);
}

std::string TVelDFeDANFeReport::ManterNomeImpresso(std::string_view sXNome,
                                                   std::string_view sXFant) const {
  return std::string(ImprimeNomeFantasia && !sXFant.empty() ? sXFant : sXNome);
}

std::string TVelDFeDANFeReport::ManterUnidades(std::string_view sUCom,
                                               std::string_view sUTrib) const {
  std::string resultado = Trim(sUCom);
  const std::string trib = Trim(sUTrib);
  // The break is added even when the commercial unit is blank, which keeps the taxable unit on the
  // second line.
  if (!trib.empty()) resultado.append(sLineBreak).append(trib);
  return resultado;
}

std::string TVelDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib) const {
  std::string resultado = FormatarQuantidade(dQCom);
  // Zero and negative quantities leave a single line.
  if (dQTrib > 0) resultado.append(sLineBreak).append(FormatarQuantidade(dQTrib));
  return resultado;
}

std::string TVelDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib) const {
  std::string resultado = FormatarValorUnitario(dVCom);
  if (dVTrib > 0) resultado.append(sLineBreak).append(FormatarValorUnitario(dVTrib));
  return resultado;
}

std::string TVelDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe) const {
  const TInfAdic& adic = ANFe.InfAdic;
  std::string resultado = adic.infAdFisco;
  // The emptiness test must come first, because back() on an empty string is undefined. Only the
  // separator is added here; infCpl itself comes from ManterInfCompl.
  if (!resultado.empty() && !adic.infCpl.empty() && resultado.back() != ';') resultado += "; ";
  return resultado;
}

std::string TVelDFeDANFeReport::TrataDocumento(std::string_view sCNPJCPF) const {
  if (sCNPJCPF.empty()) return {};
  // The length is that of the text as received, so the label relies on a document without its
  // mask: 14 characters means CNPJ, any other length CPF.
  return (Utf8Length(sCNPJCPF) == 14 ? " CNPJ: " : " CPF: ") + FormatarCNPJouCPF(sCNPJCPF);
}

std::string TVelDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem) const {
  // The index is checked before Det is read; the other two modes give an empty text here, so
  // ManterXProd then returns the bare description.
  if (ExibeInforAdicProduto != TinfAdcProd::infDescricao || !ItemValido(aNFE, inItem)) return {};
  const std::string separador = SeparadorDetalhamentos();
  const std::string texto =
      FastStringReplace(Trim(aNFE.Det[inItem].infAdProd), ";", separador);
  // The leading separator detaches the text from the description before it: with " - ", "A;B"
  // becomes " - A - B".
  return texto.empty() ? texto : separador + texto;
}

std::string TVelDFeDANFeReport::ManterInfCompl(const TNFe& ANFe) const {
  return ANFe.InfAdic.infCpl;
}

std::string TVelDFeDANFeReport::ManterInfContr(const TNFe& ANFe) const {
  if (!ImprimeInfContr) return {};
  return JuntarObservacoes(ANFe.InfAdic.obsCont);
}

std::string TVelDFeDANFeReport::ManterObsFisco(const TNFe& ANFe) const {
  return JuntarObservacoes(ANFe.InfAdic.obsFisco);
}

std::string TVelDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe) const {
  std::string resultado;
  for (const auto& proc : ANFe.InfAdic.procRef) {
    if (!resultado.empty()) resultado += ';';
    resultado += "PROCESSO OU ATO CONCESSÓRIO Nº: " + proc.nProc +
                 " - ORIGEM: " + indProcToDescrStr(proc.indProc);
  }
  if (!resultado.empty()) resultado += "; ";
  return resultado;
}

std::string TVelDFeDANFeReport::ManterVprod(double dVProd, double dvDesc) const {
  // For a value of 100 and a discount of 10 this prints "90,00" when net and "100,00" otherwise.
  return FormatFloatBr(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

std::string TVelDFeDANFeReport::ManterCst(TnfeCRT dCRT, TnfeCSOSNIcms dCSOSN,
                                          TnfeCSTIcms dCST) const {
  // The regime alone decides which code is converted; the other argument is ignored.
  return CRTUsaCSOSN(dCRT) ? CSOSNIcmsToStr(dCSOSN) : CSTICMSToStr(dCST);
}

bool TVelDFeDANFeReport::NotaCancelada(const TNFe& aNFE) const {
  return Cancelada || EventoCancelaNFe(aNFE.EventoCancelamento);
}

std::string TVelDFeDANFeReport::ManterdvTotTrib(double dvTotTrib) const {
  return FormatFloatBr(ExibeTotalTributosItem ? dvTotTrib : 0.0);
}

std::string TVelDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem) const {
  // Needed although ManterinfAdProd checks the index too, because Det is read here first.
  if (!ItemValido(aNFE, inItem)) return {};
  return aNFE.Det[inItem].Prod.xProd + ManterinfAdProd(aNFE, inItem);
}

}  // namespace velmora
