// The portrait DANFE: one A4 portrait page layout per note.
//
// The form builds its report RLNFe once, at construction: the bands in print
// order, each filled with its block's controls from the block's control
// table. Everything that depends on the note happens in the report's
// before-print (RLNFeBeforePrint -> InicializarDados), once per job, and in
// the band events while the engine paginates.
//
// The code is split by block, one source file each:
//   VelNFeDANFeRLRetrato.cpp                  page, bands, records, preparation
//                                             sequence, font pass, page switches,
//                                             watermark
//   VelNFeDANFeRLRetratoCabecalho.cpp         receipt stub, header, status notices
//   VelNFeDANFeRLRetratoDestinatario.cpp      recipient, pick-up, delivery,
//                                             invoice summary, duplicates, payments
//   VelNFeDANFeRLRetratoImpostos.cpp          tax totals, transport
//   VelNFeDANFeRLRetratoItens.cpp             item header, item lines
//   VelNFeDANFeRLRetratoDadosAdicionais.cpp   ISSQN, additional data, continuation
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "danfe/VelNFeDANFeRLClass.h"
#include "report/Controls.h"
#include "report/Report.h"

namespace velmora {

class TfrlDANFeRLRetrato : public TfrlDANFeRL {
 public:
  TfrlDANFeRLRetrato();
  ~TfrlDANFeRLRetrato() override;

  // ---- bands, in print order (owned by RLNFe)

  report::Band* rlbReciboHeader = nullptr;       // header, page 1: standard stub
  report::Band* rlbReciboHeaderBarra = nullptr;  // header, page 1: bar-code stub
  report::Band* rlbDivisaoRecibo = nullptr;      // header, page 1: dotted cut line
  report::Band* rlbEmitente = nullptr;           // header, every page
  report::Band* rlbDestinatario = nullptr;       // title
  report::Band* rlbRetirada = nullptr;           // title
  report::Band* rlbEntrega = nullptr;            // title
  report::Band* rlbFaturaReal = nullptr;         // title
  report::Band* rlbFatura = nullptr;             // title
  report::Band* rlbPagamentoReal = nullptr;      // title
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
  int iAlturaCanhoto = 25;   // top of the standard stub's signature row
  int iAlturaMinLinha = 12;  // smallest item-line height
  int iQuantidadedeLabel = 0;
  int iAltQuadro = 0;        // grid frame height (AjustaQuadro)
  int iAltBand = 0;          // grid band height (AjustaQuadro)

  // ==== page, bands, data flow (VelNFeDANFeRLRetrato.cpp)

  // Builds the report: page, bands in print order, their controls, events.
  void CriarBandas();
  void RLNFeBeforePrint(report::Report& Sender, bool& PrintIt);
  void RLNFeDataRecord(report::Report& Sender, int RecNo, int CopyNo, bool& Eof,
                       report::RecordAction& RecordAction);
  void subItensDataRecord(report::SubDetail& Sender, int RecNo, int CopyNo, bool& Eof,
                          report::RecordAction& RecordAction);
  void rlbReciboHeaderBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbReciboHeaderBarraBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbDivisaoReciboBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbEmitenteBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlbDadosAdicionaisBeforePrint(report::Band& Sender, bool& PrintIt);
  // The whole preparation for the note, in its fixed order.
  void InicializarDados();
  // The font pass by roles (Tag) over the controls of the report's bands.
  void AjustaFontesReport();
  // Row geometry of the boxes built from rows of AltLinhaComun; calls the
  // per-block parts below.
  void AplicarParametros();

  // ==== receipt stub and header (VelNFeDANFeRLRetratoCabecalho.cpp)

  void CriarControlesRecibo();              // rlbReciboHeader (also rlmDadosAdicionaisAuxiliar)
  void CriarControlesReciboBarra();         // rlbReciboHeaderBarra
  void CriarControlesDivisaoRecibo();       // rlbDivisaoRecibo
  void CriarControlesEmitente();            // rlbEmitente
  void CriarControlesCanceladaDenegada();   // rlbCanceladaDenegada
  void CriarControlesAvisoContingencia();   // rlbAvisoContingencia
  void AplicarParametrosEmitente();         // rows of rlbEmitente
  // Preparation steps of the header blocks, in the order InicializarDados
  // calls them (the last three only while their setting is on):
  void DefinirResumoCanhoto();              // summary line and standard stub rows
  void DefinirAvisosSituacao();             // status text, cancelled/denied band,
                                            // protocol row visibility, test notice
  void AplicarFormularioContinuo();         // FormularioContinuo: hides the pre-printed parts
  void AplicarExpandeLogoMarca();           // ExpandeLogoMarca: logo over the emitter box
  void AplicarLogoEmCima();                 // LogoemCima (last step of RLNFeBeforePrint)
  void DefinirCabecalho();
  void DefinirEmitente();
  void posicionaCanhoto();
  void CanhotoDesabilita(report::Band& ABand);
  void Canhoto(report::Band& ABand);
  void ConfigurarCanhotoBarra();
  void ConfigurarRLBarcode();
  // Widest a bar code of the header may be to stay inside the key box
  // around its own centre.
  double LarguraNaCaixaChave(const report::Barcode& ABarras) const;

  // ==== recipient, pick-up, delivery, billing, payment
  // (VelNFeDANFeRLRetratoDestinatario.cpp)

  void CriarControlesDestinatario();        // rlbDestinatario
  void CriarControlesRetirada();            // rlbRetirada
  void CriarControlesEntrega();             // rlbEntrega
  void CriarControlesFaturaReal();          // rlbFaturaReal
  void CriarControlesFatura();              // rlbFatura
  void CriarControlesPagamentoReal();       // rlbPagamentoReal
  void AplicarParametrosDestinatario();     // rows of rlbDestinatario
  void AplicarParametrosFaturaReal();       // row of rlbFaturaReal
  void DefinirDestinatario();
  // Issue date, exit/entry date and exit time of the recipient box (part
  // of the header's data; DefinirDestinatario fills them).
  void DefinirDatasDestinatario();
  void DefinirEntrega();
  void DefinirRetirada();
  void AdicionarFaturaReal();
  void AdicionarFatura();
  void ManterDuplicatas(int AQuantidade);
  void AdicionarInformacoesPagamento();
  void ManterInformacoesPagamento(int AQuantidade);
  void limparLabels(int ValueInicio, int ValueRepeticao, std::string_view ValueLbl1,
                    std::string_view ValueLbl2, std::string_view ValueLbl3);
  void AjustaQuadro(int iQuantlinhas);  // sets iAltQuadro and iAltBand
  void AtribuirDePara(const report::Control& ValueDe,
                      std::initializer_list<report::Control*> ValuePara);

  // ==== tax totals and transport (VelNFeDANFeRLRetratoImpostos.cpp)

  void CriarControlesImposto();             // rlbImposto
  void CriarControlesTransporte();          // rlbTransp
  void AplicarParametrosImposto();          // rows of rlbImposto
  void AplicarParametrosTransporte();       // rows of rlbTransp
  void DefinirImposto();
  // The IBS/CBS/IS block under the tax totals, in their fonts and rows;
  // the band stays hidden for a note without those totals.
  void DefinirIBSCBSIS();
  void DefinirTransporte();

  // ==== item lines (VelNFeDANFeRLRetratoItens.cpp)

  void CriarControlesCabecalhoItens();      // rlbCabecalhoItens
  void CriarControlesItens();               // rlbItens
  void CriarControlesInfAd();               // RLBandInfAd
  // Preparation step: code and description columns from LarguraCodProd,
  // then the discount column rule.
  void DefinirColunasItens();
  void ControlaExibicaoColunaDesconto(int& vWidthAux, int& vLeftAux);
  void DefinirCabecalhoItens();
  void rlbItensBeforePrint(report::Band& Sender, bool& PrintIt);
  // The item's additional information as printed under the line (trimmed,
  // each ";" a line break); decides whether RLBandInfAd prints.
  std::string ManterBandinfAdProd(const std::string& sInforAdicProduto);

  // ==== ISSQN, additional data, continuation
  // (VelNFeDANFeRLRetratoDadosAdicionais.cpp)

  void CriarControlesContinuacao();         // rlbContinuacaoInformacoesComplementares
  void CriarControlesISSQN();               // rlbISSQN
  void CriarControlesDadosAdicionais();     // rlbDadosAdicionais (also rllHomologacao)
  void DefinirSistemaUsuario();             // preparation step: rllSistema, rllUsuario
  void DefinirDadosAdicionais();
  void DefinirISSQN();
  void DefinirObservacoes();
  // Preparation step, only while the continuation band is visible.
  void AjustarMolduraContinuacao();         // continuation frame
  // Preparation step, only while ExpandirDadosAdicionaisAuto is on.
  void AplicarExpandirDadosAdicionais();    // growing mode
  void ReservarFaixaHomologacao();          // a strip of its own for the test-environment notice
  void rlbContinuacaoInformacoesComplementaresBeforePrint(report::Band& Sender, bool& PrintIt);
};

}  // namespace velmora
