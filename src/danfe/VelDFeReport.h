// First level of the DANFE component: the report settings every fiscal
// document report shares (printer, copies, preview, PDF folder and name,
// header texts, margins, logo, decimals of quantities and unit values,
// scaling).
//
// Plain settings are public fields; the ones whose setters apply a rule are
// read through a function of the same name and written through SetXxx.
// No Qt here: these settings are tested without a GUI.
#pragma once

#include <string>
#include <string_view>

#include "nfe/VelComponent.h"

namespace velmora {

// Line break inside DANFE texts.
inline constexpr std::string_view sLineBreak = "\r\n";

// How quantities and unit values are formatted: by a count of decimals
// (qCom / vUnCom) or by the number masks (MaskqCom / MaskvUnCom).
enum class TDetFormato { tdetInteger, tdetMascara };

// Decimals of quantities and unit values; owned by the report, named
// "CasasDecimais".
class TCasasDecimais : public TVelComponent {
 public:
  explicit TCasasDecimais(TVelComponent* AOwner);

  TDetFormato Formato = TDetFormato::tdetInteger;
  std::string MaskqCom = ",0.00";
  std::string MaskvUnCom = ",0.00";

  int qCom() const { return FqCom; }
  // Clamped to 0..4.
  void SetqCom(int AValue);
  int vUnCom() const { return FvUnCom; }
  // Clamped to 0..10.
  void SetvUnCom(int AValue);

 private:
  int FqCom = 2;
  int FvUnCom = 2;
};

// Placement of the logo when it takes the whole issuer box; owned by the
// report, named "ExpandeLogoMarcaConfig". Positions and sizes are pixels of
// the layout; while all four are 0 the layout's own box is kept.
class TExpandeLogoMarcaConfig : public TVelComponent {
 public:
  explicit TExpandeLogoMarcaConfig(TVelComponent* AOwner);

  int Altura = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  bool Dimensionar = false;  // keep the image's proportions when it is fitted
  bool Esticar = true;       // stretch the image to its box
};

class TVelDFeReport : public TVelComponent {
 public:
  explicit TVelDFeReport(TVelComponent* AOwner = nullptr);
  ~TVelDFeReport() override;

  // The name of the object's most derived class, without namespaces
  // ("TVelNFeDANFEClass"); used in the messages of unimplemented operations.
  std::string ClassName() const;

  // ---- virtual operations (this order is kept by the derived classes)

  // Folder extension applied to the PDF folder when UsaSeparadorPathPDF is
  // on; here the folder unchanged.
  virtual std::string GetSeparadorPathPDF(const std::string& aInitialPath) const;
  // dValor by CasasDecimais: the mask MaskqCom with Formato tdetMascara,
  // else qCom decimals with thousands grouping. dForcarDecimais false drops
  // the decimals of a whole number (every caller passes true).
  virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = true) const;
  // The same with MaskvUnCom and vUnCom.
  virtual std::string FormatarValorUnitario(double dValor) const;

  // ---- settings with rules

  // Printer copies; a negative value is ignored.
  int NumCopias() const { return FNumCopias; }
  void SetNumCopias(int AValue);

  // The PDF folder, always ending in "/": the stored folder trimmed, or
  // the program's "pdf" folder (PastasDoPrograma) when none is stored; with
  // UsaSeparadorPathPDF, extended by GetSeparadorPathPDF. Nothing is created.
  std::string PathPDF() const;
  // A value equal to the stored one does nothing; otherwise it is trimmed.
  // A path whose last part has an extension is a file: its folder part
  // becomes the PDF folder and its name goes to SetNomeDocumento. A blank
  // value (or one without a folder part) leaves the folder as it was.
  void SetPathPDF(std::string_view AValue);

  // PDF file name; empty means one name per note.
  const std::string& NomeDocumento() const { return FNomeDocumento; }
  // A value equal to the stored one does nothing; otherwise it is trimmed, a
  // folder part becomes the PDF folder, and the name left, when not empty,
  // is stored with ".pdf" added if it has no extension. A blank value
  // stores nothing: the previous name stays.
  void SetNomeDocumento(std::string_view AValue);

  // Full path of the PDF file last written; several joined by CR LF.
  const std::string& ArquivoPDF() const { return FArquivoPDF; }

  // ---- plain settings

  std::string Impressora;  // empty: the current printer
  bool MostraPreview = true;
  bool MostraSetup = false;
  bool MostraStatus = true;
  bool UsaSeparadorPathPDF = false;
  std::string Logo;  // path of an image file, or the image data itself
  std::string Sistema = "Velmora - velmora.com.br";
  std::string Usuario;
  std::string Fax;
  std::string Site;
  std::string Email;
  // Page margins in millimetres.
  double MargemInferior = 8;
  double MargemSuperior = 8;
  double MargemEsquerda = 6;
  double MargemDireita = 5.1;
  bool ExpandeLogoMarca = false;
  TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig{this};
  TCasasDecimais CasasDecimais{this};
  bool AlterarEscalaPadrao = false;
  int NovaEscala = 96;  // pixels per inch

 protected:
  // Written by the PDF export of the derived component.
  void SetArquivoPDF(std::string_view AValue) { FArquivoPDF = AValue; }

 private:
  int FNumCopias = 1;
  std::string FPathPDF;
  std::string FNomeDocumento;
  std::string FArquivoPDF;
};

}  // namespace velmora
