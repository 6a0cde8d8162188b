// What the two A4 DANFE forms (portrait and landscape) have in common: the
// bands both print, the form's working fields, and every filler whose rule
// is the same in both layouts. The fillers find their controls by the
// design's names, which both forms share; where a layout's geometry enters
// a shared rule it is a parameter of the form (set by its constructor) or a
// virtual step.
//
// The shared fillers are defined next to the portrait blocks they were
// first written for:
//   VelNFeDANFeRLRetrato.cpp                  records, page switches
//   VelNFeDANFeRLRetratoCabecalho.cpp         status notices, header texts,
//                                             emitter, stub summary text
//   VelNFeDANFeRLRetratoDestinatario.cpp      recipient, places, invoice,
//                                             duplicates, payments
//   VelNFeDANFeRLRetratoImpostos.cpp          tax totals, transport
//   VelNFeDANFeRLRetratoItens.cpp             item header texts, item fields
//   VelNFeDANFeRLRetratoDadosAdicionais.cpp   ISSQN, additional data,
//                                             continuation, growing mode
#pragma once

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "danfe/VelNFeDANFeRLClass.h"
#include "report/Controls.h"
#include "report/Report.h"
#include "util/VelAdiante.h"

namespace velmora {

// A note with at least this many items has its item lines' texts made ahead
// on another thread (when the machine has more than one core). Below about
// 200 items the thread saves about what starting it costs; at 500 items a
// whole run is about 6 % shorter. Tests change it to compare both ways; set
// it before a report is prepared.
inline std::atomic<int> ItensParaTextosAdiante{128};

class TfrlDANFeRLA4 : public TfrlDANFeRL {
 public:
  ~TfrlDANFeRLA4() override;

  // ---- bands both forms print (owned by RLNFe)

  report::Band* rlbEmitente = nullptr;           // header, every page
  report::Band* rlbDestinatario = nullptr;       // title
  report::Band* rlbRetirada = nullptr;           // title, pick-up place
  report::Band* rlbEntrega = nullptr;            // title, delivery place
  report::Band* rlbFaturaReal = nullptr;         // title, invoice summary
  report::Band* rlbFatura = nullptr;             // title, duplicates
  report::Band* rlbPagamentoReal = nullptr;      // title, payments
  report::Band* rlbImposto = nullptr;            // title
  report::Band* rlbIBSCBSIS = nullptr;           // title, only for notes with IBS/CBS/IS totals
  report::Band* rlbTransp = nullptr;             // title
  report::Band* rlbCanceladaDenegada = nullptr;  // column header
  report::Band* rlbAvisoContingencia = nullptr;  // column header
  report::Band* rlbCabecalhoItens = nullptr;     // column header
  report::SubDetail* subItens = nullptr;         // one record per item
  report::Band* rlbItens = nullptr;              // detail of subItens
  report::Band* RLBandInfAd = nullptr;           // detail of subItens
  report::Band* rlbContinuacaoInformacoesComplementares = nullptr;  // summary
  report::Band* rlbISSQN = nullptr;              // footer, page 1
  report::Band* rlbDadosAdicionais = nullptr;    // footer, page 1, at the page bottom
  // Watermark, directly on the page (page coordinates, drawn under the bands).
  report::Image* rliMarcaDagua1 = nullptr;

  // ---- working fields

  int FNumItem = 0;          // index (from 0) of the item being printed
  std::string FRecebemoDe;   // receipt-sentence template, kept between calls
  bool CarregouLogo = false;
  int iAlturaCanhoto = 25;   // where the stub's signature field starts
  int iQuantidadedeLabel = 0;
  int iAltQuadro = 0;        // grid frame height (AjustaQuadro)
  int iAltBand = 0;          // grid band height (AjustaQuadro)

  // ---- the layout's geometry in the shared rules

  int fSlotsDuplicatas = 60;   // duplicates the grid holds
  int fSlotsPagamentos = 16;   // payments the grid holds
  // Tax block, first row: where the tax-burden column's divider stands and
  // the width of the columns left of it, with and without a burden.
  int fLeftDivTributos = 460;
  int fLarguraCampoComTributos = 115;
  int fLarguraCampoSemTributos = 143;
  // Item header: tops of a column's lower caption under "VALOR" (the short
  // text) and alone in one line (the long text).
  int fTopoLegendaCurta = 21;
  int fTopoLegendaLonga = 18;
  // Between the district and the postal code in the emitter's address.
  std::string_view fSeparadorCEP = " - CEP:";

  // ==== records and page switches

  void RLNFeDataRecord(report::Report& Sender, int RecNo, int CopyNo, bool& Eof,
                       report::RecordAction& RecordAction);
  void subItensDataRecord(report::SubDetail& Sender, int RecNo, int CopyNo, bool& Eof,
                          report::RecordAction& RecordAction);
  // From page 2 on: ISSQN and additional data gone, the item header only
  // while the note has items (with its continuation title), the watermark
  // higher up.
  void PrepararPaginaSeguinte();

  // ==== header

  // Status text, cancelled/denied band, protocol row visibility, test notice.
  void DefinirAvisosSituacao();
  // FormularioContinuo: hides what a continuous form has pre-printed.
  void AplicarFormularioContinuo();
  // ExpandeLogoMarca: the logo takes the emitter box in the given place.
  void AplicarExpandeLogoMarca(int ALeft, int ATop, int AWidth, int AHeight);
  // The stub's summary line: the setting's text, else issue date, recipient
  // and total.
  std::string TextoResumoCanhoto() const;
  // Note number and series in the stub and the title block.
  virtual void DefinirNumeroSerie() = 0;
  // Number and series, access key and its bar code, protocol row,
  // consultation lines and contingency band.
  void DefinirCabecalho();
  void DefinirEmitente();
  // Widest a bar code of the header may be to stay inside the key box
  // around its own centre.
  double LarguraNaCaixaChave(const report::Barcode& ABarras) const;

  // ==== recipient, pick-up, delivery, billing, payment

  void DefinirDestinatario();
  // Issue date, exit/entry date and exit time of the recipient box.
  void DefinirDatasDestinatario();
  void DefinirEntrega();
  void DefinirRetirada();
  void AdicionarFaturaReal();
  void AdicionarFatura();
  void ManterDuplicatas(int AQuantidade);
  void AdicionarInformacoesPagamento();
  void ManterInformacoesPagamento(int AQuantidade);
  // Empties the labels Lbl1..Lbl3 numbered Inicio..Repeticao of the band.
  void limparLabels(const report::Container& ABanda, int ValueInicio, int ValueRepeticao,
                    std::string_view ValueLbl1, std::string_view ValueLbl2, std::string_view ValueLbl3);
  // The grid rule: sets iAltQuadro and iAltBand for the slots filled.
  virtual void AjustaQuadro(int iQuantlinhas) = 0;
  void AtribuirDePara(const report::Control& ValueDe,
                      std::initializer_list<report::Control*> ValuePara);
  // Stretches the grid's numbered dividers APrefixo0, APrefixo1, ... (those
  // the layout has) over its frame.
  void EsticarDivisores(const report::Band& ABanda, const report::Control& AQuadro,
                        std::string_view APrefixo);

  // ==== tax totals and transport

  void DefinirImposto();
  // The IBS/CBS/IS block under the tax totals, in their fonts and rows;
  // the band stays hidden for a note without those totals.
  virtual void DefinirIBSCBSIS() = 0;
  void DefinirTransporte();

  // ==== item lines

  // The discount column's rule: shown, the quantity, unit-value and total
  // columns keep their places; hidden, the three share its space in equal
  // parts (2 units beside each divider), the total ending where the
  // discount ended; the captions follow their widths.
  struct TColunasDesconto {
    int inicio, fim;  // quantity's left edge, discount column's right edge
    // Places with the discount column shown.
    int larguraQuantidade, divisorUnitario, leftUnitario, larguraUnitario, divisorTotal, leftTotal,
        larguraTotal;
    // The header's captions and dividers, the line's dividers (by name).
    const char *lblQuantidade, *lblUnitarioSup, *lblUnitarioInf, *lblTotal, *lblTotalSup;
    const char *divUnitarioCab, *divUnitarioLinha, *divTotalCab, *divTotalLinha, *divDescontoCab;
  };
  void AplicarColunaDesconto(const TColunasDesconto& AColunas, int& vWidthAux, int& vLeftAux);
  void DefinirCabecalhoItens();
  // Two-line captions of an item column: the upper "VALOR" shows only while
  // the lower caption is the short one.
  void LegendaDuasLinhas(report::Label& superior, report::Label& inferior, bool curta,
                         std::string_view textoCurto, std::string_view textoLongo) const;
  // Every field of the item line the two layouts fill alike (description,
  // item information, NCM, CST, CFOP, unit, quantity, values, ICMS, IPI).
  void PreencherLinhaItem(report::Band& Sender);
  // The texts of an item line that come from the note and the settings
  // alone, those of its memos wrapped for the memos' shapes, for a line
  // with or without the discount column.
  struct TFormasItem {
    report::MemoShape codigo, descricao, infAd, unidade, quantidade, valorUnitario;
    bool descontoVisivel = true;
    friend bool operator==(const TFormasItem&, const TFormasItem&) = default;
  };
  struct TTextosItem {
    report::WrappedText codigo, descricao, infAd, unidade, quantidade, valorUnitario;
    std::string cst, valorTotal, valorDesconto, baseICMS, valorICMS, valorIPI, aliqICMS, aliqIPI;
  };
  TTextosItem TextosDoItem(int AItem, const TFormasItem& AFormas) const;
  // The item's code as its line prints it.
  virtual std::string CodigoDoItem(const TProd& AProd) const = 0;
  // A long note's texts, made ahead from item fInicioAdiante on for fFormasAdiante.
  std::unique_ptr<TAdiante<TTextosItem>> fTextosAdiante;
  int fInicioAdiante = 0;
  TFormasItem fFormasAdiante;
  // The item's additional information as printed under the line: trimmed,
  // each ";" a line break.
  static std::string InfAdProdImpressa(const std::string& sInforAdicProduto);

  // ==== ISSQN, additional data, continuation

  void DefinirSistemaUsuario();             // rllSistema, rllUsuario
  void DefinirDadosAdicionais();
  void DefinirISSQN();
  void DefinirObservacoes();
  // Continuation frame; only while the continuation band is visible.
  void AjustarMolduraContinuacao();
  // Growing mode; only while ExpandirDadosAdicionaisAuto is on.
  void AplicarExpandirDadosAdicionais();
  void rlbContinuacaoInformacoesComplementaresBeforePrint(report::Band& Sender, bool& PrintIt);

  // The report's page: A4 in the orientation, 7 mm margins in the design
  // (the DANFE margins replace them at preparation), the title, Arial as
  // the report's font, and the watermark lying on the page itself (page
  // coordinates, under the bands) in the given box.
  void CriarPagina(report::Orientation AOrientacao, const std::string& ATitulo, int AMarcaLeft,
                   int AMarcaTop, int AMarcaWidth, int AMarcaHeight);

  // Band kinds, as the band tables name them.
  static constexpr report::BandKind kHeader = report::BandKind::Header;
  static constexpr report::BandKind kTitle = report::BandKind::Title;
  static constexpr report::BandKind kColumnHeader = report::BandKind::ColumnHeader;
  static constexpr report::BandKind kDetail = report::BandKind::Detail;
  static constexpr report::BandKind kSummary = report::BandKind::Summary;
  static constexpr report::BandKind kFooter = report::BandKind::Footer;

  // One band of a form's band table, in print order.
  enum : unsigned {
    kBandaAlturaFixa = 1u << 0,     // neither grows with its content nor with its memos
    kBandaOculta = 1u << 1,         // hidden in the design
    kBandaQuebraAntes = 1u << 2,    // page break before
    kBandaAlinhaAoFim = 1u << 3,    // aligned to the page bottom
    kBandaNoSubDetalhe = 1u << 4,   // a detail of the item loop subItens
    kBandaSemAutoAltura = 1u << 5,  // keeps the height the preparation gives it
  };
  template <class TForm>
  struct TDefBanda {
    report::Band* TForm::*membro;
    const char* nome;
    report::BandKind tipo;
    int altura;
    unsigned opcoes;
    void (TForm::*criar)();  // its controls (none: built at preparation)
    void (TForm::*antesDeImprimir)(report::Band&, bool&) = nullptr;
  };
  // Creates the bands of the table in its order (the item loop subItens
  // where its first detail stands), each with its controls and its
  // before-print, and hooks the report's events to the form.
  template <class TForm, std::size_t N>
  static void CriarBandas(TForm& AForm, const TDefBanda<TForm> (&ABandas)[N]);

 protected:
  TfrlDANFeRLA4();
  // Bands that print on page 1 only and open no later page (the portrait's
  // stub): left out of the room a continuation page offers.
  virtual bool SoNaPrimeiraPagina(const report::Band& /*ABanda*/) const { return false; }
};

template <class TForm, std::size_t N>
void TfrlDANFeRLA4::CriarBandas(TForm& AForm, const TDefBanda<TForm> (&ABandas)[N]) {
  using namespace report;
  for (const TDefBanda<TForm>& d : ABandas) {
    if (d.opcoes & kBandaNoSubDetalhe && !AForm.subItens) AForm.subItens = &AForm.RLNFe.template Add<SubDetail>("subItens");
    Container& pai = d.opcoes & kBandaNoSubDetalhe ? static_cast<Container&>(*AForm.subItens) : AForm.RLNFe;
    Band& b = pai.Add<Band>(d.nome, d.tipo);
    b.SetHeight(d.altura);
    if (d.opcoes & kBandaAlturaFixa) {
      b.SetAutoSize(false);
      b.SetAutoExpand(false);
    }
    if (d.opcoes & kBandaSemAutoAltura) b.SetAutoSize(false);
    if (d.opcoes & kBandaOculta) b.SetVisible(false);
    if (d.opcoes & kBandaQuebraAntes) b.SetPageBreakBefore(true);
    if (d.opcoes & kBandaAlinhaAoFim) b.SetAlignToBottom(true);
    AForm.*d.membro = &b;
    if (d.criar) (AForm.*d.criar)();
    if (auto antes = d.antesDeImprimir)
      b.OnBeforePrint = [&AForm, antes](Band& banda, bool& imprimir) { (AForm.*antes)(banda, imprimir); };
  }

  AForm.RLNFe.OnBeforePrint = [&AForm](Report& r, bool& p) { AForm.RLNFeBeforePrint(r, p); };
  AForm.RLNFe.OnDataRecord = [&AForm](Report& r, int n, int c, bool& eof, RecordAction& a) {
    AForm.RLNFeDataRecord(r, n, c, eof, a);
  };
  AForm.subItens->OnDataRecord = [&AForm](SubDetail& s, int n, int c, bool& eof, RecordAction& a) {
    AForm.subItensDataRecord(s, n, c, eof, a);
  };
}

}  // namespace velmora
