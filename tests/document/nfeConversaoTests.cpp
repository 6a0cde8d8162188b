// Conversion tables of the NF-e enumerations: order rules, fallbacks, texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "document/nfeConversaoNFe.h"

namespace velmora {
namespace {

// --- The generic mechanism -------------------------------------------------

enum class TCor { Azul, Verde, Preto };
using enum TCor;

// "B" twice (Verde then Preto) and Verde twice ("B" then "v").
constexpr TParEnumerado<TCor> kCores[] = {{"A", Azul}, {"B", Verde}, {"B", Preto}, {"v", Verde}};

// Runs lookups against kCores. For "B" the pairs Verde and Preto both match and Preto, the later
// one, is returned. For "C" nothing matches, so the result is Azul, the first pair, with ok false.
// Azul can therefore mean either "A" or a failure, and ok tells the two apart.
TEST(StrToEnumerado, LaterOfTwoEqualTextsWinsAndNoMatchGivesFirstPair) {
  struct Caso { std::string_view s; TCor valor; bool ok; };
  const Caso casos[] = {
      {"A", Azul, true},    {"a", Azul, true},  // case-insensitive
      {"B", Preto, true},   {"b", Preto, true}, // the later "B" wins
      {"V", Verde, true},
      {"", Azul, false},    {"C", Azul, false}, {" A", Azul, false},  // not trimmed
  };
  // The trace puts the looked-up text in quotes, so a failing empty or space-led input such as "
  // A" can be recognized in the output.
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string("s=\"") + std::string(c.s) + "\"");
    // Starts from the opposite of the expected flag, so the check on ok fails if StrToEnumerado
    // returns without writing it, on success as well as on failure.
    bool ok = !c.ok;
    EXPECT_EQ(StrToEnumerado(ok, c.s, kCores), c.valor);
    EXPECT_EQ(ok, c.ok);
  }
}

// The same rule in the other direction: Verde stands beside "B" and later beside "v", so "v" is
// written. Together with the test above this means "B" reads as Preto while Verde writes "v", so
// the order of pairs in a table decides both directions.
TEST(EnumeradoToStr, LaterOfTwoEqualValuesWinsAndMissingValueIsEmpty) {
  EXPECT_EQ(EnumeradoToStr(Azul, kCores), "A");
  EXPECT_EQ(EnumeradoToStr(Verde, kCores), "v");
  EXPECT_EQ(EnumeradoToStr(Preto, kCores), "B");
  // 7 has no enumerator, but an enum class without a stated base is stored as int, so the cast is
  // well defined and reaches the lookup as a value that no pair holds.
  EXPECT_EQ(EnumeradoToStr(static_cast<TCor>(7), kCores), "");
}

// --- Every table, value by value --------------------------------------------

// The texts of every value, in declaration order, joined by "|"; `ultimo` is
// the enumeration's last value.
template <typename T>
std::string Textos(std::string (*toStr)(T), T ultimo) {
  std::string r;
  // Walks the numeric values from 0 up to and including `ultimo`, which requires enumerators
  // numbered from 0 without gaps. A value added after `ultimo` is not visited until the caller
  // passes the new last one.
  for (int i = 0; i <= static_cast<int>(ultimo); ++i) {
    // The separator depends on the index and not on whether `r` is empty, so empty texts keep
    // their place: a first value with no text gives "|1|2", and a last one gives "S|N|".
    if (i > 0) r += '|';
    r += toStr(static_cast<T>(i));
  }
  return r;
}

// Compares whole tables as one string each, so a changed text, a reordered enumerator and an
// inserted value all show up as a mismatch.
TEST(NfeConversao, ValueToTextOfEveryValue) {
  using E = std::pair<std::string, std::string>;  // {got, expected}
  // The position in the expected string is the enumerator's number and the text there is the code
  // written for it, and the two need not agree. For TnfeIndicadorTotal "1|0" means that value 0
  // writes "1" and value 1 writes "0".
  const E casos[] = {
      {Textos(tpNFToStr, TnfeTipoNFe::tnSaida), "0|1"},
      {Textos(IndpagToStr, TnfeIndicadorPagamento::ipNenhum), "0|1|2|"},
      {Textos(TpImpToStr, TnfeTipoImpressao::tiMsgEletronica), "0|1|2|3|4|5"},
      {Textos(TpEmisToStr, TnfeTipoEmissao::teOffLine), "1|2|3|4|5|6|7|8|9"},
      {Textos(TpAmbToStr, TnfeTipoAmbiente::taHomologacao), "1|2"},
      {Textos(FinNFeToStr, TnfeFinalidadeNFe::fnDebito), "1|2|3|4|5|6"},
      {Textos(procEmiToStr, TnfeProcessoEmissao::peContribuinteAplicativoFisco), "0|1|2|3"},
      {Textos(DestinoOperacaoToStr, TnfeDestinoOperacao::doExterior), "1|2|3"},
      {Textos(ConsumidorFinalToStr, TnfeConsumidorFinal::cfConsumidorFinal), "0|1"},
      {Textos(PresencaCompradorToStr, TnfePresencaComprador::pcOutros), "0|1|2|3|4|5|9"},
      {Textos(ECFModRefToStr, TnfeECFModRef::ECFModRef2D), "|2B|2C|2D"},
      {Textos(CRTToStr, TnfeCRT::crtMEI), "1|2|3|4"},
      {Textos(indIEDestToStr, TnfeindIEDest::inNaoContribuinte), "1|2|9"},
      {Textos(indTotToStr, TnfeIndicadorTotal::itNaoSomaTotalNFe), "1|0"},
      {Textos(IndEscalaToStr, TnfeIndEscala::ieNenhum), "S|N|"},
      {Textos(TipoViaTranspToStr, TnfeTipoViaTransp::tvHandcarry), "1|2|3|4|5|6|7|8|9|10|11|12"},
      {Textos(TipoIntermedioToStr, TnfeTipoIntermedio::tiEncomenda), "1|2|3"},
      {Textos(tpOPToStr, TnfeTipoOperacao::toOutros), "1|2|3|0"},
      {Textos(condVeicToStr, TnfeCondicaoVeiculo::cvSemiAcabado), "1|2|3"},
      {Textos(tpArmaToStr, TnfeTipoArma::taUsoRestrito), "0|1"},
      {Textos(OrigToStr, TnfeOrigemMercadoria::oeNacionalConteudoImportacaoSuperior70),
       "0|1|2|3|4|5|6|7|8"},
      {Textos(modBCToStr, TnfeDeterminacaoBaseIcms::dbiNenhum), "0|1|2|3|"},
      {Textos(modBCSTToStr, TnfeDeterminacaoBaseIcmsST::dbisValordaOperacao), "0|1|2|3|4|5|6"},
      {Textos(motDesICMSToStr, TnfeMotivoDesoneracaoICMS::mdiSolicitadoFisco),
       "1|2|3|4|5|6|7|8|9|10|11|12|16|90"},
      {Textos(CSTIPIToStr, TnfeCstIpi::ipi55), "00|49|50|99|01|02|03|04|05|51|52|53|54|55"},
      {Textos(CSTPISToStr, TnfeCstPis::pis99),
       "01|02|03|04|05|06|07|08|09|49|50|51|52|53|54|55|56|60|61|62|63|64|65|66|67|70|71|72|73|"
       "74|75|98|99"},
      {Textos(CSTCOFINSToStr, TnfeCstCofins::cof99),
       "01|02|03|04|05|06|07|08|09|49|50|51|52|53|54|55|56|60|61|62|63|64|65|66|67|70|71|72|73|"
       "74|75|98|99"},
      {Textos(ISSQNcSitTribToStr, TnfeISSQNcSitTrib::ISSQNcSitTribISENTA), "|N|R|S|I"},
      {Textos(indISSToStr, TnfeindISS::iiExigSuspProcessoAdm), "1|2|3|4|5|6|7"},
      {Textos(indIncentivoToStr, TnfeindIncentivo::iiNao), "1|2"},
      // cst00..cst90, the partition and retained-ST values as plain CSTs,
      // cstVazio, cstICMSOutraUF as "90", cstICMSSN.
      {Textos(CSTICMSToStr, TnfeCSTIcms::cstRep60),
       "00|10|20|30|40|41|45|50|51|60|70|80|81|90|10|90|41||90|SN|60"},
      {Textos(CSOSNIcmsToStr, TnfeCSOSNIcms::csosn900),
       "0|101|102|103|201|202|203|300|400|500|900"},
      {Textos(modFreteToStr, TnfeModalidadeFrete::mfSemFrete), "0|1|2|3|4|9"},
      {Textos(tpIntegraToStr, TtpIntegra::tiPagNaoIntegrado), "|1|2"},
      {Textos(BandeiraCartaoToStr, TnfeBandeiraCartao::bcOutros), "01|02|03|04|05|06|07|08|09|99"},
      {Textos(indProcToStr, TnfeIndicadorProcesso::ipOutros), "0|1|2|3|9"},
      {Textos(RegTribISSQNToStr, TnfeRegTribISSQN::RTISSNenhum), "1|2|3|4|5|6|0"},
      {Textos(FormaPagamentoToStr, TnfeFormaPagamento::fpOutro),
       "01|02|03|04|05|10|11|12|13|14|15|90|99"},
      {Textos(ModeloDFToStr, TnfeModeloDF::moNFCe), "55|65"},
      {Textos(VersaoDFToStr, TnfeVersaoDF::ve400), "2.00|3.00|3.10|4.00"},
  };
  for (const auto& [got, expected] : casos) EXPECT_EQ(got, expected);
}

// Reading back the written text gives the value again, for every value of
// every symmetric table (catches a text given to two values).
template <typename T>
void ExpectIdaEVolta(T (*strTo)(bool&, std::string_view), std::string (*toStr)(T), T ultimo,
                     std::vector<T> excecoes = {}) {
  // Converts each value to text and back. Where two values share a text, one text can give back
  // just one of them, so the other fails here unless it is listed in `excecoes`.
  for (int i = 0; i <= static_cast<int>(ultimo); ++i) {
    const T v = static_cast<T>(i);
    if (std::find(excecoes.begin(), excecoes.end(), v) != excecoes.end()) continue;
    SCOPED_TRACE("value " + std::to_string(i) + " text \"" + toStr(v) + "\"");
    // ok starts false, so a value that comes back merely as the fallback, or a reader that leaves
    // ok untouched, does not pass the EXPECT_TRUE below.
    bool ok = false;
    // The std::string from toStr is a temporary viewed through a string_view. It lives until the
    // end of the full expression, which covers the strTo call; T is returned by value, so nothing
    // refers to the text afterwards.
    EXPECT_EQ(strTo(ok, toStr(v)), v);
    EXPECT_TRUE(ok);
  }
}

// A new enumeration with both directions needs a line here as well as in the table above, and its
// last value must be kept up to date in both. TnfeVersaoDF is read from a number, so its round
// trip is tested separately at the end.
TEST(NfeConversao, TextToValueReadsBackEveryWrittenText) {
  ExpectIdaEVolta(StrToTpNF, tpNFToStr, TnfeTipoNFe::tnSaida);
  ExpectIdaEVolta(StrToIndpag, IndpagToStr, TnfeIndicadorPagamento::ipNenhum);
  ExpectIdaEVolta(StrToTpImp, TpImpToStr, TnfeTipoImpressao::tiMsgEletronica);
  ExpectIdaEVolta(StrToTpEmis, TpEmisToStr, TnfeTipoEmissao::teOffLine);
  ExpectIdaEVolta(StrToTpAmb, TpAmbToStr, TnfeTipoAmbiente::taHomologacao);
  ExpectIdaEVolta(StrToFinNFe, FinNFeToStr, TnfeFinalidadeNFe::fnDebito);
  ExpectIdaEVolta(StrToprocEmi, procEmiToStr, TnfeProcessoEmissao::peContribuinteAplicativoFisco);
  ExpectIdaEVolta(StrToDestinoOperacao, DestinoOperacaoToStr, TnfeDestinoOperacao::doExterior);
  ExpectIdaEVolta(StrToConsumidorFinal, ConsumidorFinalToStr, TnfeConsumidorFinal::cfConsumidorFinal);
  ExpectIdaEVolta(StrToPresencaComprador, PresencaCompradorToStr, TnfePresencaComprador::pcOutros);
  ExpectIdaEVolta(StrToECFModRef, ECFModRefToStr, TnfeECFModRef::ECFModRef2D);
  ExpectIdaEVolta(StrToCRT, CRTToStr, TnfeCRT::crtMEI);
  ExpectIdaEVolta(StrToindIEDest, indIEDestToStr, TnfeindIEDest::inNaoContribuinte);
  ExpectIdaEVolta(StrToindTot, indTotToStr, TnfeIndicadorTotal::itNaoSomaTotalNFe);
  ExpectIdaEVolta(StrToIndEscala, IndEscalaToStr, TnfeIndEscala::ieNenhum);
  ExpectIdaEVolta(StrToTipoViaTransp, TipoViaTranspToStr, TnfeTipoViaTransp::tvHandcarry);
  ExpectIdaEVolta(StrToTipoIntermedio, TipoIntermedioToStr, TnfeTipoIntermedio::tiEncomenda);
  ExpectIdaEVolta(StrTotpOP, tpOPToStr, TnfeTipoOperacao::toOutros);
  ExpectIdaEVolta(StrTocondVeic, condVeicToStr, TnfeCondicaoVeiculo::cvSemiAcabado);
  ExpectIdaEVolta(StrTotpArma, tpArmaToStr, TnfeTipoArma::taUsoRestrito);
  ExpectIdaEVolta(StrToOrig, OrigToStr, TnfeOrigemMercadoria::oeNacionalConteudoImportacaoSuperior70);
  ExpectIdaEVolta(StrTomodBC, modBCToStr, TnfeDeterminacaoBaseIcms::dbiNenhum);
  ExpectIdaEVolta(StrTomodBCST, modBCSTToStr, TnfeDeterminacaoBaseIcmsST::dbisValordaOperacao);
  ExpectIdaEVolta(StrTomotDesICMS, motDesICMSToStr, TnfeMotivoDesoneracaoICMS::mdiSolicitadoFisco);
  ExpectIdaEVolta(StrToCSTIPI, CSTIPIToStr, TnfeCstIpi::ipi55);
  ExpectIdaEVolta(StrToCSTPIS, CSTPISToStr, TnfeCstPis::pis99);
  ExpectIdaEVolta(StrToCSTCOFINS, CSTCOFINSToStr, TnfeCstCofins::cof99);
  ExpectIdaEVolta(StrToISSQNcSitTrib, ISSQNcSitTribToStr, TnfeISSQNcSitTrib::ISSQNcSitTribISENTA);
  ExpectIdaEVolta(StrToindISS, indISSToStr, TnfeindISS::iiExigSuspProcessoAdm);
  ExpectIdaEVolta(StrToindIncentivo, indIncentivoToStr, TnfeindIncentivo::iiNao);
  {
    using enum TnfeCSTIcms;  // these five write the plain CST of another value
    // cst90 stays in the round trip although cstPart90 and cstICMSOutraUF also write "90": reading
    // "90" has to give cst90. The five skipped values are read from texts of their own, such as
    // "10part" or "91", which the tests further down cover.
    ExpectIdaEVolta(StrToCSTICMS, CSTICMSToStr, cstRep60,
                    {cstPart10, cstPart90, cstRep41, cstICMSOutraUF, cstRep60});
  }
  // Reading "0" does return csosnVazio, but as the fallback with ok false, so the round trip would
  // fail on ok and not on the value.
  ExpectIdaEVolta(StrToCSOSNIcms, CSOSNIcmsToStr, TnfeCSOSNIcms::csosn900,
                  {TnfeCSOSNIcms::csosnVazio});  // written "0", read from ""
  ExpectIdaEVolta(StrTomodFrete, modFreteToStr, TnfeModalidadeFrete::mfSemFrete);
  ExpectIdaEVolta(StrTotpIntegra, tpIntegraToStr, TtpIntegra::tiPagNaoIntegrado);
  ExpectIdaEVolta(StrToBandeiraCartao, BandeiraCartaoToStr, TnfeBandeiraCartao::bcOutros);
  ExpectIdaEVolta(StrToindProc, indProcToStr, TnfeIndicadorProcesso::ipOutros);
  ExpectIdaEVolta(StrToRegTribISSQN, RegTribISSQNToStr, TnfeRegTribISSQN::RTISSNenhum);
  ExpectIdaEVolta(StrToFormaPagamento, FormaPagamentoToStr, TnfeFormaPagamento::fpOutro);
  ExpectIdaEVolta(StrToModeloDF, ModeloDFToStr, TnfeModeloDF::moNFCe);
}

// --- Fallbacks and the irregular tables -------------------------------------

template <typename T>
void ExpectLe(T (*strTo)(bool&, std::string_view), std::string_view s, T valor, bool okEsperado) {
  // Shared check for one reading: both the value and the flag must match, because a fallback value
  // is often also the result of a valid text.
  SCOPED_TRACE(std::string("s=\"") + std::string(s) + "\"");
  // Preset to the wrong answer, so the reader has to set ok in both outcomes.
  bool ok = !okEsperado;
  EXPECT_EQ(strTo(ok, s), valor);
  EXPECT_EQ(ok, okEsperado);
}

// The fallback comes from the order of the table's pairs, so moving the first pair of a table
// changes what unknown input turns into.
TEST(NfeConversao, UnknownTextsGiveTheFirstPairWithOkFalse) {
  using enum TnfeTipoEmissao;
  // Matching is on the text and not on its number: "01" and " 1" are refused although "1" is a
  // code, and "10" is one past the highest code, "9".
  for (std::string_view s : {"x", "", "10", "01", " 1"}) ExpectLe(StrToTpEmis, s, teNormal, false);
  // Gives the same value as the refused texts above; the difference is ok alone.
  ExpectLe(StrToTpEmis, "1", teNormal, true);

  // The fallback need not be the enumerator numbered 0: itNaoSomaTotalNFe is the last of its
  // enumeration, and so is RTISSNenhum on the next line.
  ExpectLe(StrToindTot, "7", TnfeIndicadorTotal::itNaoSomaTotalNFe, false);
  ExpectLe(StrToRegTribISSQN, "7", TnfeRegTribISSQN::RTISSNenhum, false);
  ExpectLe(StrToCSTICMS, "0", TnfeCSTIcms::cstVazio, false);
  // "0" is what CSOSNIcmsToStr writes for csosnVazio, yet it is not accepted on reading. The value
  // matches just because csosnVazio is also the fallback; the accepted text is "".
  ExpectLe(StrToCSOSNIcms, "0", TnfeCSOSNIcms::csosnVazio, false);
  ExpectLe(StrToCRT, "5", TnfeCRT::crtRegimeNormal, false);
  // "02" is a valid code here, so this shows that the whole text must match and not just its
  // beginning.
  ExpectLe(StrToCSTIPI, "02x", TnfeCstIpi::ipi00, false);
  ExpectLe(StrToCSTPIS, "00", TnfeCstPis::pis01, false);
  ExpectLe(StrToBandeiraCartao, "10", TnfeBandeiraCartao::bcVisa, false);
  // "06" falls in the gap between the codes "05" and "10", so a reader that turned the number into
  // a position would wrongly accept it.
  ExpectLe(StrToFormaPagamento, "06", TnfeFormaPagamento::fpDinheiro, false);
  ExpectLe(StrTotpOP, "", TnfeTipoOperacao::toVendaConcessionaria, false);
  ExpectLe(StrToModeloDF, "57", TnfeModeloDF::moNFe, false);
}

// An empty text counts as a match in these tables, so ok is true. In a table without an empty
// text, such as that of StrToTpEmis, "" is an unknown text and gives ok false.
TEST(NfeConversao, EmptyTextIsAValidCodeWhereTheTableHasIt) {
  ExpectLe(StrToIndEscala, "", TnfeIndEscala::ieNenhum, true);
  // Accepted on reading only: CRTToStr writes "1" to "4" and no empty text. "5" gives the same
  // crtRegimeNormal, but with ok false.
  ExpectLe(StrToCRT, "", TnfeCRT::crtRegimeNormal, true);
  ExpectLe(StrToIndpag, "", TnfeIndicadorPagamento::ipNenhum, true);
  ExpectLe(StrTomodBC, "", TnfeDeterminacaoBaseIcms::dbiNenhum, true);
  ExpectLe(StrToCSTICMS, "", TnfeCSTIcms::cstVazio, true);
  ExpectLe(StrToCSOSNIcms, "", TnfeCSOSNIcms::csosnVazio, true);
  ExpectLe(StrToECFModRef, "", TnfeECFModRef::ECFModRefVazio, true);
  ExpectLe(StrTotpIntegra, "", TtpIntegra::tiNaoInformado, true);
  ExpectLe(StrToISSQNcSitTrib, "", TnfeISSQNcSitTrib::ISSQNcSitTribVazio, true);
}

// Covers mixed case inside longer codes too: "10PART" and "41Rep" read like "10part" and "41rep".
TEST(NfeConversao, LettersCompareCaseInsensitively) {
  ExpectLe(StrToIndEscala, "s", TnfeIndEscala::ieRelevante, true);
  ExpectLe(StrToIndEscala, "n", TnfeIndEscala::ieNaoRelevante, true);
  ExpectLe(StrToECFModRef, "2c", TnfeECFModRef::ECFModRef2C, true);
  ExpectLe(StrToISSQNcSitTrib, "r", TnfeISSQNcSitTrib::ISSQNcSitTribRETIDA, true);
  ExpectLe(StrToCSTICMS, "sn", TnfeCSTIcms::cstICMSSN, true);
  ExpectLe(StrToCSTICMS, "10PART", TnfeCSTIcms::cstPart10, true);
  ExpectLe(StrToCSTICMS, "41Rep", TnfeCSTIcms::cstRep41, true);
}

// Reading and writing differ on purpose for these values: "91" reads as cstICMSOutraUF, which
// writes "90", and "90" reads as cst90. Writing a value and reading it back can therefore lose
// which variant it was.
TEST(NfeConversao, CstIcmsReadsSpecialCodesAndWritesPlainOnes) {
  using enum TnfeCSTIcms;
  ExpectLe(StrToCSTICMS, "91", cstICMSOutraUF, true);
  ExpectLe(StrToCSTICMS, "90", cst90, true);
  ExpectLe(StrToCSTICMS, "90part", cstPart90, true);
  ExpectLe(StrToCSTICMS, "60rep", cstRep60, true);
  EXPECT_EQ(CSTICMSToStr(cstICMSOutraUF), "90");
  EXPECT_EQ(CSTICMSToStr(cstPart10), "10");
  EXPECT_EQ(CSTICMSToStr(cstRep41), "41");
  EXPECT_EQ(CSTICMSToStr(cstVazio), "");
}

TEST(NfeConversao, ValuesOutsideTheEnumerationGiveEmptyTexts) {
  EXPECT_EQ(TpEmisToStr(static_cast<TnfeTipoEmissao>(42)), "");
  // A negative number must be handled like one past the end, so a lookup that uses the value as an
  // index needs a lower bound as well.
  EXPECT_EQ(CSTICMSToStr(static_cast<TnfeCSTIcms>(-1)), "");
  // 13 is the first number past the end, since the enumeration has 13 values numbered 0 to 12. The
  // casts to 5, 6 and 4 below sit at the same boundary of their own enumerations.
  EXPECT_EQ(FormaPagamentoToDescricao(static_cast<TnfeFormaPagamento>(13)), "");
  EXPECT_EQ(indProcToDescrStr(static_cast<TnfeIndicadorProcesso>(5)), "");
  EXPECT_EQ(modFreteToDesStr(static_cast<TnfeModalidadeFrete>(6), TnfeVersaoDF::ve400), "");
  EXPECT_EQ(VersaoDFToStr(static_cast<TnfeVersaoDF>(4)), "");
  // 0.0 marks an unknown version here, but DblToVersaoDF accepts 0.0 as ve200 with ok true, so a
  // caller must test for it before converting back.
  EXPECT_EQ(VersaoDFToDbl(static_cast<TnfeVersaoDF>(4)), 0.0);
}

// --- Descriptions ------------------------------------------------------------

TEST(NfeConversao, DescriptionTexts) {
  // The strings are compared byte by byte, so accented letters match only if this source and the
  // tables are compiled with the same encoding.
  EXPECT_EQ(Textos(FormaPagamentoToDescricao, TnfeFormaPagamento::fpOutro),
            "Dinheiro|Cheque|Cartão de Crédito|Cartão de Débito|Crédito Loja|Vale Alimentação|"
            "Vale Refeição|Vale Presente|Vale Combustível|Duplicata Mercantil|Boleto Bancário|"
            "Sem Pagamento|Outro");
  EXPECT_EQ(Textos(indProcToDescrStr, TnfeIndicadorProcesso::ipOutros),
            "SEFAZ|JUSTIÇA FEDERAL|JUSTIÇA ESTADUAL|SECEX / RFB|OUTROS");
  EXPECT_EQ(Textos(VeiculosCondicaoStr, TnfeCondicaoVeiculo::cvSemiAcabado),
            "1-ACABADO|2-INACABADO|3-SEMI-ACABADO");
  // The number in front is the written code and not the enumerator's position: toOutros comes last
  // but shows "0-".
  EXPECT_EQ(Textos(VeiculosTipoOperStr, TnfeTipoOperacao::toOutros),
            "1-VENDA CONCESSIONÁRIA|2-FAT. DIRETO CONS. FINAL|3-VENDA DIRETA|0-OUTROS");
  EXPECT_EQ(Textos(ArmaTipoStr, TnfeTipoArma::taUsoRestrito), "0-USO PERMITIDO|1-USO RESTRITO");
  EXPECT_EQ(ModeloDFToPrefixo(TnfeModeloDF::moNFe), "NFe");
  EXPECT_EQ(ModeloDFToPrefixo(TnfeModeloDF::moNFCe), "NFCe");
  // An unknown model gives the "NFe" prefix and not an empty text, unlike the conversions tested
  // above.
  EXPECT_EQ(ModeloDFToPrefixo(static_cast<TnfeModeloDF>(9)), "NFe");
}

TEST(NfeConversao, FreightTextDependsOnLayoutVersion) {
  using enum TnfeVersaoDF;
  // Appends "|" after each text, so unlike Textos the result ends with a separator, and the
  // expected strings below do too.
  auto todos = [](TnfeVersaoDF v) {
    std::string r;
    for (int i = 0; i <= static_cast<int>(TnfeModalidadeFrete::mfSemFrete); ++i)
      r += modFreteToDesStr(static_cast<TnfeModalidadeFrete>(i), v) + "|";
    return r;
  };
  // One expected string serves 2.00, 3.00 and 3.10. Version 4.00 changes the texts of codes 0 and
  // 1 and keeps the other four.
  const std::string antigo =
      "0 - EMITENTE|1 - DEST/REM|2 - TERCEIROS|3 - PROP/REMT|4 - PROP/DEST|9 - SEM FRETE|";
  EXPECT_EQ(todos(ve200), antigo);
  EXPECT_EQ(todos(ve300), antigo);
  EXPECT_EQ(todos(ve310), antigo);
  EXPECT_EQ(todos(ve400),
            "0 - REMETENTE|1 - DESTINATARIO|2 - TERCEIROS|3 - PROP/REMT|4 - PROP/DEST|9 - SEM FRETE|");
}

// Known codes come out as two digits where the table has them, so "1" and "01" both give
// "01-AMARELO". Unknown ones keep the input as received, with no padding or dash: 8 gives "8NÃO
// DEFINIDA" and "1a" gives "1aNÃO DEFINIDA". VeiculosVinStr differs: it is case-sensitive and
// leaves the input out of its fallback.
TEST(NfeConversao, VehicleTextsByCodeWithTheirFallbacks) {
  struct Caso { std::string got, expected; };
  const Caso casos[] = {
      {VeiculosRestricaoStr(0), "0-NÃO HÁ"},
      {VeiculosRestricaoStr(4), "4-PENHOR DE VEÍCULOS"},
      {VeiculosRestricaoStr(9), "9-OUTRAS"},
      {VeiculosRestricaoStr(5), "5NÃO DEFINIDO"},
      {VeiculosRestricaoStr(-1), "-1NÃO DEFINIDO"},
      {VeiculosCorDENATRANStr("1"), "01-AMARELO"},
      {VeiculosCorDENATRANStr("01"), "01-AMARELO"},
      {VeiculosCorDENATRANStr("16"), "16-FANTASIA"},
      {VeiculosCorDENATRANStr("07"), "07-GRENÁ"},
      {VeiculosCorDENATRANStr("AB"), "ABNÃO DEFINIDA"},
      {VeiculosCorDENATRANStr("17"), "17NÃO DEFINIDA"},
      {VeiculosCorDENATRANStr(""), "NÃO DEFINIDA"},
      {VeiculosCorDENATRANStr("1a"), "1aNÃO DEFINIDA"},
      {VeiculosVinStr("R"), "R-REMARCADO"},
      {VeiculosVinStr("N"), "N-NORMAL"},
      {VeiculosVinStr("r"), "NÃO DEFINIDA"},
      {VeiculosVinStr(""), "NÃO DEFINIDA"},
      {VeiculosEspecieStr(1), "01-PASSAGEIRO"},
      {VeiculosEspecieStr(5), "05-TRAÇÃO"},
      {VeiculosEspecieStr(7), "07-COLEÇÃO"},
      {VeiculosEspecieStr(8), "8NÃO DEFINIDA"},
      {VeiculosTipoStr(1), "01-BICICLETA"},
      {VeiculosTipoStr(6), "06-AUTOMÓVEL"},
      {VeiculosTipoStr(16), "16-CARRO DE MÃO"},
      {VeiculosTipoStr(22), "22-CHASSI/PLATAFORMA"},
      {VeiculosTipoStr(26), "26-MOTOR-CASA"},
      {VeiculosTipoStr(0), "0NÃO DEFINIDO"},
      {VeiculosTipoStr(27), "27NÃO DEFINIDO"},
      {VeiculosCombustivelStr("1"), "01-ÁLCOOL"},
      {VeiculosCombustivelStr("10"), "10-DIESEL / GNC"},
      {VeiculosCombustivelStr("17"), "17-GASOLINA/ÁLCOOL/GNV"},
      {VeiculosCombustivelStr("18"), "18-GASOLINA/ELÉTRICO"},
      {VeiculosCombustivelStr("19"), "19NÃO DEFINIDO"},
      {VeiculosCombustivelStr("X"), "XNÃO DEFINIDO"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.got, c.expected);
}

// --- States --------------------------------------------------------------------

TEST(NfeConversao, StateCodes) {
  const std::pair<int, const char*> estados[] = {
      {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
      {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
      {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
      {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"}};
  // Checks both directions from one list, so a code and its abbreviation cannot drift apart
  // between the two functions.
  for (const auto& [cUF, UF] : estados) {
    EXPECT_EQ(CUFtoUF(cUF), UF);
    EXPECT_EQ(UFtoCUF(UF), cUF);
  }
  // 10 and 18 lie just outside the run of codes 11 to 17, and -35 checks that the sign is not
  // dropped, which would give "SP".
  for (int desconhecido : {0, 10, 18, 99, -35}) EXPECT_EQ(CUFtoUF(desconhecido), "");
  // The abbreviation is matched without regard to case. An unknown or empty one gives 0, which is
  // no state's code and which CUFtoUF turns into "".
  EXPECT_EQ(UFtoCUF("sp"), 35);
  EXPECT_EQ(UFtoCUF("XX"), 0);
  EXPECT_EQ(UFtoCUF(""), 0);
}

// --- Layout version --------------------------------------------------------------

TEST(NfeConversao, DblToVersaoDF) {
  using enum TnfeVersaoDF;
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso { double versao; TnfeVersaoDF valor; };
  // A number selects the highest version not above it, and anything below 3.0 selects ve200: 2.5
  // gives ve200, 3.05 gives ve300, 3.99 gives ve310. Numbers beyond either end are accepted with
  // ok true, even the infinities.
  const Caso casos[] = {
      {2.0, ve200}, {2.5, ve200}, {1.1, ve200}, {0.0, ve200}, {-inf, ve200},
      {3.0, ve300}, {3.05, ve300},
      {std::nextafter(3.1, 0.0), ve300},  // the double just below 3.10
      {3.10, ve310}, {3.99, ve310},
      {4.0, ve400}, {4.01, ve400}, {inf, ve400},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    bool ok = false;
    EXPECT_EQ(DblToVersaoDF(ok, c.versao), c.valor);
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  // NaN is the one input here that sets ok to false. The value returned is still a usable-looking
  // ve310, so a caller has to check ok.
  EXPECT_EQ(DblToVersaoDF(ok, std::nan("")), ve310);
  EXPECT_FALSE(ok);
}

TEST(NfeConversao, VersaoDFToDblRoundTrips) {
  using enum TnfeVersaoDF;
  const std::pair<TnfeVersaoDF, double> versoes[] = {{ve200, 2.0}, {ve300, 3.0}, {ve310, 3.1}, {ve400, 4.0}};
  for (const auto& [v, numero] : versoes) {
    // Exact comparison is intended: 3.1 has no exact binary form, so the function must return the
    // very double that the literal gives.
    EXPECT_EQ(VersaoDFToDbl(v), numero);
    bool ok = false;
    // The next double below 3.1 reads as ve300, so even the smallest rounding difference in
    // VersaoDFToDbl would turn ve310 into ve300 here.
    EXPECT_EQ(DblToVersaoDF(ok, VersaoDFToDbl(v)), v);
  }
}

}  // namespace
}  // namespace velmora
