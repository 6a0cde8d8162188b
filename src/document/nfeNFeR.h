// The NF-e XML reader: fills a TNFe from the text of one NF-e document
// (root NFe, nfeProc, procNFe or any other wrapper) with the tag reader.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "document/nfeConversao.h"
#include "document/nfeLeitor.h"
#include "document/nfeNFe.h"
#include "util/VelTypes.h"

namespace velmora {

// The value as an integer; an empty text or one that is not a number raises
// EConvertError "número inválido em <campo>: <texto>".
int InteiroObrigatorio(const TValorCampo& valor, std::string_view campo);

// A note with at least this many items has them read on two threads, when
// the machine has more than one core and no ObservadorDeLeitura is set (an
// observer sees every value in reading order, so it keeps one thread).
// Starting and joining a thread costs about as much as reading ten items on
// one: at 64 items the second thread saved nothing, at 128 about a tenth of
// the reading's time (and more as the note grows), for some more processor
// time in all. Tests and benchmarks change it to compare both ways; set it
// before a reading starts.
inline std::atomic<int> ItensParaLeituraParalela{128};

class TNFeR {
 public:
  // The document is filled, not owned.
  explicit TNFeR(TNFe& nfe) : NFe(nfe) {}
  TNFeR(const TNFeR&) = delete;
  TNFeR& operator=(const TNFeR&) = delete;

  TLeitor Leitor;  // holds the document text in Leitor.Arquivo
  TNFe& NFe;

  // Reads Leitor.Arquivo into NFe, group by group in document order, and
  // returns true. Raises Exception "Não encontrei o atributo: Id" /
  // "Não encontrei o atributo: versao" when infNFe lacks a usable Id or
  // versao; date and number conversion errors propagate. What was read before
  // a failure stays in NFe. Missing groups and tags never raise.
  bool LerXml();

 private:
  // Reads every det group into NFe.Det (step 10 of LerXml). It cuts each item
  // out of the document, points Leitor.Arquivo at it and restores the whole
  // document when it ends.
  void LerDet();

  // The items cut out of the document (nfeNFeRDet.cpp).
  struct TItens;
  // Points Leitor.Arquivo at item k and cuts its det group (level 1);
  // returns whether the group was found. Raises when the nItem attribute is
  // not a number.
  bool AbrirItem(const TItens& itens, std::size_t k);
  // Reads all the items into NFe.Det on this thread and one more (see
  // ItensParaLeituraParalela), leaving NFe.Det as the reading in order would.
  void LerItensEmParalelo(const TItens& itens);

  // ---- State kept while reading (set by LerXml before LerDet runs)

  // Layout version: NFe.infNFe.Versao() as read (2.0 when 0 or below).
  // "From 3.00" is V >= 3, "from 4.00" is V >= 4.
  double V = 2.0;
  // Quote character of the det nItem attribute: '"' when the text contains
  // versao=" anywhere, otherwise '\''.
  char Q = '"';
  // Set by every text-to-enumeration conversion; nothing reads it.
  bool ok = false;

  // ---- Field reads on Leitor.Grupo, as the reading tables name them

  // Any code read as text: tcStr unescaped, tcEsp as it stands, a numeric or
  // date code as the text of its value ("0" for an empty content).
  std::string LerTexto(TnfeTipoCampo tipo, std::string_view tag);
  // tcInt: the digits of the content; 0 when absent.
  int LerInteiro(std::string_view tag);
  // A tcDe* number rounded to four decimals.
  Currency LerMoeda(TnfeTipoCampo tipo, std::string_view tag);
  // A tcDe* number as read.
  double LerReal(TnfeTipoCampo tipo, std::string_view tag);
  // tcDat, tcDatHor, tcHor ...; 0 when absent.
  TDateTime LerDataHora(TnfeTipoCampo tipo, std::string_view tag);
  // rCampoCNPJCPF: the CNPJ, or the CPF when the CNPJ is empty.
  std::string LerCNPJCPF();
  // The field read as text (see LerTexto) through a text-to-value conversion
  // of the enumerations; an absent or unknown code gives the table's fallback.
  template <class E>
  E LerEnum(TnfeTipoCampo tipo, std::string_view tag, E (*StrToValor)(bool&, std::string_view)) {
    return StrToValor(ok, LerTexto(tipo, tag));
  }

  // ---- Groups

  // rExtrai(nivel, tag) found something: it is now Leitor.Grupo.
  bool Achou(int nivel, std::string_view tag);
  // For i = 1, 2, ...: extracts the i-th group `tag` at `nivel` and calls
  // lerItem() while it is found (the group is then Leitor.Grupo). The walk
  // reads the level text once, however many groups it holds.
  template <class F>
  void ParaCadaGrupo(int nivel, std::string_view tag, F&& lerItem) {
    TPercursoGrupos percurso;
    while (!Leitor.rExtraiSeguinteVista(nivel, tag, percurso).empty()) lerItem();
  }

  // ---- The groups outside the items, in reading order
  void LerIdentificacao();
  void LerIde();
  void LerNFref();
  void LerEndereco(TEndereco& ender);
  void LerEmit();
  void LerAvulsa();
  void LerDest();
  void LerRetiradaEntrega();
  void LerAutXML();
  void LerTotal();
  void LerIBSCBSTot(TIBSCBSTot& tot);  // from the IBSCBSTot group, found at level 2
  void LerTransp();
  void LerCobr();
  void LerPag();
  void LerInfAdic();
  void LerExportaCompraCana();
  void LerInfRespTec();
  void LerSignature();
  void LerInfNFeSupl();
  void LerProtNFe();

  // ---- The items (nfeNFeRDet.cpp); each reads from the current group
  void LerDetItem(TDetCollectionItem& det, bool detAchado);
  void LerProd(TProd& prod);
  void LerComb(TComb& comb);
  void LerImposto(TImposto& imposto);
  void LerICMS(TICMS& icms);
  void LerIBSCBS(TIBSCBS& ibscbs);  // from the IBSCBS group, found at level 3
};

}  // namespace velmora
