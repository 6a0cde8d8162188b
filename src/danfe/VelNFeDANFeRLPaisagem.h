// The landscape DANFE: the same document as the portrait form laid out
// across an A4 page turned on its side.
//
// What sets it apart: on page 1 the receipt stub is a vertical strip beside
// a dotted cut strip, at the page's left edge (or its right edge), instead
// of a band above the header; the blocks below the header carry their
// titles rotated in a narrow strip at the left of their own box; the item
// line has two more columns (ICMS ST base and value) and an optional EAN
// column. The first print of the additional data (page 1's footer) hides
// the strips and widens the header, the item header, the item lines and the
// continuation frame by the strips' width for the rest of the note.
//
// Everything else (texts, values, status rules, grids, continuation) is the
// shared A4 code of TfrlDANFeRLA4. The code is split by block:
//   VelNFeDANFeRLPaisagem.cpp            page, strips, bands, preparation
//                                        sequence, font pass, page switches
//   VelNFeDANFeRLPaisagemCabecalho.cpp   stub strip, header, status notices
//   VelNFeDANFeRLPaisagemBlocos.cpp      recipient, places, invoice, grids,
//                                        tax totals, IBS/CBS/IS, transport
//   VelNFeDANFeRLPaisagemItens.cpp       item header, item lines
//   VelNFeDANFeRLPaisagemRodape.cpp      continuation, ISSQN, additional data
#pragma once

#include <string>

#include "danfe/VelNFeDANFeRLA4.h"
#include "report/Controls.h"
#include "report/Report.h"

namespace velmora {

class TfrlDANFeRLPaisagem : public TfrlDANFeRLA4 {
 public:
  TfrlDANFeRLPaisagem();
  ~TfrlDANFeRLPaisagem() override;

  // Width the strips take from the bands on page 1 (stub 57 + cut strip 16).
  static constexpr int kLarguraFaixas = 73;

  // ---- page-level strips of page 1 (owned by RLNFe)
  report::Panel* pnlCanhoto = nullptr;
  report::Panel* pnlDivisao = nullptr;

  // ---- working fields
  // Width of the item-information band while page 1 prints.
  int fTamanhoBandInf = 0;
  // Whether the layout has taken the strips' width (from page 2 on).
  bool fAlargado = false;

  // ==== page, bands, data flow (VelNFeDANFeRLPaisagem.cpp)

  void CriarBandas();
  void RLNFeBeforePrint(report::Report& Sender, bool& PrintIt);
  void rlbEmitenteBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbDadosAdicionaisBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbCabecalhoItensBeforePrint(report::Band& Sender, bool& PrintIt);
  void InicializarDados();
  void AjustaFontesReport();
  void AplicarParametros();
  // Where the strips stand (PosCanhoto): left edge, or right edge.
  void PosicionarCanhoto();
  // The strips go and the layout takes their width.
  void AlargarLayout();
  // The test-environment notice gets a row of its own above the additional
  // data's box.
  void PosicionarAvisoHomologacao();
  // Every fixed text in APai (and the panels in it) longer than its box is
  // set in a smaller font until it fits, so that no value runs into the next
  // cell.
  void CaberTextosFixos(report::Container& APai);

  // ==== stub strip and header (VelNFeDANFeRLPaisagemCabecalho.cpp)

  void CriarControlesCanhoto();             // pnlCanhoto, pnlDivisao
  void CriarControlesEmitente();            // rlbEmitente
  void CriarControlesCanceladaDenegada();   // rlbCanceladaDenegada
  void CriarControlesAvisoContingencia();   // rlbAvisoContingencia
  void AplicarParametrosEmitente();         // rows of rlbEmitente
  void DefinirResumoCanhoto();              // summary line and the stub's columns
  void DefinirNumeroSerie() override;
  // The stub's sentences stay inside their fields.
  void AjustarTextosCanhoto();

  // ==== blocks (VelNFeDANFeRLPaisagemBlocos.cpp)

  void CriarControlesDestinatario();
  void CriarControlesRetirada();
  void CriarControlesEntrega();
  void CriarControlesFaturaReal();
  void CriarControlesFatura();
  void CriarControlesPagamentoReal();
  void CriarControlesImposto();
  void CriarControlesTransporte();
  void AplicarParametrosDestinatario();
  void AplicarParametrosRetirada();
  void AplicarParametrosEntrega();
  void AplicarParametrosFaturaReal();
  void AplicarParametrosImposto();
  void AplicarParametrosTransporte();
  void AdicionarFaturaReal();
  void AdicionarFatura();
  void AdicionarInformacoesPagamento();
  void AjustaQuadro(int iQuantlinhas) override;
  void DefinirIBSCBSIS() override;
  void DefinirTransporte();

  // ==== item lines (VelNFeDANFeRLPaisagemItens.cpp)

  void CriarControlesCabecalhoItens();
  void CriarControlesItens();
  void CriarControlesInfAd();
  void DefinirColunasItens();
  void ControlaExibicaoColunaDesconto(int& vWidthAux, int& vLeftAux);
  void DefinirAlturaLinhaItem();
  void DefinirCabecalhoItens();
  void rlbItensBeforePrint(report::Band& Sender, bool& PrintIt);
  std::string CodigoDoItem(const TProd& AProd) const override;
  void rlbItensAfterPrint(report::Band& Sender);
  void RLMemoInfAdAfterPrint(report::Memo& Sender);

  // ==== continuation, ISSQN, additional data (VelNFeDANFeRLPaisagemRodape.cpp)

  void CriarControlesContinuacao();
  void CriarControlesISSQN();
  void CriarControlesDadosAdicionais();
  // The shared growing mode, with the title strip following the box.
  void AplicarExpandirDadosAdicionais();
};

}  // namespace velmora
