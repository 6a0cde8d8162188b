// Fourth level of the DANFE component: the DANFE drawn through the report
// engine. Adds the look settings of the layouts (fonts, column widths, row
// heights, watermark) and implements the print operations: preview or
// print of one job for all notes, and one PDF file per note.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "danfe/VelNFeDANFEClass.h"
#include "report/ReportTypes.h"

namespace velmora {

class TfrlDANFeRL;

// Font family of the DANFE's captions and values.
enum class TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// Fonts of the layouts; owned by the component, named "Fonte". Sizes are points.
class TFonte : public TVelComponent {
 public:
  explicit TFonte(TVelComponent* AOwner);

  TNomeFonte Nome = TNomeFonte::nfTimesNewRoman;
  bool Negrito = false;
  int TamanhoFonteRazaoSocial = 8;
  int TamanhoFonteEndereco = 0;  // 0: the layout's own size
  int TamanhoFonteInformacoesComplementares = 8;
  int TamanhoFonteDemaisCampos = 8;
};

class TVelNFeDANFeRL : public TVelNFeDANFEClass {
 public:
  explicit TVelNFeDANFeRL(TVelComponent* AOwner = nullptr);
  ~TVelNFeDANFeRL() override;

  // ---- virtual operations, after those of TVelNFeDANFEClass

  // Whether the EAN column is printed (landscape layout); forced off while
  // TipoDANFE is tiRetrato.
  virtual void SetExibeEAN(bool AValue);
  // Stores the value, then switches ExibeEAN off for tiRetrato.
  void SetTipoDANFE(TnfeTipoImpressao AValue) override;
  // Whether this build has a form of its own for the layout (a layout
  // without one prints in portrait).
  static bool LayoutDisponivel(TnfeTipoImpressao ATipo);

  // One job for ANFe, or for every note of the linked NF-e component in
  // collection order: the preview when MostraPreview is on, else the
  // printer. Without a note and without a linked NF-e component, nothing
  // happens.
  void ImprimirDANFE(const TNFe* ANFe = nullptr) override;
  // Sets Cancelada around ImprimirDANFE (cleared again also when it raises).
  void ImprimirDANFECancelado(const TNFe* ANFe = nullptr) override;
  // One PDF file for ANFe, or one per note of the linked NF-e component:
  // PathPDF + NomeDocumento when a name is set, else PathPDF + the 44
  // digits of the key + "-nfe.pdf". ArquivoPDF lists the files (CR LF
  // between them). Path errors raise velmora::Exception and stop the
  // export; the files written before stay and ArquivoPDF keeps their paths.
  void ImprimirDANFEPDF(const TNFe* ANFe = nullptr) override;

  bool ExibeEAN() const { return FExibeEAN; }

  // ---- plain settings

  std::string MarcadAgua;   // path of a watermark picture, printed when the file exists
  int LarguraCodProd = 54;  // width of the item-code column, units
  TFonte Fonte{this};
  int AltLinhaComun = 30;       // common row height of the header and block boxes, units
  int EspacoEntreProdutos = 7;  // item-line height when above the layout's minimum (12)
  bool AlternaCoresProdutos = false;
  bool LogoemCima = false;
  bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;
  report::Color CorDestaqueProdutos = report::kWhite;  // kept; no layout reads it
  int TamanhoLogoHeight = 0;                           // kept; no layout reads these five
  int TamanhoLogoWidth = 0;
  int RecuoEndereco = 0;
  int RecuoEmpresa = 0;
  int RecuoLogo = 0;

  // The path ImprimirDANFEPDF gives the PDF of ANFe.
  std::string NomeArquivoPDF(const TNFe& ANFe) const;

  // The form the driver creates for a layout setting (portrait for a
  // layout without a form of its own).
  static std::function<std::unique_ptr<TfrlDANFeRL>()> FormDoLayout(TnfeTipoImpressao ATipo);

 private:
  bool FExibeEAN = false;
};

}  // namespace velmora
