// The simplified DANFE: one narrow column on a roll of paper 90 mm wide,
// printed as a single page as long as its content (the report's height is
// unlimited).
//
// The form builds its report RLNFe once, at construction: the bands in print
// order, each filled with its controls from its control table. The report's
// before-print sets the title and margins and prepares the invoice and
// duplicate blocks; every other band fills itself in its own before-print,
// each time it prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "danfe/VelNFeDANFeRLClass.h"
#include "report/Controls.h"
#include "report/Report.h"

namespace velmora {

class TEndereco;
class TVelNFeDANFeRL;

class TfrlDANFeRLSimplificado : public TfrlDANFeRL {
 public:
  TfrlDANFeRLSimplificado();
  ~TfrlDANFeRLSimplificado() override;

  // ---- bands, in print order (owned by RLNFe)

  report::Band* rlb01_Chave = nullptr;         // title, page 1: key, bar code, protocol
  report::Band* rlb02_Emitente = nullptr;      // title: logo and emitter
  report::Band* rlb03_DadosGerais = nullptr;   // column header: emission, number, date
  report::Band* rlb04_Destinatario = nullptr;  // column header: recipient, status notice
  report::Band* rlb05a_Cab_Itens = nullptr;    // column header: item captions
  report::SubDetail* subItens = nullptr;       // one record per item
  report::Band* rlb05b_Desc_Itens = nullptr;   // detail of subItens: one item
  report::Band* rlb06a_Totais = nullptr;       // summary: item count and total
  report::Band* rlbFaturaReal = nullptr;       // summary: invoice
  report::Band* rlbFatura = nullptr;           // summary: duplicates
  report::Band* rlb06b_Tributos = nullptr;     // summary: approximate taxes
  report::Band* rlb05c_Lin_Itens = nullptr;    // footer: closing line

  // ---- working fields

  int FNumItem = 0;  // index (from 0) of the item being printed

  // How many duplicates the duplicates block shows at most.
  static constexpr int kMaxDuplicatas = 15;

  // ---- texts (pure functions of the note and the settings)

  // The status notice of the recipient block, or none. Applied in order,
  // each later rule overriding the earlier: the test environment; with a
  // protocol status above 0, cancelled (ACancelada or status 101, 151, 155),
  // denied (110) or the protocol's reason for any other status but 100; and
  // last the contingency issue types (teContingencia, teFSDA).
  static std::optional<std::string> AvisoSituacao(const TNFe& ANFe, bool ACancelada);
  // "<xLgr>, <nro>, <xCpl>, <xBairro>, <xMun>/ <UF>": the number is left out
  // when it is exactly "0" (an empty one leaves ", " with nothing after it);
  // the complement and the district are left out when empty.
  static std::string EnderecoLinha(const TEndereco& AEndereco);
  // Origin and CST, or origin and CSOSN for a Simples Nacional emitter.
  static std::string CSTItem(const TNFe& ANFe, int AItem);
  // "Csosn" for a Simples Nacional emitter, else "Cst".
  static std::string_view LegendaCST(const TNFe& ANFe);

  // ==== events

  void RLNFeBeforePrint(report::Report& Sender, bool& PrintIt);
  void RLNFeDataRecord(report::Report& Sender, int RecNo, int CopyNo, bool& Eof,
                       report::RecordAction& RecordAction);
  void subItensDataRecord(report::SubDetail& Sender, int RecNo, int CopyNo, bool& Eof,
                          report::RecordAction& RecordAction);
  void rlb01_ChaveBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb02_EmitenteBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb03_DadosGeraisBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb04_DestinatarioBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb05a_Cab_ItensBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb05b_Desc_ItensBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb06a_TotaisBeforePrint(report::Band& Sender, bool& PrintIt);
  void rlb06b_TributosBeforePrint(report::Band& Sender, bool& PrintIt);

  // ==== preparation

  void InicializarDados();
  void AdicionarFaturaReal();
  void AdicionarFatura();
  void ManterDuplicatas(int AQuantidade);

  // ==== construction: the page, the bands and their controls

  void CriarBandas();
  void CriarControlesChave();
  void CriarControlesEmitente();
  void CriarControlesDadosGerais();
  void CriarControlesDestinatario();
  void CriarControlesCabItens();
  void CriarControlesDescItens();
  void CriarControlesTotais();
  void CriarControlesFaturaReal();
  void CriarControlesFatura();
  void CriarControlesTributos();
  void CriarControlesLinItens();
};

}  // namespace velmora
