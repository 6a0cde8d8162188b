/*
 * Prints NF-e DANFEs or saves them as PDF by picking a form class from the layout setting and
 * handing it, with the notes, to the static routines of TfrlDANFeRL. A note passed by the caller
 * is used alone; otherwise the notes come from the linked TVelNFe component. The PDF path also
 * records the saved file names in ArquivoPDF as it goes. The layout and EAN setters work as a
 * pair, so the layout has to be set first.
 */
#include "danfe/VelNFeDANFeRL.h"

#include <vector>

#include "danfe/VelNFeDANFeRLClass.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLSimplificado.h"
#include "document/nfeNFe.h"
#include "nfe/VelNFe.h"
#include "util/VelDFeUtil.h"
#include "util/VelUtil.h"

namespace velmora {

namespace {

// The form class of a layout setting.
TfrlDANFeRL::TFabricaForm FabricaDoLayout(TnfeTipoImpressao ATipo) {
  switch (ATipo) {
    case TnfeTipoImpressao::tiSimplificado:
      return TfrlDANFeRL::Fabrica<TfrlDANFeRLSimplificado>();
    case TnfeTipoImpressao::tiPaisagem:
      return TfrlDANFeRL::Fabrica<TfrlDANFeRLPaisagem>();
    // Portrait is the fallback too: a layout for which LayoutDisponivel is false still gets a
    // form.
    default:
      return TfrlDANFeRL::Fabrica<TfrlDANFeRLRetrato>();
  }
}

}  // namespace

TFonte::TFonte(TVelComponent* AOwner) : TVelComponent(AOwner) { SetName("Fonte"); }

TVelNFeDANFeRL::TVelNFeDANFeRL(TVelComponent* AOwner) : TVelNFeDANFEClass(AOwner) {}

TVelNFeDANFeRL::~TVelNFeDANFeRL() = default;

// Portrait never keeps the EAN on. A true given while portrait is active is lost, so it must be
// set again after changing to another layout.
void TVelNFeDANFeRL::SetExibeEAN(bool AValue) {
  FExibeEAN = TipoDANFE() == TnfeTipoImpressao::tiRetrato ? false : AValue;
}

void TVelNFeDANFeRL::SetTipoDANFE(TnfeTipoImpressao AValue) {
  TVelNFeDANFEClass::SetTipoDANFE(AValue);
  // Covers the opposite order from SetExibeEAN, when the EAN was switched on before portrait was
  // chosen.
  if (AValue == TnfeTipoImpressao::tiRetrato) FExibeEAN = false;
}

bool TVelNFeDANFeRL::LayoutDisponivel(TnfeTipoImpressao ATipo) {
  return ATipo == TnfeTipoImpressao::tiRetrato || ATipo == TnfeTipoImpressao::tiPaisagem ||
         ATipo == TnfeTipoImpressao::tiSimplificado;
}

void TVelNFeDANFeRL::ImprimirDANFE(const TNFe* ANFe) {
  // Holds pointers into the component's collection, not copies, so the collection must not change
  // while printing runs. Without a note and a component the list is passed on empty.
  std::vector<const TNFe*> notas;
  if (ANFe) {
    notas.push_back(ANFe);
  } else if (TVelNFe* nfe = VelNFe()) {
    const TNotasFiscais& colecao = nfe->NotasFiscais();
    for (int i = 0; i < colecao.Count(); ++i) notas.push_back(&colecao[i].NFe);
  }
  TfrlDANFeRL::Imprimir(FabricaDoLayout(TipoDANFE()), *this, notas);
}

void TVelNFeDANFeRL::ImprimirDANFECancelado(const TNFe* ANFe) {
  TVelNFeDANFEClass::ImprimirDANFECancelado(ANFe);
}

std::function<std::unique_ptr<TfrlDANFeRL>()> TVelNFeDANFeRL::FormDoLayout(TnfeTipoImpressao ATipo) {
  return FabricaDoLayout(ATipo);
}

std::string TVelNFeDANFeRL::NomeArquivoPDF(const TNFe& ANFe) const {
  // Blanks only decide whether a name was given; the name itself is used untrimmed and gets no
  // extension. Nothing is put between folder and name either.
  if (!Trim(NomeDocumento()).empty()) return PathPDF() + NomeDocumento();
  return PathPDF() + ChaveAcessoDe(ANFe.infNFe.ID) + "-nfe.pdf";
}

void TVelNFeDANFeRL::ImprimirDANFEPDF(const TNFe* ANFe) {
  // Cleared first so that a failure cannot leave the name from an earlier run. For a single note
  // the name is stored only after SalvarPDF has returned.
  SetArquivoPDF("");
  const TfrlDANFeRL::TFabricaForm fabrica = FabricaDoLayout(TipoDANFE());
  if (ANFe) {
    const std::string arquivo = NomeArquivoPDF(*ANFe);
    TfrlDANFeRL::SalvarPDF(fabrica, *this, *ANFe, arquivo);
    SetArquivoPDF(arquivo);
    return;
  }
  TVelNFe* nfe = VelNFe();
  if (!nfe) return;
  const TNotasFiscais& colecao = nfe->NotasFiscais();
  std::string arquivos;
  for (int i = 0; i < colecao.Count(); ++i) {
    const std::string arquivo = NomeArquivoPDF(colecao[i].NFe);
    TfrlDANFeRL::SalvarPDF(fabrica, *this, colecao[i].NFe, arquivo);
    arquivos += arquivo;
    // No break follows the last name. If the third of three notes fails, the property holds the
    // first two names, each followed by a line break.
    if (i < colecao.Count() - 1) arquivos += sLineBreak;
    SetArquivoPDF(arquivos);  // kept as gathered when a later note fails
  }
}

}  // namespace velmora
