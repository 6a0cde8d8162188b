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

#include <string>
#include <string_view>

#include "danfe/VelNFeDANFeRLA4.h"
#include "report/Controls.h"
#include "report/Report.h"

namespace velmora {

class TfrlDANFeRLRetrato : public TfrlDANFeRLA4 {
 public:
  TfrlDANFeRLRetrato();
  ~TfrlDANFeRLRetrato() override;

  // ---- the portrait's own bands (owned by RLNFe); the others are shared

  report::Band* rlbReciboHeader = nullptr;       // header, page 1: standard stub
  report::Band* rlbReciboHeaderBarra = nullptr;  // header, page 1: bar-code stub
  report::Band* rlbDivisaoRecibo = nullptr;      // header, page 1: dotted cut line

  int iAlturaMinLinha = 12;  // smallest item-line height

  // ==== page, bands, data flow (VelNFeDANFeRLRetrato.cpp)

  // Builds the report: page, bands in print order, their controls, events.
  void CriarBandas();
  void RLNFeBeforePrint(report::Report& Sender, bool& PrintIt);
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
  void AplicarExpandeLogoMarca();           // ExpandeLogoMarca: logo over the emitter box
  void AplicarLogoEmCima();                 // LogoemCima (last step of RLNFeBeforePrint)
  void DefinirNumeroSerie() override;
  void posicionaCanhoto();
  void CanhotoDesabilita(report::Band& ABand);
  void Canhoto(report::Band& ABand);
  void ConfigurarCanhotoBarra();
  void ConfigurarRLBarcode();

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
  void AjustaQuadro(int iQuantlinhas) override;

  // ==== tax totals and transport (VelNFeDANFeRLRetratoImpostos.cpp)

  void CriarControlesImposto();             // rlbImposto
  void CriarControlesTransporte();          // rlbTransp
  void AplicarParametrosImposto();          // rows of rlbImposto
  void AplicarParametrosTransporte();       // rows of rlbTransp
  void DefinirIBSCBSIS() override;

  // ==== item lines (VelNFeDANFeRLRetratoItens.cpp)

  void CriarControlesCabecalhoItens();      // rlbCabecalhoItens
  void CriarControlesItens();               // rlbItens
  void CriarControlesInfAd();               // RLBandInfAd
  // Preparation step: code and description columns from LarguraCodProd,
  // then the discount column rule.
  void DefinirColunasItens();
  void ControlaExibicaoColunaDesconto(int& vWidthAux, int& vLeftAux);
  void rlbItensBeforePrint(report::Band& Sender, bool& PrintIt);
  std::string CodigoDoItem(const TProd& AProd) const override;

  // ==== ISSQN, additional data, continuation
  // (VelNFeDANFeRLRetratoDadosAdicionais.cpp)

  void CriarControlesContinuacao();         // rlbContinuacaoInformacoesComplementares
  void CriarControlesISSQN();               // rlbISSQN
  void CriarControlesDadosAdicionais();     // rlbDadosAdicionais (also rllHomologacao)
  void ReservarFaixaHomologacao();          // a strip of its own for the test-environment notice

 protected:
  bool SoNaPrimeiraPagina(const report::Band& ABanda) const override;
};

}  // namespace velmora
