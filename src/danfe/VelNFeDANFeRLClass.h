// The base report form of every DANFE layout, and the driver routines that
// turn a list of notes into one preview/print job or one PDF file.
//
// A form is created per note for one job and freed when the job ends; it
// refers to its note and to the DANFE component without owning them. The
// layouts do all their work in the events of their report, while the engine
// generates the pages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "document/nfeConversao.h"
#include "report/PdfExport.h"
#include "report/Report.h"
#include "util/VelTypes.h"

namespace velmora {

class TNFe;
class TProd;
class TProcNFe;
class TVelNFeDANFeRL;

class TfrlDANFeRL {
 public:
  TfrlDANFeRL();
  virtual ~TfrlDANFeRL();
  TfrlDANFeRL(const TfrlDANFeRL&) = delete;
  TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

  // Creates a form of one layout class.
  using TFabricaForm = std::function<std::unique_ptr<TfrlDANFeRL>()>;

  // One job for all notes (in order, page numbers restarting for each):
  // the engine's preview when ADANFe.MostraPreview is on, else the printer.
  // An empty list does nothing. The forms are freed in every case.
  static void Imprimir(const TFabricaForm& ACriar, TVelNFeDANFeRL& ADANFe,
                       const std::vector<const TNFe*>& ANotas);
  // One PDF file for one note. A generation error is shown by the engine
  // and the pages generated before it are written all the same. Returns
  // whether a file was written (false when no page was generated).
  static bool SalvarPDF(const TFabricaForm& ACriar, TVelNFeDANFeRL& ADANFe, const TNFe& ANFe,
                        const std::string& AFile);

  template <class TForm>
  static void Imprimir(TVelNFeDANFeRL& ADANFe, const std::vector<const TNFe*>& ANotas) {
    Imprimir(Fabrica<TForm>(), ADANFe, ANotas);
  }
  template <class TForm>
  static bool SalvarPDF(TVelNFeDANFeRL& ADANFe, const TNFe& ANFe, const std::string& AFile) {
    return SalvarPDF(Fabrica<TForm>(), ADANFe, ANFe, AFile);
  }
  template <class TForm>
  static TFabricaForm Fabrica() {
    return [] { return std::unique_ptr<TfrlDANFeRL>(std::make_unique<TForm>()); };
  }

  // The PDF document title: "DANFE - Nota fiscal nº " and the number in
  // nine digits grouped by points (1234 gives 000.001.234).
  static std::string TituloPDF(const TNFe& ANFe);
  // A note number as the pattern "000,000,000" prints it in Brazil: at
  // least nine digits, grouped by three with points (123 gives 000.000.123).
  static std::string NumeroAgrupado(std::int64_t ANumero);
  // The PDF keywords: number, issue date, recipient, its document and the total.
  static std::string PalavrasChavePDF(const TNFe& ANFe);
  // The protocol of a note as the layouts print it: number, blank, reception
  // date-time (left out when absent).
  static std::string ProtocoloComData(const TProcNFe& AProc);
  // The payment kind of the invoice line of a note before layout 4.00, by
  // Ide.indPag: "PAGAMENTO A VISTA", "PAGAMENTO A PRAZO", "OUTROS", or ""
  // without an indication (never a design's sample text); soComFatura when
  // the line then prints only to carry an invoice number (ipOutras, ipNenhum).
  struct TPagamentoFatura {
    std::string texto;
    bool soComFatura = false;
  };
  static TPagamentoFatura PagamentoFatura(TnfeIndicadorPagamento AIndPag);

  // The control named `nome` anywhere in the form (or in `onde`), of type T.
  // A missing name or another type throws std::logic_error: the names are
  // the design's, so that is a fault of the code, not of the note.
  template <class T = report::Control>
  T& Ctl(std::string_view nome) const {
    return Ctl<T>(RLNFe, nome);
  }
  template <class T = report::Control>
  static T& Ctl(const report::Container& onde, std::string_view nome) {
    report::Control* achado = onde.Find(nome);
    // Mostly asked as its own class: the exact type is checked first.
    T* c = achado && typeid(*achado) == typeid(T) ? static_cast<T*>(achado) : dynamic_cast<T*>(achado);
    if (!c) throw std::logic_error("DANFE: controle não encontrado: " + std::string(nome));
    return *c;
  }

  // Rescales the form by the factor: the report's font and every control's
  // position, size and own font.
  void Reescalar(double AFator);

  // ---- the form's members

  report::Report RLNFe{"RLNFe"};
  report::PdfExport RLPDFFilter1;

  const TNFe* fpNFe = nullptr;          // the note laid out (not owned)
  TVelNFeDANFeRL* fpDANFe = nullptr;    // the settings (not owned)
  report::Color fpCorDestaqueProdutos;  // item highlight: $00E5E5E5 (RGB 229, 229, 229)
  // Width correction of left-aligned value fields in the font pass: 0 for
  // preview and print, 10 for PDF (units).
  int fpAuxDiferencaPDF = 0;
  // The print date-time the page shows; 0 (the default) takes the clock's
  // at preparation. Set to a fixed moment for reproducible pages.
  TDateTime fpDataHoraImpressao = 0;
  int fpLinhasUtilizadas = 0;
  int fpQuantItens = 0;
  int fpItemAtual = 0;

 private:
  // Sets the note, the component and the scaling of a new form.
  static void PrepararForm(TfrlDANFeRL& AForm, TVelNFeDANFeRL& ADANFe, const TNFe& ANFe);
};

}  // namespace velmora
