// Enumerations shared by the fiscal-document family, the tables that tie each
// value to its XML code, and the texts the DANFE prints for some of them.
//
// Every enumeration is an `enum class` whose first value is what a default
// (value-initialised) field holds. Callers write the scoped name, e.g.
// `TnfeTipoEmissao::teNormal`, or bring the names in with `using enum`.
//
// Two families of functions sit on the tables, one pair per enumeration:
//  - StrToXxx(ok, s): the value of the last pair whose code equals `s`
//    (ASCII case-insensitive, not trimmed); when none does, the value of the
//    table's first pair with `ok` false. Never throws.
//  - XxxToStr(t): the code of the last pair holding `t`; the empty text when
//    no pair holds it. Never throws.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace velmora {

// ---------------------------------------------------------------------------
// Generic table mechanism

// One pair of a conversion table: the XML code (or any text) and its value.
template <typename T>
struct TParEnumerado {
  std::string_view Texto;
  T Valor;
};

namespace detail {
// ASCII case-insensitive equality (the codes are digits and ASCII letters).
constexpr bool MesmoTextoAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}
}  // namespace detail

// A table is an array (C array or std::array) of TParEnumerado<T>, never empty.

// Text to value. The walk does not stop at a match: of two pairs with the same
// text the later one wins. No match gives the first pair's value, `ok` false.
template <typename Tabela>
constexpr auto StrToEnumerado(bool& ok, std::string_view s, const Tabela& tabela) {
  decltype(std::data(tabela)) achado = nullptr;
  for (const auto& par : tabela)
    if (detail::MesmoTextoAscii(par.Texto, s)) achado = &par;
  ok = achado != nullptr;
  return ok ? achado->Valor : std::data(tabela)[0].Valor;
}

namespace detail {
// No two pairs of the table have the same text (as StrToEnumerado compares
// them).
template <typename Tabela>
constexpr bool TextosUnicos(const Tabela& tabela) {
  const auto* const inicio = std::data(tabela);
  const std::size_t n = std::size(tabela);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (MesmoTextoAscii(inicio[i].Texto, inicio[j].Texto)) return false;
  return true;
}
}  // namespace detail

// StrToEnumerado of a table known when compiling: when no text repeats, the
// first match is the last one, and the walk stops there.
template <const auto& tabela>
constexpr auto StrToEnumerado(bool& ok, std::string_view s) {
  if constexpr (detail::TextosUnicos(tabela)) {
    for (const auto& par : tabela)
      if (detail::MesmoTextoAscii(par.Texto, s)) {
        ok = true;
        return par.Valor;
      }
    ok = false;
    return std::data(tabela)[0].Valor;
  } else {
    return StrToEnumerado(ok, s, tabela);
  }
}

// Value to text: the text of the last pair holding `t`, empty when none does.
template <typename T, typename Tabela>
std::string EnumeradoToStr(T t, const Tabela& tabela) {
  std::string_view texto;
  for (const auto& par : tabela)
    if (par.Valor == t) texto = par.Texto;
  return std::string(texto);
}

// The pairs of an enumeration whose codes follow its declaration order one
// for one: the i-th text goes with the i-th value.
template <typename T, std::size_t N>
constexpr std::array<TParEnumerado<T>, N> ParesEmOrdem(const std::string_view (&textos)[N]) {
  std::array<TParEnumerado<T>, N> pares{};
  for (std::size_t i = 0; i < N; ++i) pares[i] = {textos[i], static_cast<T>(i)};
  return pares;
}

// ---------------------------------------------------------------------------
// Type codes of the tag reader's field reads.

enum class TnfeTipoCampo {
  tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe6, tcDe8, tcDe10,
  tcHor, tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr
};

// ---------------------------------------------------------------------------
// Identification

enum class TnfeTipoNFe { tnEntrada, tnSaida };
enum class TnfeIndicadorPagamento { ipVista, ipPrazo, ipOutras, ipNenhum };
enum class TnfeTipoImpressao {
  tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum class TnfeTipoEmissao {
  teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum class TnfeTipoAmbiente { taProducao, taHomologacao };
enum class TnfeProcessoEmissao {
  peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum class TnfeDestinoOperacao { doInterna, doInterestadual, doExterior };
enum class TnfeConsumidorFinal { cfNao, cfConsumidorFinal };
enum class TnfePresencaComprador {
  pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
  pcPresencialForaEstabelecimento, pcOutros
};
enum class TnfeECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };

// ---------------------------------------------------------------------------
// Parties

enum class TnfeCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtMEI };
enum class TnfeindIEDest { inContribuinte, inIsento, inNaoContribuinte };

// ---------------------------------------------------------------------------
// Items

enum class TnfeIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
enum class TnfeTipoViaTransp {
  tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria,
  tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry
};
enum class TnfeTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };

// ---------------------------------------------------------------------------
// Item taxes

enum class TnfeOrigemMercadoria {
  oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70
};
enum class TnfeDeterminacaoBaseIcms {
  dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
enum class TnfeDeterminacaoBaseIcmsST {
  dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
  dbisMargemValorAgregado, dbisPauta, dbisValordaOperacao
};
enum class TnfeMotivoDesoneracaoICMS {
  mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
  mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
  mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
  mdiOlimpiadaRio2016, mdiSolicitadoFisco
};
enum class TnfeCstIpi {
  ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
enum class TnfeCstPis {
  pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50,
  pis51, pis52, pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64,
  pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
enum class TnfeCstCofins {
  cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50,
  cof51, cof52, cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64,
  cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
enum class TnfeISSQNcSitTrib {
  ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
enum class TnfeindISS {
  iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade,
  iiExigSuspDecisaoJudicial, iiExigSuspProcessoAdm
};
enum class TnfeindIncentivo { iiSim, iiNao };
// No conversion table: the reader never sets it.
enum class TnfeindISSRet { iirSim, iirNao };
enum class TnfeCSTIcms {
  cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80,
  cst81, cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60
};
enum class TnfeCSOSNIcms {
  csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300,
  csosn400, csosn500, csosn900
};

// ---------------------------------------------------------------------------
// Payment

enum class TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum class TnfeBandeiraCartao {
  bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard,
  bcAura, bcCabal, bcOutros
};

// ---------------------------------------------------------------------------
// Additional data

enum class TnfeIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };

// ---------------------------------------------------------------------------
// Totals

enum class TnfeRegTribISSQN {
  RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais,
  RTISSCooperativa, RTISSMEI, RTISSMEEPP, RTISSNenhum
};

enum class TnfeFormaPagamento {
  fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
  fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil,
  fpBoletoBancario, fpSemPagamento, fpOutro
};

// ---------------------------------------------------------------------------
// Document model (a setting of the NF-e component; the model keeps the code)

enum class TnfeModeloDF { moNFe, moNFCe };

// ---------------------------------------------------------------------------
// Conversions

TnfeTipoNFe StrToTpNF(bool& ok, std::string_view s);
std::string tpNFToStr(TnfeTipoNFe t);

TnfeIndicadorPagamento StrToIndpag(bool& ok, std::string_view s);
std::string IndpagToStr(TnfeIndicadorPagamento t);

TnfeTipoImpressao StrToTpImp(bool& ok, std::string_view s);
std::string TpImpToStr(TnfeTipoImpressao t);

TnfeTipoEmissao StrToTpEmis(bool& ok, std::string_view s);
std::string TpEmisToStr(TnfeTipoEmissao t);

TnfeTipoAmbiente StrToTpAmb(bool& ok, std::string_view s);
std::string TpAmbToStr(TnfeTipoAmbiente t);

TnfeProcessoEmissao StrToprocEmi(bool& ok, std::string_view s);
std::string procEmiToStr(TnfeProcessoEmissao t);

TnfeDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s);
std::string DestinoOperacaoToStr(TnfeDestinoOperacao t);

TnfeConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s);
std::string ConsumidorFinalToStr(TnfeConsumidorFinal t);

TnfePresencaComprador StrToPresencaComprador(bool& ok, std::string_view s);
std::string PresencaCompradorToStr(TnfePresencaComprador t);

TnfeECFModRef StrToECFModRef(bool& ok, std::string_view s);
std::string ECFModRefToStr(TnfeECFModRef t);

// "" and "3" both give crtRegimeNormal (the fallback); CRTToStr gives "3".
// "4" is the individual micro-entrepreneur (MEI).
TnfeCRT StrToCRT(bool& ok, std::string_view s);
std::string CRTToStr(TnfeCRT t);
// Whether the regime codes its ICMS by CSOSN: Simples Nacional and MEI.
bool CRTUsaCSOSN(TnfeCRT t);

TnfeindIEDest StrToindIEDest(bool& ok, std::string_view s);
std::string indIEDestToStr(TnfeindIEDest t);

// Fallback itNaoSomaTotalNFe (the table starts with "0").
TnfeIndicadorTotal StrToindTot(bool& ok, std::string_view s);
std::string indTotToStr(TnfeIndicadorTotal t);

TnfeTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s);
std::string TipoViaTranspToStr(TnfeTipoViaTransp t);

TnfeTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s);
std::string TipoIntermedioToStr(TnfeTipoIntermedio t);

TnfeOrigemMercadoria StrToOrig(bool& ok, std::string_view s);
std::string OrigToStr(TnfeOrigemMercadoria t);

TnfeDeterminacaoBaseIcms StrTomodBC(bool& ok, std::string_view s);
std::string modBCToStr(TnfeDeterminacaoBaseIcms t);

TnfeDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, std::string_view s);
std::string modBCSTToStr(TnfeDeterminacaoBaseIcmsST t);

TnfeMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, std::string_view s);
std::string motDesICMSToStr(TnfeMotivoDesoneracaoICMS t);

TnfeCstIpi StrToCSTIPI(bool& ok, std::string_view s);
std::string CSTIPIToStr(TnfeCstIpi t);

TnfeCstPis StrToCSTPIS(bool& ok, std::string_view s);
std::string CSTPISToStr(TnfeCstPis t);

TnfeCstCofins StrToCSTCOFINS(bool& ok, std::string_view s);
std::string CSTCOFINSToStr(TnfeCstCofins t);

TnfeISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s);
std::string ISSQNcSitTribToStr(TnfeISSQNcSitTrib t);

TnfeindISS StrToindISS(bool& ok, std::string_view s);
std::string indISSToStr(TnfeindISS t);

TnfeindIncentivo StrToindIncentivo(bool& ok, std::string_view s);
std::string indIncentivoToStr(TnfeindIncentivo t);

// Reading: "91" gives cstICMSOutraUF; "10part", "90part", "41rep", "60rep" give
// the partition / retained-ST values. Writing: those five give the plain CST
// ("90", "10", "90", "41", "60").
TnfeCSTIcms StrToCSTICMS(bool& ok, std::string_view s);
std::string CSTICMSToStr(TnfeCSTIcms t);

// csosnVazio is read from "" but written as "0".
TnfeCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s);
std::string CSOSNIcmsToStr(TnfeCSOSNIcms t);

TtpIntegra StrTotpIntegra(bool& ok, std::string_view s);
std::string tpIntegraToStr(TtpIntegra t);

TnfeBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s);
std::string BandeiraCartaoToStr(TnfeBandeiraCartao t);

TnfeIndicadorProcesso StrToindProc(bool& ok, std::string_view s);
std::string indProcToStr(TnfeIndicadorProcesso t);
// "SEFAZ", "JUSTIÇA FEDERAL", ...; empty for a value outside the enumeration.
std::string indProcToDescrStr(TnfeIndicadorProcesso t);

// Fallback RTISSNenhum (the table starts with "0").
TnfeRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view s);
std::string RegTribISSQNToStr(TnfeRegTribISSQN t);

TnfeFormaPagamento StrToFormaPagamento(bool& ok, std::string_view s);
std::string FormaPagamentoToStr(TnfeFormaPagamento t);
// "Dinheiro", "Cartão de Crédito", ...; empty for a value outside the enumeration.
std::string FormaPagamentoToDescricao(TnfeFormaPagamento t);

TnfeModeloDF StrToModeloDF(bool& ok, std::string_view s);
std::string ModeloDFToStr(TnfeModeloDF t);
// "NFCe" for moNFCe, "NFe" for any other value.
std::string ModeloDFToPrefixo(TnfeModeloDF t);

// ---------------------------------------------------------------------------
// States (IBGE codes)

// Two-letter abbreviation of an IBGE state code; empty for an unknown code.
std::string CUFtoUF(int cUF);
// The reverse: IBGE code of an abbreviation (ASCII case-insensitive); 0 when
// unknown.
int UFtoCUF(std::string_view UF);

}  // namespace velmora
