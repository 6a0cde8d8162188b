// Conversion tables of the shared enumerations. Each table lists its pairs in
// the order the rules depend on: the first pair is the fallback of the
// text-to-value function, and of two equal texts or values the later wins.
#include "document/nfeConversao.h"

namespace velmora {

namespace {

// Identification ------------------------------------------------------------

using enum TnfeTipoNFe;
// Being constexpr with static storage, a table can be handed to StrToEnumerado as a template
// argument, so its texts are checked for repeats at compile time. Here "1" gives tnSaida with ok
// true, while "7" or an empty text gives tnEntrada, the first pair, with ok false.
constexpr TParEnumerado<TnfeTipoNFe> kTpNF[] = {{"0", tnEntrada}, {"1", tnSaida}};

using enum TnfeIndicadorPagamento;
// The empty code is a real pair placed last: "" reads as ipNenhum with ok true, while an unknown
// code such as "8" falls back to ipVista with ok false. Moving that pair to the front would change
// what unknown codes give.
constexpr TParEnumerado<TnfeIndicadorPagamento> kIndPag[] = {
    {"0", ipVista}, {"1", ipPrazo}, {"2", ipOutras}, {"", ipNenhum}};

using enum TnfeTipoImpressao;
constexpr TParEnumerado<TnfeTipoImpressao> kTpImp[] = {
    {"0", tiSemGeracao}, {"1", tiRetrato},     {"2", tiPaisagem},
    {"3", tiSimplificado}, {"4", tiNFCe}, {"5", tiMsgEletronica}};

using enum TnfeTipoEmissao;
// Codes start at "1" but the enumerators at 0, so teNormal (0) is "1" and teOffLine (8) is "9".
// Casting a code to the enumeration would be off by one; go through the table.
constexpr TParEnumerado<TnfeTipoEmissao> kTpEmis[] = {
    {"1", teNormal}, {"2", teContingencia}, {"3", teSCAN}, {"4", teDPEC},    {"5", teFSDA},
    {"6", teSVCAN},  {"7", teSVCRS},        {"8", teSVCSP}, {"9", teOffLine}};

using enum TnfeTipoAmbiente;
// An empty or unknown code comes back as taProducao, the same value a genuine "1" gives, so ok is
// the caller's sole means of telling the two apart.
constexpr TParEnumerado<TnfeTipoAmbiente> kTpAmb[] = {{"1", taProducao}, {"2", taHomologacao}};

using enum TnfeProcessoEmissao;
constexpr TParEnumerado<TnfeProcessoEmissao> kProcEmi[] = {
    {"0", peAplicativoContribuinte}, {"1", peAvulsaFisco},
    {"2", peAvulsaContribuinte},     {"3", peContribuinteAplicativoFisco}};

using enum TnfeDestinoOperacao;
constexpr TParEnumerado<TnfeDestinoOperacao> kIdDest[] = {
    {"1", doInterna}, {"2", doInterestadual}, {"3", doExterior}};

using enum TnfeConsumidorFinal;
constexpr TParEnumerado<TnfeConsumidorFinal> kIndFinal[] = {{"0", cfNao}, {"1", cfConsumidorFinal}};

using enum TnfePresencaComprador;
// The codes skip from "5" to "9": pcOutros is the seventh enumerator (ordinal 6) but is written
// "9", so ordinals and codes agree only up to 5.
constexpr TParEnumerado<TnfePresencaComprador> kIndPres[] = {
    {"0", pcNao},              {"1", pcPresencial},       {"2", pcInternet},
    {"3", pcTeleatendimento},  {"4", pcEntregaDomicilio}, {"5", pcPresencialForaEstabelecimento},
    {"9", pcOutros}};

using enum TnfeECFModRef;
// A missing model and an unknown one both give ECFModRefVazio and differ in ok: true for "", false
// for something like "2X". Letters match in either case, so "2b" reads as ECFModRef2B and is
// written back as "2B".
constexpr TParEnumerado<TnfeECFModRef> kECFModRef[] = {
    {"", ECFModRefVazio}, {"2B", ECFModRef2B}, {"2C", ECFModRef2C}, {"2D", ECFModRef2D}};

// Parties -------------------------------------------------------------------

// "" comes first, so a missing or unknown CRT reads as the normal regime; the
// later "3" is what crtRegimeNormal writes.
using enum TnfeCRT;
// No text repeats, so reading is unaffected by crtRegimeNormal standing twice. Writing scans to
// the end, meets that value at "" and again at "3", and keeps "3"; putting "3" before "" would
// make it write an empty code.
constexpr TParEnumerado<TnfeCRT> kCRT[] = {
    {"", crtRegimeNormal}, {"1", crtSimplesNacional}, {"2", crtSimplesExcessoReceita},
    {"3", crtRegimeNormal}, {"4", crtMEI}};

using enum TnfeindIEDest;
// The third code is "9", not "3", so "3" matches no pair and yields inContribuinte with ok false.
constexpr TParEnumerado<TnfeindIEDest> kIndIEDest[] = {
    {"1", inContribuinte}, {"2", inIsento}, {"9", inNaoContribuinte}};

// Items ---------------------------------------------------------------------

// Not in declaration order: the fallback is itNaoSomaTotalNFe.
using enum TnfeIndicadorTotal;
// A default-initialised field holds itSomaTotalNFe, the first enumerator, whereas a failed read
// yields itNaoSomaTotalNFe. Sorting these pairs by declaration order would flip the result for a
// missing or unknown code.
constexpr TParEnumerado<TnfeIndicadorTotal> kIndTot[] = {
    {"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}};

using enum TnfeTipoViaTransp;
// Whole texts are compared, lengths first, so "1" cannot match "10", and a zero-padded "01"
// matches nothing and falls back to tvMaritima with ok false.
constexpr TParEnumerado<TnfeTipoViaTransp> kTpViaTransp[] = {
    {"1", tvMaritima},       {"2", tvFluvial},        {"3", tvLacustre},
    {"4", tvAerea},          {"5", tvPostal},         {"6", tvFerroviaria},
    {"7", tvRodoviaria},     {"8", tvConduto},        {"9", tvMeiosProprios},
    {"10", tvEntradaSaidaFicta}, {"11", tvCourier},   {"12", tvHandcarry}};

using enum TnfeTipoIntermedio;
constexpr TParEnumerado<TnfeTipoIntermedio> kTpIntermedio[] = {
    {"1", tiContaPropria}, {"2", tiContaOrdem}, {"3", tiEncomenda}};

// Item taxes ----------------------------------------------------------------

using enum TnfeOrigemMercadoria;
constexpr TParEnumerado<TnfeOrigemMercadoria> kOrig[] = {
    {"0", oeNacional},
    {"1", oeEstrangeiraImportacaoDireta},
    {"2", oeEstrangeiraAdquiridaBrasil},
    {"3", oeNacionalConteudoImportacaoSuperior40},
    {"4", oeNacionalProcessosBasicos},
    {"5", oeNacionalConteudoImportacaoInferiorIgual40},
    {"6", oeEstrangeiraImportacaoDiretaSemSimilar},
    {"7", oeEstrangeiraAdquiridaBrasilSemSimilar},
    {"8", oeNacionalConteudoImportacaoSuperior70}};

using enum TnfeDeterminacaoBaseIcms;
// dbiNenhum stands for the empty code and is last on purpose of lookup: "" reads as dbiNenhum with
// ok true, but an unknown "7" gives dbiMargemValorAgregado with ok false.
constexpr TParEnumerado<TnfeDeterminacaoBaseIcms> kModBC[] = {
    {"0", dbiMargemValorAgregado}, {"1", dbiPauta}, {"2", dbiPrecoTabelado},
    {"3", dbiValorOperacao},       {"", dbiNenhum}};

using enum TnfeDeterminacaoBaseIcmsST;
// The digits do not mean the same as in kModBC: "0" is the added-value margin there and the
// tabulated price here, where the margin is "4". There is no empty pair either, so "" gives
// dbisPrecoTabelado with ok false.
constexpr TParEnumerado<TnfeDeterminacaoBaseIcmsST> kModBCST[] = {
    {"0", dbisPrecoTabelado}, {"1", dbisListaNegativa},       {"2", dbisListaPositiva},
    {"3", dbisListaNeutra},   {"4", dbisMargemValorAgregado}, {"5", dbisPauta},
    {"6", dbisValordaOperacao}};

using enum TnfeMotivoDesoneracaoICMS;
// Codes run from "1" to "12", then jump to "16" and "90". The last two enumerators have ordinals
// 12 and 13, so neither the ordinal nor the ordinal plus one gives their code.
constexpr TParEnumerado<TnfeMotivoDesoneracaoICMS> kMotDesICMS[] = {
    {"1", mdiTaxi},                 {"2", mdiDeficienteFisico},    {"3", mdiProdutorAgropecuario},
    {"4", mdiFrotistaLocadora},     {"5", mdiDiplomaticoConsular}, {"6", mdiAmazoniaLivreComercio},
    {"7", mdiSuframa},              {"8", mdiVendaOrgaosPublicos}, {"9", mdiOutros},
    {"10", mdiDeficienteCondutor},  {"11", mdiDeficienteNaoCondutor},
    {"12", mdiOrgaoFomento},        {"16", mdiOlimpiadaRio2016},   {"90", mdiSolicitadoFisco}};

using enum TnfeCstIpi;
// The pairs follow the declaration order of the enumeration, which is not numeric: ipi49 has
// ordinal 1 and ipi01 ordinal 4. Codes are two digits wide, so "1" does not match "01" and falls
// back to ipi00 with ok false.
constexpr TParEnumerado<TnfeCstIpi> kCSTIPI[] = {
    {"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99}, {"01", ipi01},
    {"02", ipi02}, {"03", ipi03}, {"04", ipi04}, {"05", ipi05}, {"51", ipi51},
    {"52", ipi52}, {"53", ipi53}, {"54", ipi54}, {"55", ipi55}};

// PIS and COFINS share their 33 codes, each value named after its code.
constexpr std::string_view kCodigosCSTPisCofins[] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
// Values come from positions: index 0 pairs "01" with pis01, index 9 pairs "49" with pis49, index
// 17 pairs "60" with pis60. A new code must therefore be inserted at the same position in the text
// list and in both the PIS and COFINS enumerations.
constexpr auto kCSTPIS = ParesEmOrdem<TnfeCstPis>(kCodigosCSTPisCofins);
constexpr auto kCSTCOFINS = ParesEmOrdem<TnfeCstCofins>(kCodigosCSTPisCofins);
// The last of the 33 pairs has index 32 and must land on pis99. Adding a code without its
// enumerator, or the reverse, shifts that index and stops the build. Two entries swapped in the
// middle would still pass, so the order has to be kept by hand.
static_assert(kCSTPIS.back().Valor == TnfeCstPis::pis99);
static_assert(kCSTCOFINS.back().Valor == TnfeCstCofins::cof99);

using enum TnfeISSQNcSitTrib;
// An empty text is a valid reading (ok true) and also the fallback, so an unknown letter gives the
// same ISSQNcSitTribVazio with ok false.
constexpr TParEnumerado<TnfeISSQNcSitTrib> kISSQNcSitTrib[] = {
    {"", ISSQNcSitTribVazio},       {"N", ISSQNcSitTribNORMAL}, {"R", ISSQNcSitTribRETIDA},
    {"S", ISSQNcSitTribSUBSTITUTA}, {"I", ISSQNcSitTribISENTA}};

using enum TnfeindISS;
constexpr TParEnumerado<TnfeindISS> kIndISS[] = {
    {"1", iiExigivel},   {"2", iiNaoIncidencia},           {"3", iiIsencao},
    {"4", iiExportacao}, {"5", iiImunidade},               {"6", iiExigSuspDecisaoJudicial},
    {"7", iiExigSuspProcessoAdm}};

using enum TnfeindIncentivo;
// Yes and no are "1" and "2" here, unlike kIndFinal, where no is "0". A "0" matches nothing and
// gives iiSim with ok false.
constexpr TParEnumerado<TnfeindIncentivo> kIndIncentivo[] = {{"1", iiSim}, {"2", iiNao}};

// The two CST tables hold the same values in the same order; reading knows
// "91" and the "part"/"rep" variants, writing gives the plain two digits.
using enum TnfeCSTIcms;
// The fallback cstVazio is not what a default-initialised field holds: that is cst00, the first
// enumerator. The suffix decides the variant, so "41" reads as cst41 and "41rep" as cstRep41.
constexpr TParEnumerado<TnfeCSTIcms> kCSTICMSLeitura[] = {
    {"", cstVazio},
    {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
    {"41", cst41}, {"45", cst45}, {"50", cst50}, {"51", cst51}, {"60", cst60},
    {"70", cst70}, {"80", cst80}, {"81", cst81}, {"90", cst90},
    {"91", cstICMSOutraUF}, {"SN", cstICMSSN},
    {"10part", cstPart10}, {"90part", cstPart90}, {"41rep", cstRep41}, {"60rep", cstRep60}};
// For writing only, since "10", "41", "60" and "90" repeat; a reader that keeps the last match
// would turn "90" into cstPart90. Each value appears once, so the repeats do not disturb the
// value-to-text scan. A new CST value needs a pair here as well as in kCSTICMSLeitura, or it is
// written as an empty text.
constexpr TParEnumerado<TnfeCSTIcms> kCSTICMSEscrita[] = {
    {"", cstVazio},
    {"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
    {"41", cst41}, {"45", cst45}, {"50", cst50}, {"51", cst51}, {"60", cst60},
    {"70", cst70}, {"80", cst80}, {"81", cst81}, {"90", cst90},
    {"90", cstICMSOutraUF}, {"SN", cstICMSSN},
    {"10", cstPart10}, {"90", cstPart90}, {"41", cstRep41}, {"60", cstRep60}};

// csosnVazio reads from "" but writes "0".
using enum TnfeCSOSNIcms;
constexpr TParEnumerado<TnfeCSOSNIcms> kCSOSNLeitura[] = {
    {"", csosnVazio},     {"101", csosn101}, {"102", csosn102}, {"103", csosn103},
    {"201", csosn201},    {"202", csosn202}, {"203", csosn203}, {"300", csosn300},
    {"400", csosn400},    {"500", csosn500}, {"900", csosn900}};
// Differs from the reading table in its first pair alone. The "0" written for csosnVazio is no
// code of the reading table, so reading it back gives csosnVazio again but with ok false.
constexpr TParEnumerado<TnfeCSOSNIcms> kCSOSNEscrita[] = {
    {"0", csosnVazio},    {"101", csosn101}, {"102", csosn102}, {"103", csosn103},
    {"201", csosn201},    {"202", csosn202}, {"203", csosn203}, {"300", csosn300},
    {"400", csosn400},    {"500", csosn500}, {"900", csosn900}};

// Payment -------------------------------------------------------------------

using enum TtpIntegra;
// tiNaoInformado covers both an absent code (ok true) and an unknown one (ok false), and is also
// what a default-initialised field holds.
constexpr TParEnumerado<TtpIntegra> kTpIntegra[] = {
    {"", tiNaoInformado}, {"1", tiPagIntegrado}, {"2", tiPagNaoIntegrado}};

using enum TnfeBandeiraCartao;
constexpr TParEnumerado<TnfeBandeiraCartao> kTBand[] = {
    {"01", bcVisa},         {"02", bcMasterCard}, {"03", bcAmericanExpress}, {"04", bcSorocred},
    {"05", bcDinersClub},   {"06", bcElo},        {"07", bcHipercard},       {"08", bcAura},
    {"09", bcCabal},        {"99", bcOutros}};

using enum TnfeFormaPagamento;
// Codes come in blocks, "01" to "05", "10" to "15", then "90" and "99", so fpValeAlimentacao has
// ordinal 5 but code "10". An unknown code falls back to fpDinheiro with ok false.
constexpr TParEnumerado<TnfeFormaPagamento> kTPag[] = {
    {"01", fpDinheiro},        {"02", fpCheque},          {"03", fpCartaoCredito},
    {"04", fpCartaoDebito},    {"05", fpCreditoLoja},     {"10", fpValeAlimentacao},
    {"11", fpValeRefeicao},    {"12", fpValePresente},    {"13", fpValeCombustivel},
    {"14", fpDuplicataMercantil}, {"15", fpBoletoBancario}, {"90", fpSemPagamento},
    {"99", fpOutro}};
// Looked up by value only, for display. A payment form added to kTPag needs a line here too,
// otherwise its description comes out empty with no error raised.
constexpr TParEnumerado<TnfeFormaPagamento> kTPagDescricao[] = {
    {"Dinheiro", fpDinheiro},
    {"Cheque", fpCheque},
    {"Cartão de Crédito", fpCartaoCredito},
    {"Cartão de Débito", fpCartaoDebito},
    {"Crédito Loja", fpCreditoLoja},
    {"Vale Alimentação", fpValeAlimentacao},
    {"Vale Refeição", fpValeRefeicao},
    {"Vale Presente", fpValePresente},
    {"Vale Combustível", fpValeCombustivel},
    {"Duplicata Mercantil", fpDuplicataMercantil},
    {"Boleto Bancário", fpBoletoBancario},
    {"Sem Pagamento", fpSemPagamento},
    {"Outro", fpOutro}};

// Additional data -----------------------------------------------------------

using enum TnfeIndicadorProcesso;
// The names share one scope with the payment indicators through using enum, so enumerators must
// differ across all enumerations opened here: ipOutros belongs to this one, ipOutras to kIndPag.
constexpr TParEnumerado<TnfeIndicadorProcesso> kIndProc[] = {
    {"0", ipSEFAZ}, {"1", ipJusticaFederal}, {"2", ipJusticaEstadual}, {"3", ipSecexRFB},
    {"9", ipOutros}};
constexpr TParEnumerado<TnfeIndicadorProcesso> kIndProcDescricao[] = {
    {"SEFAZ", ipSEFAZ},
    {"JUSTIÇA FEDERAL", ipJusticaFederal},
    {"JUSTIÇA ESTADUAL", ipJusticaEstadual},
    {"SECEX / RFB", ipSecexRFB},
    {"OUTROS", ipOutros}};

// Totals --------------------------------------------------------------------

// "0" (no regime) first: it is the fallback.
using enum TnfeRegTribISSQN;
// RTISSNenhum is declared last (ordinal 6) yet has code "0", and the others are written as ordinal
// plus one, RTISSMEI (4) being "5". A default-initialised field thus holds
// RTISSMicroempresaMunicipal, while a failed read gives RTISSNenhum.
constexpr TParEnumerado<TnfeRegTribISSQN> kRegTribISSQN[] = {
    {"0", RTISSNenhum},
    {"1", RTISSMicroempresaMunicipal}, {"2", RTISSEstimativa}, {"3", RTISSSociedadeProfissionais},
    {"4", RTISSCooperativa},           {"5", RTISSMEI},        {"6", RTISSMEEPP}};

// Document model ------------------------------------------------------------

using enum TnfeModeloDF;
constexpr TParEnumerado<TnfeModeloDF> kModeloDF[] = {{"55", moNFe}, {"65", moNFCe}};

// States: IBGE code and abbreviation.
struct TEstado {
  int cUF;
  std::string_view UF;
};
// One row per state, 27 in all, with no code or abbreviation repeated, which lets both lookups
// stop at their first match. The order carries no meaning, and no row acts as a fallback, unlike
// in the tables above.
constexpr TEstado kEstados[] = {
    {12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
    {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
    {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
    {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"}};

}  // namespace

// Conversions ---------------------------------------------------------------

TnfeTipoNFe StrToTpNF(bool& ok, std::string_view s) { return StrToEnumerado<kTpNF>(ok, s); }
std::string tpNFToStr(TnfeTipoNFe t) { return EnumeradoToStr(t, kTpNF); }

// Passing the table as a template argument picks the overload that stops at the first match when
// no text repeats, which holds for every table read in this way here.
TnfeIndicadorPagamento StrToIndpag(bool& ok, std::string_view s) { return StrToEnumerado<kIndPag>(ok, s); }
std::string IndpagToStr(TnfeIndicadorPagamento t) { return EnumeradoToStr(t, kIndPag); }

TnfeTipoImpressao StrToTpImp(bool& ok, std::string_view s) { return StrToEnumerado<kTpImp>(ok, s); }
std::string TpImpToStr(TnfeTipoImpressao t) { return EnumeradoToStr(t, kTpImp); }

TnfeTipoEmissao StrToTpEmis(bool& ok, std::string_view s) { return StrToEnumerado<kTpEmis>(ok, s); }
std::string TpEmisToStr(TnfeTipoEmissao t) { return EnumeradoToStr(t, kTpEmis); }

TnfeTipoAmbiente StrToTpAmb(bool& ok, std::string_view s) { return StrToEnumerado<kTpAmb>(ok, s); }
std::string TpAmbToStr(TnfeTipoAmbiente t) { return EnumeradoToStr(t, kTpAmb); }

TnfeProcessoEmissao StrToprocEmi(bool& ok, std::string_view s) { return StrToEnumerado<kProcEmi>(ok, s); }
std::string procEmiToStr(TnfeProcessoEmissao t) { return EnumeradoToStr(t, kProcEmi); }

TnfeDestinoOperacao StrToDestinoOperacao(bool& ok, std::string_view s) { return StrToEnumerado<kIdDest>(ok, s); }
std::string DestinoOperacaoToStr(TnfeDestinoOperacao t) { return EnumeradoToStr(t, kIdDest); }

TnfeConsumidorFinal StrToConsumidorFinal(bool& ok, std::string_view s) { return StrToEnumerado<kIndFinal>(ok, s); }
std::string ConsumidorFinalToStr(TnfeConsumidorFinal t) { return EnumeradoToStr(t, kIndFinal); }

TnfePresencaComprador StrToPresencaComprador(bool& ok, std::string_view s) { return StrToEnumerado<kIndPres>(ok, s); }
std::string PresencaCompradorToStr(TnfePresencaComprador t) { return EnumeradoToStr(t, kIndPres); }

TnfeECFModRef StrToECFModRef(bool& ok, std::string_view s) { return StrToEnumerado<kECFModRef>(ok, s); }
std::string ECFModRefToStr(TnfeECFModRef t) { return EnumeradoToStr(t, kECFModRef); }

TnfeCRT StrToCRT(bool& ok, std::string_view s) { return StrToEnumerado<kCRT>(ok, s); }
std::string CRTToStr(TnfeCRT t) { return EnumeradoToStr(t, kCRT); }
// The excess-revenue regime (code "2") counts as false along with the normal one; codes "1" and
// "4" give true. A failed read also gives false, because it falls back to crtRegimeNormal, but a
// default-initialised field holds crtSimplesNacional and gives true.
bool CRTUsaCSOSN(TnfeCRT t) { return t == crtSimplesNacional || t == crtMEI; }

TnfeindIEDest StrToindIEDest(bool& ok, std::string_view s) { return StrToEnumerado<kIndIEDest>(ok, s); }
std::string indIEDestToStr(TnfeindIEDest t) { return EnumeradoToStr(t, kIndIEDest); }

TnfeIndicadorTotal StrToindTot(bool& ok, std::string_view s) { return StrToEnumerado<kIndTot>(ok, s); }
std::string indTotToStr(TnfeIndicadorTotal t) { return EnumeradoToStr(t, kIndTot); }

TnfeTipoViaTransp StrToTipoViaTransp(bool& ok, std::string_view s) { return StrToEnumerado<kTpViaTransp>(ok, s); }
std::string TipoViaTranspToStr(TnfeTipoViaTransp t) { return EnumeradoToStr(t, kTpViaTransp); }

TnfeTipoIntermedio StrToTipoIntermedio(bool& ok, std::string_view s) { return StrToEnumerado<kTpIntermedio>(ok, s); }
std::string TipoIntermedioToStr(TnfeTipoIntermedio t) { return EnumeradoToStr(t, kTpIntermedio); }

TnfeOrigemMercadoria StrToOrig(bool& ok, std::string_view s) { return StrToEnumerado<kOrig>(ok, s); }
std::string OrigToStr(TnfeOrigemMercadoria t) { return EnumeradoToStr(t, kOrig); }

TnfeDeterminacaoBaseIcms StrTomodBC(bool& ok, std::string_view s) { return StrToEnumerado<kModBC>(ok, s); }
std::string modBCToStr(TnfeDeterminacaoBaseIcms t) { return EnumeradoToStr(t, kModBC); }

TnfeDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, std::string_view s) { return StrToEnumerado<kModBCST>(ok, s); }
std::string modBCSTToStr(TnfeDeterminacaoBaseIcmsST t) { return EnumeradoToStr(t, kModBCST); }

TnfeMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, std::string_view s) { return StrToEnumerado<kMotDesICMS>(ok, s); }
std::string motDesICMSToStr(TnfeMotivoDesoneracaoICMS t) { return EnumeradoToStr(t, kMotDesICMS); }

TnfeCstIpi StrToCSTIPI(bool& ok, std::string_view s) { return StrToEnumerado<kCSTIPI>(ok, s); }
std::string CSTIPIToStr(TnfeCstIpi t) { return EnumeradoToStr(t, kCSTIPI); }

TnfeCstPis StrToCSTPIS(bool& ok, std::string_view s) { return StrToEnumerado<kCSTPIS>(ok, s); }
// kCSTPIS is a std::array rather than a C array; the table functions take either, as they rely on
// range-for, std::data and std::size.
std::string CSTPISToStr(TnfeCstPis t) { return EnumeradoToStr(t, kCSTPIS); }

TnfeCstCofins StrToCSTCOFINS(bool& ok, std::string_view s) { return StrToEnumerado<kCSTCOFINS>(ok, s); }
std::string CSTCOFINSToStr(TnfeCstCofins t) { return EnumeradoToStr(t, kCSTCOFINS); }

TnfeISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, std::string_view s) { return StrToEnumerado<kISSQNcSitTrib>(ok, s); }
std::string ISSQNcSitTribToStr(TnfeISSQNcSitTrib t) { return EnumeradoToStr(t, kISSQNcSitTrib); }

TnfeindISS StrToindISS(bool& ok, std::string_view s) { return StrToEnumerado<kIndISS>(ok, s); }
std::string indISSToStr(TnfeindISS t) { return EnumeradoToStr(t, kIndISS); }

TnfeindIncentivo StrToindIncentivo(bool& ok, std::string_view s) { return StrToEnumerado<kIndIncentivo>(ok, s); }
std::string indIncentivoToStr(TnfeindIncentivo t) { return EnumeradoToStr(t, kIndIncentivo); }

// The text must already carry the "part" or "rep" suffix for those variants to be recognised; a
// bare "10" is cst10.
TnfeCSTIcms StrToCSTICMS(bool& ok, std::string_view s) { return StrToEnumerado<kCSTICMSLeitura>(ok, s); }
// Not the inverse of StrToCSTICMS for five values: "10part" reads as cstPart10, is written "10",
// and reads back as cst10. Code that needs the distinction must keep the enumeration value, not
// the text.
std::string CSTICMSToStr(TnfeCSTIcms t) { return EnumeradoToStr(t, kCSTICMSEscrita); }

TnfeCSOSNIcms StrToCSOSNIcms(bool& ok, std::string_view s) { return StrToEnumerado<kCSOSNLeitura>(ok, s); }
std::string CSOSNIcmsToStr(TnfeCSOSNIcms t) { return EnumeradoToStr(t, kCSOSNEscrita); }

TtpIntegra StrTotpIntegra(bool& ok, std::string_view s) { return StrToEnumerado<kTpIntegra>(ok, s); }
std::string tpIntegraToStr(TtpIntegra t) { return EnumeradoToStr(t, kTpIntegra); }

TnfeBandeiraCartao StrToBandeiraCartao(bool& ok, std::string_view s) { return StrToEnumerado<kTBand>(ok, s); }
std::string BandeiraCartaoToStr(TnfeBandeiraCartao t) { return EnumeradoToStr(t, kTBand); }

TnfeIndicadorProcesso StrToindProc(bool& ok, std::string_view s) { return StrToEnumerado<kIndProc>(ok, s); }
std::string indProcToStr(TnfeIndicadorProcesso t) { return EnumeradoToStr(t, kIndProc); }
std::string indProcToDescrStr(TnfeIndicadorProcesso t) { return EnumeradoToStr(t, kIndProcDescricao); }

TnfeRegTribISSQN StrToRegTribISSQN(bool& ok, std::string_view s) { return StrToEnumerado<kRegTribISSQN>(ok, s); }
std::string RegTribISSQNToStr(TnfeRegTribISSQN t) { return EnumeradoToStr(t, kRegTribISSQN); }

TnfeFormaPagamento StrToFormaPagamento(bool& ok, std::string_view s) { return StrToEnumerado<kTPag>(ok, s); }
std::string FormaPagamentoToStr(TnfeFormaPagamento t) { return EnumeradoToStr(t, kTPag); }
std::string FormaPagamentoToDescricao(TnfeFormaPagamento t) { return EnumeradoToStr(t, kTPagDescricao); }

// The model is the two-digit text: "65" gives moNFCe, and any code other than the two listed gives
// moNFe with ok false.
TnfeModeloDF StrToModeloDF(bool& ok, std::string_view s) { return StrToEnumerado<kModeloDF>(ok, s); }
std::string ModeloDFToStr(TnfeModeloDF t) { return EnumeradoToStr(t, kModeloDF); }
// Tests a single value instead of using a table, so a model added to the enumeration would get
// "NFe" until this line is changed.
std::string ModeloDFToPrefixo(TnfeModeloDF t) { return t == moNFCe ? "NFCe" : "NFe"; }

// States --------------------------------------------------------------------

std::string CUFtoUF(int cUF) {
  for (const auto& e : kEstados)
    if (e.cUF == cUF) return std::string(e.UF);
  // Reached for a code with no row, 0 included, so the 0 that UFtoCUF returns for an unknown state
  // converts to an empty abbreviation.
  return {};
}

// Case is ignored but blanks are not: "sp" gives 35, while " SP" has three characters, equals no
// row and gives 0.
int UFtoCUF(std::string_view UF) {
  for (const auto& e : kEstados)
    if (detail::MesmoTextoAscii(e.UF, UF)) return e.cUF;
  // No state has code 0, so the caller can take it as not found without a separate flag.
  return 0;
}

}  // namespace velmora
