/*
 * Holds the rules behind the shared report settings: limits on decimals, number formatting, and
 * the split of a given path into PDF folder and file name. The two path setters feed each other:
 * SetPathPDF passes a file name on to SetNomeDocumento, which in turn stores a folder part it
 * finds. PathPDF works out the default folder and the optional extension on reading, without
 * storing either.
 */
#include "danfe/VelDFeReport.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "util/VelPastas.h"
#include "util/VelUtil.h"

namespace velmora {

namespace {

// Only "/" separates folders; a backslash counts as part of a name.
constexpr char kDelimitador = '/';

// Folder part of a path, its delimiter included ("" when there is none).
std::string_view ExtrairPasta(std::string_view APath) {
  // The result is a view into APath, so the caller's text must outlive it.
  const auto pos = APath.rfind(kDelimitador);
  return pos == std::string_view::npos ? std::string_view() : APath.substr(0, pos + 1);
}

// The path without its folder part.
std::string_view ExtrairNome(std::string_view APath) {
  const auto pos = APath.rfind(kDelimitador);
  return pos == std::string_view::npos ? APath : APath.substr(pos + 1);
}

// Extension of the path's last part, its dot included ("" when none):
// "a/b.c.pdf" gives ".pdf", "a.b/c" gives "".
std::string_view ExtrairExtensao(std::string_view APath) {
  const std::string_view nome = ExtrairNome(APath);
  // Searching the name alone keeps a dot in a folder from counting.
  const auto pos = nome.rfind('.');
  return pos == std::string_view::npos ? std::string_view() : nome.substr(pos);
}

std::string FormatarPorCasas(double dValor, TDetFormato AFormato, const std::string& AMascara,
                             int ACasas) {
  // With a mask ACasas is ignored.
  if (AFormato == TDetFormato::tdetMascara) return FormatFloatBr(dValor, AMascara);
  return FormatFloatBr(dValor, FloatMask(ACasas, true));
}

}  // namespace

// ---------------------------------------------------------------- sub-objects

TCasasDecimais::TCasasDecimais(TVelComponent* AOwner) : TVelComponent(AOwner) {
  SetName("CasasDecimais");
}

void TCasasDecimais::SetqCom(int AValue) {
  // So -3 is stored as 0 and 7 as 4.
  FqCom = AValue < 1 ? 0 : (AValue > 3 ? 4 : AValue);
}

void TCasasDecimais::SetvUnCom(int AValue) {
  FvUnCom = AValue < 1 ? 0 : (AValue > 9 ? 10 : AValue);
}

TExpandeLogoMarcaConfig::TExpandeLogoMarcaConfig(TVelComponent* AOwner) : TVelComponent(AOwner) {
  SetName("ExpandeLogoMarcaConfig");
}

// ---------------------------------------------------------------- report

TVelDFeReport::TVelDFeReport(TVelComponent* AOwner) : TVelComponent(AOwner) {}

TVelDFeReport::~TVelDFeReport() = default;

std::string TVelDFeReport::ClassName() const {
  // The class is polymorphic, so typeid on the object gives its run-time type.
  const char* interno = typeid(*this).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as deleter. If demangling fails,
  // the raw name is used.
  const std::unique_ptr<char, void (*)(void*)> legivel(
      abi::__cxa_demangle(interno, nullptr, nullptr, &status), std::free);
  const std::string nome = (status == 0 && legivel) ? legivel.get() : interno;
  // "velmora::TVelNFeDANFEClass" or "(anonymous namespace)::X": keep the last part.
  const auto pos = nome.rfind("::");
  return pos == std::string::npos ? nome : nome.substr(pos + 2);
}

std::string TVelDFeReport::GetSeparadorPathPDF(const std::string& aInitialPath) const {
  return aInitialPath;
}

std::string TVelDFeReport::FormatarQuantidade(double dValor, bool dForcarDecimais) const {
  // isfinite is needed because infinity equals its own trunc and would pass as whole.
  const bool inteiro = std::isfinite(dValor) && dValor == std::trunc(dValor);
  const int casas = (!dForcarDecimais && inteiro) ? 0 : CasasDecimais.qCom();
  return FormatarPorCasas(dValor, CasasDecimais.Formato, CasasDecimais.MaskqCom, casas);
}

std::string TVelDFeReport::FormatarValorUnitario(double dValor) const {
  return FormatarPorCasas(dValor, CasasDecimais.Formato, CasasDecimais.MaskvUnCom,
                          CasasDecimais.vUnCom());
}

void TVelDFeReport::SetNumCopias(int AValue) {
  // Zero is accepted; AjustarImpressora then leaves the printer's own count.
  if (AValue >= 0) FNumCopias = AValue;
}

std::string TVelDFeReport::PathPDF() const {
  std::string pasta = Trim(FPathPDF);
  if (pasta.empty()) pasta = PastasDoPrograma().PDF;
  // The delimiter is ensured again because an override may return a folder without it.
  if (UsaSeparadorPathPDF) pasta = PathWithDelim(GetSeparadorPathPDF(pasta));
  return pasta;
}

void TVelDFeReport::SetPathPDF(std::string_view AValue) {
  if (AValue == FPathPDF) return;
  const std::string caminho = Trim(AValue);
  std::string_view pasta = caminho;
  std::string_view arquivo;
  // "out/nota.pdf" splits into "out/" and "nota.pdf". A folder with a dot in its last part, such
  // as "out/v1.2", needs a closing "/" to be taken as a folder.
  if (!ExtrairExtensao(caminho).empty()) {
    arquivo = ExtrairNome(caminho);
    pasta = ExtrairPasta(caminho);
  }
  if (!pasta.empty()) FPathPDF = PathWithDelim(pasta);
  // This name has no folder part, so the call cannot replace the folder just stored.
  if (!arquivo.empty()) SetNomeDocumento(arquivo);
}

void TVelDFeReport::SetNomeDocumento(std::string_view AValue) {
  if (AValue == FNomeDocumento) return;
  const std::string caminho = Trim(AValue);
  std::string_view arquivo = caminho;
  const std::string_view pasta = ExtrairPasta(caminho);
  if (!pasta.empty()) {
    FPathPDF = PathWithDelim(pasta);
    arquivo = ExtrairNome(caminho);
  }
  // For "out/" the folder is already stored and the previous name stays.
  if (arquivo.empty()) return;
  FNomeDocumento = arquivo;
  // "nota" becomes "nota.pdf", while "nota.1" already has an extension and stays.
  if (ExtrairExtensao(arquivo).empty()) FNomeDocumento += ".pdf";
}

}  // namespace velmora
