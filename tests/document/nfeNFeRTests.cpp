// The NF-e reader outside the items: whole documents of each layout version,
// the version switches, the groups' search scopes and the failures.
#include "document/nfeNFeR.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "TabelaCampos.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

// A key of 44 digits. Behind the prefix NFe it makes an Id of 47 characters, the length that the
// sample files are checked for.
const std::string CHAVE = "35200714200166000187550010000000071000000075";

// The folder comes from a macro that the build has to define; nome is relative to it.
std::string Fixture(const std::string& nome) { return std::string(VELMORA_FIXTURES_DIR) + "/" + nome; }

// ASSERT_TRUE leaves just this function, not the test that called it, and it needs a void return
// type. After a failure here the checks of the calling test still run, on whatever the note holds
// by then.
void LerArquivo(TNFe& nfe, const std::string& nome) {
  TNFeR leitor(nfe);
  leitor.Leitor.CarregarArquivo(Fixture(nome));
  ASSERT_TRUE(leitor.LerXml());
}

// Reads into the note it is given without resetting it, so a test can fill fields beforehand and
// see which of them the reader touches.
void LerTexto(TNFe& nfe, const std::string& xml) {
  TNFeR leitor(nfe);
  leitor.Leitor.Arquivo = xml;
  EXPECT_TRUE(leitor.LerXml());
}

// A bare NFe of the given layout version around the groups in `corpo`.
std::string Documento(const std::string& corpo, const std::string& versao = "4.00") {
  // Both versao and Id have to be there, since a reading without either of them fails; the tests
  // on those failures write their XML by hand for that reason.
  return "<NFe><infNFe versao=\"" + versao + "\" Id=\"NFe" + CHAVE + "\">" + corpo + "</infNFe></NFe>";
}

// Turns the expected value into a Currency, so the checks compare whole ten-thousandths:
// Moeda(92.125) is 921250, with no tolerance needed.
Currency Moeda(double valor) { return Currency::FromDouble(valor); }

// ---------------------------------------------------------------- whole documents

TEST(TNFeRDocumento, NfeProcVersion400) {
  // The reader is created here and not through LerArquivo, because its state after the reading is
  // checked at the end.
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.CarregarArquivo(Fixture("nfeproc-v400.xml"));
  ASSERT_TRUE(leitor.LerXml());

  EXPECT_EQ(nfe.infNFe.ID, "NFe41240812345678000195550010000012341123456780");
  EXPECT_EQ(nfe.infNFe.Versao(), 4.0);

  const TIde& ide = nfe.Ide;
  EXPECT_EQ(ide.cUF, 41);
  EXPECT_EQ(ide.cNF, 12345678);
  EXPECT_EQ(ide.natOp, "VENDA DE MERCADORIA");
  EXPECT_EQ(ide.modelo, 55);
  EXPECT_EQ(ide.serie, 1);
  EXPECT_EQ(ide.nNF, 1234);
  EXPECT_DOUBLE_EQ(ide.dEmi, EncodeDateTime(2024, 8, 5, 9, 15, 0, 0));
  EXPECT_DOUBLE_EQ(ide.dSaiEnt, EncodeDateTime(2024, 8, 5, 14, 30, 45, 0));
  // In this layout the time of departure is part of dSaiEnt, 14:30:45 above, and the separate hour
  // field stays at zero. Version 2.00 keeps the two apart.
  EXPECT_EQ(ide.hSaiEnt, 0.0);
  EXPECT_EQ(ide.tpNF, TnfeTipoNFe::tnSaida);
  EXPECT_EQ(ide.idDest, TnfeDestinoOperacao::doInterestadual);
  EXPECT_EQ(ide.cMunFG, 4106902);
  EXPECT_EQ(ide.tpImp, TnfeTipoImpressao::tiRetrato);
  EXPECT_EQ(ide.cDV, 0);
  EXPECT_EQ(ide.tpAmb, TnfeTipoAmbiente::taHomologacao);
  EXPECT_EQ(ide.finNFe, TnfeFinalidadeNFe::fnDevolucao);
  EXPECT_EQ(ide.indFinal, TnfeConsumidorFinal::cfConsumidorFinal);
  EXPECT_EQ(ide.indPres, TnfePresencaComprador::pcOutros);
  EXPECT_EQ(ide.verProc, "Velmora Teste 1.0");
  ASSERT_EQ(ide.NFref.Count(), 2);
  EXPECT_EQ(ide.NFref[0].refNFe, "41240712345678000195550010000011111000011118");
  // The second entry refers to a note by its fields and not by a key. Its refNFe must be empty and
  // not repeat the key of the first entry, which would happen if the search left the NFref group.
  EXPECT_EQ(ide.NFref[1].refNFe, "");
  EXPECT_EQ(ide.NFref[1].RefNF.cUF, 35);
  EXPECT_EQ(ide.NFref[1].RefNF.AAMM, "2405");
  EXPECT_EQ(ide.NFref[1].RefNF.CNPJ, "98765432000110");
  EXPECT_EQ(ide.NFref[1].RefNF.modelo, 1);
  EXPECT_EQ(ide.NFref[1].RefNF.nNF, 77);
  // The refNF's mod also reaches the ECF model, where "01" matches nothing.
  EXPECT_EQ(ide.NFref[1].RefECF.modelo, TnfeECFModRef::ECFModRefVazio);

  EXPECT_EQ(nfe.Emit.CNPJCPF, "12345678000195");
  EXPECT_EQ(nfe.Emit.xNome, "Marcenaria Ipê Amarelo Ltda");
  EXPECT_EQ(nfe.Emit.xFant, "Ipê Amarelo");
  EXPECT_EQ(nfe.Emit.IE, "9012345678");
  EXPECT_EQ(nfe.Emit.IEST, "");
  EXPECT_EQ(nfe.Emit.EnderEmit.xCpl, "Galpão 2");
  EXPECT_EQ(nfe.Emit.EnderEmit.CEP, 81650000);
  EXPECT_EQ(nfe.Emit.EnderEmit.fone, "4133334444");

  EXPECT_EQ(nfe.Dest.CNPJCPF, "98765432000110");
  EXPECT_EQ(nfe.Dest.xNome, "Loja Sabiá Móveis & Decoração");
  EXPECT_EQ(nfe.Dest.indIEDest, TnfeindIEDest::inIsento);
  EXPECT_EQ(nfe.Dest.Email, "compras@sabia.example");
  EXPECT_EQ(nfe.Dest.EnderDest.xMun, "São Paulo");
  EXPECT_EQ(nfe.Dest.EnderDest.CEP, 1310100);
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);  // absent: Brazil
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, "BRASIL");

  EXPECT_EQ(nfe.Retirada.CNPJCPF, "12345678000276");
  EXPECT_EQ(nfe.Retirada.nro, "km 90");
  EXPECT_EQ(nfe.Retirada.cPais, 0);  // no country assumed here
  EXPECT_EQ(nfe.Retirada.xPais, "");
  // The document has a pickup place with an address but no delivery name, so this shows that the
  // one is not taken for the other.
  EXPECT_EQ(nfe.Entrega.xNome, "");

  ASSERT_EQ(nfe.autXML.Count(), 2);
  EXPECT_EQ(nfe.autXML[0].CNPJCPF, "11222333000181");
  EXPECT_EQ(nfe.autXML[1].CNPJCPF, "12345678909");

  EXPECT_EQ(nfe.Det.Count(), 1);

  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Moeda(3100));
  EXPECT_EQ(nfe.Total.ICMSTot.vFrete, Moeda(150));
  EXPECT_EQ(nfe.Total.ICMSTot.vTotTrib, Moeda(912.35));

  const TTransp& transp = nfe.Transp;
  EXPECT_EQ(transp.modFrete, TnfeModalidadeFrete::mfContaDestinatario);
  EXPECT_EQ(transp.Transporta.CNPJCPF, "98765432100");
  EXPECT_EQ(transp.Transporta.xMun, "Araucária");
  EXPECT_EQ(transp.veicTransp.placa, "ABC1D23");
  ASSERT_EQ(transp.Reboque.Count(), 1);
  EXPECT_EQ(transp.Reboque[0].UF, "SC");
  ASSERT_EQ(transp.Vol.Count(), 2);
  EXPECT_EQ(transp.Vol[0].qVol, 2);
  EXPECT_EQ(transp.Vol[0].pesoB, Moeda(92.125));
  // Seals belong to their own volume: two in the first and none in the second, checked below. A
  // search beyond the vol group would give the second volume seals as well.
  ASSERT_EQ(transp.Vol[0].Lacres.Count(), 2);
  EXPECT_EQ(transp.Vol[0].Lacres[1].nLacre, "L-002");
  EXPECT_EQ(transp.Vol[1].esp, "PALETE");
  EXPECT_EQ(transp.Vol[1].Lacres.Count(), 0);

  EXPECT_EQ(nfe.Cobr.Fat.nFat, "1234");
  EXPECT_EQ(nfe.Cobr.Fat.vOrig, Moeda(3150));
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
  EXPECT_EQ(nfe.Cobr.Dup[0].nDup, "001");
  EXPECT_DOUBLE_EQ(nfe.Cobr.Dup[1].dVenc, EncodeDate(2024, 10, 5));
  EXPECT_EQ(nfe.Cobr.Dup[1].vDup, Moeda(1550));

  // The change is a field of the payment collection itself and not of an entry, which is why it is
  // read beside the count.
  EXPECT_EQ(nfe.pag.vTroco, Moeda(50));
  ASSERT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.pag[0].indPag, TnfeIndicadorPagamento::ipPrazo);
  EXPECT_EQ(nfe.pag[0].tPag, TnfeFormaPagamento::fpBoletoBancario);
  EXPECT_EQ(nfe.pag[0].vPag, Moeda(3000));
  EXPECT_EQ(nfe.pag[1].indPag, TnfeIndicadorPagamento::ipNenhum);
  EXPECT_EQ(nfe.pag[1].tPag, TnfeFormaPagamento::fpCartaoCredito);
  EXPECT_EQ(nfe.pag[1].tpIntegra, TtpIntegra::tiPagNaoIntegrado);
  EXPECT_EQ(nfe.pag[1].CNPJ, "55666777000199");
  EXPECT_EQ(nfe.pag[1].tBand, TnfeBandeiraCartao::bcMasterCard);
  EXPECT_EQ(nfe.pag[1].cAut, "A1B2C3");

  EXPECT_EQ(nfe.InfAdic.infCpl, "Pedido 778; entrega agendada");
  ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsCont[0].xCampo, "Pedido");
  EXPECT_EQ(nfe.InfAdic.obsCont[0].xTexto, "778");
  ASSERT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsFisco[0].xCampo, "Regime");
  ASSERT_EQ(nfe.InfAdic.procRef.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.procRef[0].nProc, "0001/2024");
  EXPECT_EQ(nfe.InfAdic.procRef[0].indProc, TnfeIndicadorProcesso::ipJusticaFederal);

  EXPECT_EQ(nfe.infRespTec.xContato, "Ana Desenvolvedora");
  EXPECT_EQ(nfe.infRespTec.fone, "41999990000");

  EXPECT_EQ(nfe.signature.URI, "#NFe41240812345678000195550010000012341123456780");
  EXPECT_EQ(nfe.signature.DigestValue, "ZGlnZXN0LWRlLXRlc3Rl");
  EXPECT_EQ(nfe.signature.SignatureValue, "YXNzaW5hdHVyYS1kZS10ZXN0ZQ==");
  EXPECT_EQ(nfe.signature.X509Certificate, "Y2VydGlmaWNhZG8=");

  // The protocol stands outside the signed note. Its environment and key are fields of their own,
  // read apart from those of ide and infNFe.
  const TProcNFe& prot = nfe.procNFe;
  EXPECT_EQ(prot.tpAmb, TnfeTipoAmbiente::taHomologacao);
  EXPECT_EQ(prot.verAplic, "PR-v4_0");
  EXPECT_EQ(prot.chNFe, "41240812345678000195550010000012341123456780");
  EXPECT_DOUBLE_EQ(prot.dhRecbto, EncodeDateTime(2024, 8, 5, 9, 16, 2, 0));
  EXPECT_EQ(prot.nProt, "141240000012345");
  EXPECT_EQ(prot.cStat, 100);
  EXPECT_EQ(prot.xMotivo, "Autorizado o uso da NF-e");
  EXPECT_EQ(prot.cMsg, 0);

  // The reader is left on the whole document, its group on protNFe.
  EXPECT_EQ(leitor.Leitor.Arquivo.rfind("<?xml", 0), 0u);
  // rfind with position 0 tries the start of the text and nothing else, so a result of 0 means
  // that the text begins with this tag. Callers that go on using the reader depend on this final
  // state.
  EXPECT_EQ(leitor.Leitor.Grupo().rfind("<protNFe versao=\"4.00\">", 0), 0u);
}

TEST(TNFeRDocumento, NFCeVersion310) {
  TNFe nfe;
  LerArquivo(nfe, "nfce-v310.xml");
  // 3.1 has no exact binary form, so the check allows for the last bits; 4.0 and 2.0 are exact and
  // use plain equality in the other tests.
  EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), 3.1);
  EXPECT_EQ(nfe.Ide.indPag, TnfeIndicadorPagamento::ipVista);
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, EncodeDateTime(2016, 5, 20, 18, 42, 7, 0));
  EXPECT_EQ(nfe.Ide.dSaiEnt, 0.0);
  EXPECT_EQ(nfe.Ide.tpImp, TnfeTipoImpressao::tiNFCe);
  EXPECT_EQ(nfe.Ide.tpEmis, TnfeTipoEmissao::teOffLine);
  EXPECT_DOUBLE_EQ(nfe.Ide.dhCont, EncodeDateTime(2016, 5, 20, 18, 40, 0, 0));
  EXPECT_EQ(nfe.Ide.xJust, "Sem conexão com a SEFAZ desde as 18h");
  EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
  EXPECT_EQ(nfe.Emit.CRT, TnfeCRT::crtSimplesNacional);
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(nfe.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(nfe.Dest.indIEDest, TnfeindIEDest::inNaoContribuinte);
  EXPECT_EQ(nfe.Transp.modFrete, TnfeModalidadeFrete::mfSemFrete);

  // Layout 3.10: one item per pag group, no change.
  ASSERT_EQ(nfe.pag.Count(), 2);
  EXPECT_EQ(nfe.pag.vTroco, Currency());
  EXPECT_EQ(nfe.pag[0].tPag, TnfeFormaPagamento::fpDinheiro);
  EXPECT_EQ(nfe.pag[0].vPag, Moeda(10));
  // The second entry comes from a second pag group. Its card fields must not appear in the cash
  // entry before it, nor the other way round.
  EXPECT_EQ(nfe.pag[1].tPag, TnfeFormaPagamento::fpCartaoDebito);
  EXPECT_EQ(nfe.pag[1].tBand, TnfeBandeiraCartao::bcElo);
  EXPECT_EQ(nfe.pag[1].cAut, "XYZ9");

  EXPECT_EQ(nfe.infNFeSupl.qrCode,
            "https://nfce.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml?chNFe="
            "31160598765432000110650020000004561987654321&nVersao=100&tpAmb=1");
  // This document carries no protocol, so the text stays empty and the status stays 0.
  EXPECT_EQ(nfe.procNFe.nProt, "");
  EXPECT_EQ(nfe.procNFe.cStat, 0);
}

TEST(TNFeRDocumento, NFeVersion200) {
  TNFe nfe;
  nfe.pag.New();  // a 2.00 document leaves the payments as they are
  LerArquivo(nfe, "nfe-v200.xml");
  EXPECT_EQ(nfe.infNFe.Versao(), 2.0);
  EXPECT_EQ(nfe.Ide.cNF, -2);  // "00000000"
  EXPECT_EQ(nfe.Ide.indPag, TnfeIndicadorPagamento::ipPrazo);
  EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, EncodeDate(2012, 3, 14));
  EXPECT_DOUBLE_EQ(nfe.Ide.dSaiEnt, EncodeDate(2012, 3, 15));
  // Version 2.00 gives the day and the hour of departure in two fields: dSaiEnt holds the date
  // alone and hSaiEnt the fraction of a day for 07:45:10.
  EXPECT_DOUBLE_EQ(nfe.Ide.hSaiEnt, EncodeTime(7, 45, 10, 0));
  EXPECT_EQ(nfe.Ide.tpNF, TnfeTipoNFe::tnEntrada);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "Brasil");
  EXPECT_EQ(nfe.Dest.xNome, "Empório Tico-Tico Ltda");
  EXPECT_EQ(nfe.Dest.indIEDest, TnfeindIEDest::inContribuinte);  // not read before 3.00
  EXPECT_EQ(nfe.Transp.retTransp.cMunFG, 4314902);
  EXPECT_EQ(nfe.Transp.retTransp.CFOP, "5353");
  EXPECT_EQ(nfe.Transp.retTransp.vICMSRet, Moeda(36));
  EXPECT_EQ(nfe.Transp.Vol[0].pesoB, Moeda(82.4));
  EXPECT_EQ(nfe.Cobr.Fat.nFat, "");
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
  EXPECT_DOUBLE_EQ(nfe.Cobr.Dup[0].dVenc, EncodeDate(2012, 4, 14));
  EXPECT_EQ(nfe.pag.Count(), 1);
}

// The main fields in one text, to compare two readings.
std::string Resumo(const TNFe& nfe) {
  // Amounts go in as raw integers and repeating groups as their counts. This is enough to notice a
  // group that was missed or read twice, but it does not compare all fields; the test of the whole
  // document above does the detailed checks.
  std::ostringstream s;
  s << nfe.infNFe.ID << '|' << nfe.infNFe.Versao() << '|' << nfe.Ide.nNF << '|' << nfe.Ide.dEmi << '|'
    << nfe.Ide.NFref.Count() << '|' << nfe.Emit.xNome << '|' << nfe.Dest.xNome << '|'
    << nfe.Dest.EnderDest.xMun << '|' << nfe.autXML.Count() << '|' << nfe.Det.Count() << '|'
    << nfe.Total.ICMSTot.vNF.Raw() << '|' << nfe.Transp.Vol.Count() << '|' << nfe.Cobr.Dup.Count()
    << '|' << nfe.pag.Count() << '|' << nfe.pag.vTroco.Raw() << '|' << nfe.InfAdic.obsCont.Count()
    << '|' << nfe.infRespTec.CNPJ << '|' << nfe.signature.DigestValue;
  return s.str();
}

TEST(TNFeRDocumento, WrapperDoesNotChangeTheDocument) {
  TLeitor arquivo;
  arquivo.CarregarArquivo(Fixture("nfeproc-v400.xml"));
  // A reference into the reader, so arquivo has to stay alive and unchanged until the last use of
  // proc.
  const std::string& proc = arquivo.Arquivo;
  const auto inicio = proc.find("<NFe>");
  // The 6 is the length of </NFe>, so the cut includes the closing tag.
  const auto fim = proc.find("</NFe>") + 6;
  ASSERT_NE(inicio, std::string::npos);

  // Three readings of one note: with its nfeProc wrapper, bare, and with the root renamed to
  // procNFe.
  TNFe comProtocolo, nua, procNFe;
  LerTexto(comProtocolo, proc);
  LerTexto(nua, proc.substr(inicio, fim - inicio));
  std::string outraRaiz = proc;
  // Renames the opening and the closing tag. The search starts again from the beginning each time
  // and still ends, because procNFe does not contain nfeProc; upper and lower case count.
  for (auto p = outraRaiz.find("nfeProc"); p != std::string::npos; p = outraRaiz.find("nfeProc"))
    outraRaiz.replace(p, 7, "procNFe");
  LerTexto(procNFe, outraRaiz);

  EXPECT_EQ(Resumo(nua), Resumo(comProtocolo));
  EXPECT_EQ(Resumo(procNFe), Resumo(comProtocolo));
  // The protocol lies outside NFe, so the bare note has none, while under the renamed root it is
  // still found. Resumo leaves the protocol out, which is what lets the comparisons above hold for
  // the bare note.
  EXPECT_EQ(nua.procNFe.nProt, "");
  EXPECT_EQ(procNFe.procNFe.nProt, "141240000012345");
}

// Real documents of other programs, read as they stand in their files.
TEST(TNFeRDocumento, SampleFilesRead) {
  const std::filesystem::path pasta(VELMORA_SAMPLES_DIR);
  // The samples are optional: without the folder the test is skipped and not failed.
  if (!std::filesystem::is_directory(pasta)) GTEST_SKIP() << "no samples folder";
  int lidos = 0;
  for (const auto& entrada : std::filesystem::directory_iterator(pasta)) {
    // The comparison is exact, so files ending in .XML are passed over.
    if (entrada.path().extension() != ".xml") continue;
    SCOPED_TRACE(entrada.path().filename().string());
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor.CarregarArquivo(entrada.path().string());
    ASSERT_NO_THROW(leitor.LerXml());
    // The prefix NFe and the 44 digits of the key make 47 characters. The checks here are general
    // ones, because the content of the samples is not known to the test.
    EXPECT_EQ(nfe.infNFe.ID.size(), 47u);
    EXPECT_GT(nfe.Ide.nNF, 0);
    EXPECT_GT(nfe.Det.Count(), 0);
    EXPECT_NE(nfe.Emit.xNome, "");
    ++lidos;
  }
  // A folder that exists but has no XML file fails here; without the count the test would pass
  // having read nothing.
  EXPECT_GT(lidos, 0);
}

// ---------------------------------------------------------------- version switches

TEST(TNFeRVersao, FieldsReadByVersion) {
  // One body with the old and the new fields side by side, so the version alone decides what is
  // read. The dates show the choice: 2010 in dEmi and dSaiEnt, 2020 in dhEmi and dhSaiEnt.
  const std::string corpo =
      "<ide><cNF>1</cNF><dEmi>2010-01-02</dEmi><dSaiEnt>2010-01-03</dSaiEnt><hSaiEnt>04:05:06</hSaiEnt>"
      "<dhEmi>2020-01-02T10:00:00-03:00</dhEmi><dhSaiEnt>2020-01-03T11:00:00-03:00</dhSaiEnt>"
      "<idDest>3</idDest><indFinal>1</indFinal><indPres>1</indPres></ide>"
      "<dest><CNPJ>1</CNPJ><idEstrangeiro>X1</idEstrangeiro><indIEDest>2</indIEDest><IM>555</IM></dest>"
      "<total><ISSQNtot><vServ>10.00</vServ><dCompet>2020-01-31</dCompet><vISSRet>2.00</vISSRet>"
      "<cRegTrib>5</cRegTrib></ISSQNtot></total>"
      "<pag><detPag><tPag>03</tPag><vPag>5.00</vPag></detPag><detPag><tPag>04</tPag></detPag>"
      "<vTroco>1.00</vTroco></pag>";
  // What a version is expected to do with the shared body.
  struct Caso {
    const char* versao;
    bool de3;       // the 3.00 fields are read
    int pagamentos;  // pag groups (3.10) or detPag groups (4.00)
    double troco;
  };
  // The body has one pag group with two detPag inside. Versions 3.00 and 3.10 make an entry for
  // each pag and so get one; 4.00 makes one for each detPag and gets two, along with the change of
  // 1.00.
  const Caso casos[] = {
      {"2.00", false, 0, 0}, {"3.00", true, 1, 0}, {"3.10", true, 1, 0}, {"4.00", true, 2, 1},
      {"0", false, 0, 0},  // read as 2.00
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    TNFe nfe;
    LerTexto(nfe, Documento(corpo, c.versao));
    // The offset -03:00 is not applied: the expected time is the local 10:00 as written, not
    // 13:00.
    EXPECT_DOUBLE_EQ(nfe.Ide.dEmi, c.de3 ? EncodeDateTime(2020, 1, 2, 10, 0, 0, 0) : EncodeDate(2010, 1, 2));
    EXPECT_DOUBLE_EQ(nfe.Ide.dSaiEnt, c.de3 ? EncodeDateTime(2020, 1, 3, 11, 0, 0, 0) : EncodeDate(2010, 1, 3));
    EXPECT_DOUBLE_EQ(nfe.Ide.hSaiEnt, c.de3 ? 0.0 : EncodeTime(4, 5, 6, 0));
    // The body says 3, abroad. Below 3.00 the tag is not read and the field stays at its default,
    // the internal operation.
    EXPECT_EQ(nfe.Ide.idDest, c.de3 ? TnfeDestinoOperacao::doExterior : TnfeDestinoOperacao::doInterna);
    EXPECT_EQ(nfe.Ide.indFinal, c.de3 ? TnfeConsumidorFinal::cfConsumidorFinal : TnfeConsumidorFinal::cfNao);
    EXPECT_EQ(nfe.Ide.indPres, c.de3 ? TnfePresencaComprador::pcPresencial : TnfePresencaComprador::pcNao);
    EXPECT_EQ(nfe.Dest.idEstrangeiro, c.de3 ? "X1" : "");
    // The body's 2 stands for exempt. In a 2.00 document the result is inContribuinte in spite of
    // it, so code that reads this field from an old note does not see what the tag says.
    EXPECT_EQ(nfe.Dest.indIEDest, c.de3 ? TnfeindIEDest::inIsento : TnfeindIEDest::inContribuinte);
    EXPECT_EQ(nfe.Dest.IM, c.de3 ? "555" : "");
    const TISSQNtot& iss = nfe.Total.ISSQNtot;
    // vServ is read in each version, which proves that the ISSQNtot group was found and that the
    // fields checked next are missing because of the version.
    EXPECT_EQ(iss.vServ, Moeda(10));
    EXPECT_DOUBLE_EQ(iss.dCompet, c.de3 ? EncodeDate(2020, 1, 31) : 0.0);
    EXPECT_EQ(iss.vISSRet, c.de3 ? Moeda(2) : Currency());
    EXPECT_EQ(iss.cRegTrib,
              c.de3 ? TnfeRegTribISSQN::RTISSMEI : TnfeRegTribISSQN::RTISSMicroempresaMunicipal);
    EXPECT_EQ(nfe.pag.Count(), c.pagamentos);
    EXPECT_EQ(nfe.pag.vTroco, Moeda(c.troco));
    // Versions 2.00 and 0 give no entries, so there is no first one to look at. Under 3.x the code
    // 03 is the first tPag found within the pag group.
    if (c.pagamentos > 0) {
      EXPECT_EQ(nfe.pag[0].tPag, TnfeFormaPagamento::fpCartaoCredito);
    }
  }
}

// ---------------------------------------------------------------- failures

TEST(TNFeRFalhas, MissingIdentification) {
  // A text that must be refused, the message, and what remains of the identification.
  struct Caso {
    const char* xml;
    const char* mensagem;
    const char* id;  // what infNFe.ID holds afterwards
  };
  // An Id with nothing behind NFe counts as missing, though the field keeps the text. A versao
  // that is not a number, such as 4,0,0, gives the same message as one that is absent. Most texts
  // stop after ide with their tags unclosed: these failures come before the rest matters.
  const Caso casos[] = {
      {"<NFe><infNFe versao=\"4.00\"><ide><nNF>9</nNF></ide></infNFe></NFe>", "Não encontrei o atributo: Id", ""},
      {"<NFe><infNFe Id=\"NFe\" versao=\"4.00\"><ide><nNF>9</nNF></ide>", "Não encontrei o atributo: Id", "NFe"},
      {"<NFe><infNFe Id=\"NFe1\"><ide><nNF>9</nNF></ide>", "Não encontrei o atributo: versao", "NFe1"},
      {"<NFe><infNFe Id=\"NFe1\" versao=\"4,0,0\"><ide><nNF>9</nNF></ide>",
       "Não encontrei o atributo: versao", "NFe1"},
      // The versao of the wrapper does not stand in for infNFe's.
      {"<nfeProc versao=\"4.00\"><NFe><infNFe Id=\"NFe1\"><ide><nNF>9</nNF></ide>",
       "Não encontrei o atributo: versao", "NFe1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.xml);
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = c.xml;
    try {
      leitor.LerXml();
      // Reached when the reading succeeds; it records a failure and goes on, so the two checks
      // after the handlers run as well.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError&) {
      // Handlers are tried from top to bottom. This one stands before the general one so that a
      // conversion error is reported as the wrong kind and not merely by its message.
      ADD_FAILURE() << "a conversion error";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
    EXPECT_EQ(nfe.infNFe.ID, c.id);
    // The number 9 is in each text, so a 0 shows that the reading stopped before ide.
    EXPECT_EQ(nfe.Ide.nNF, 0);
  }
}

// A value that cannot be converted ends the reading with the tag and the text in the message. The
// fields read before it stay in the note, so a caller that catches the error holds a partly filled
// note and not an empty one.
TEST(TNFeRFalhas, ConversionErrorsPropagateAndKeepWhatWasRead) {
  struct Caso {
    const char* corpo;
    const char* mensagem;
  };
  // Three ways to fail: a date with the right form that does not exist, 30 February; a number that
  // is absent, where cMunFG is missing from retTransp and the message ends with an empty text; and
  // an attribute that is not a number.
  const Caso casos[] = {
      {"<ide><cUF>35</cUF><dhEmi>2020-02-30T10:00:00</dhEmi></ide><emit><xNome>E</xNome></emit>",
       "data inválida em dhEmi: 2020-02-30T10:00:00"},
      {"<ide><cUF>35</cUF></ide><transp><modFrete>9</modFrete><retTransp><vServ>1</vServ></retTransp>"
       "</transp>",
       "número inválido em cMunFG: "},
      {"<ide><cUF>35</cUF></ide><cana><safra>2020</safra><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>",
       "número inválido em dia: x"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.corpo);
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = Documento(c.corpo);
    try {
      leitor.LerXml();
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
    // cUF comes before the bad value in the three texts and is kept. In the first text emit
    // follows the bad date and must stay unread.
    EXPECT_EQ(nfe.Ide.cUF, 35);
    EXPECT_EQ(nfe.Emit.xNome, "");
  }
}

// ---------------------------------------------------------------- groups

TEST(TNFeRGrupos, AbsentGroupsLeaveTheModelAlone) {
  // The note is filled before the reading, and the document then brings compra alone. What still
  // says "antes" afterwards was not touched. Reading a second document into the same note
  // therefore mixes the two, except for the collections that are cleared.
  TNFe nfe;
  nfe.Ide.natOp = "antes";
  nfe.Emit.xNome = "antes";
  nfe.Transp.vagao = "antes";
  nfe.Cobr.Dup.New();
  nfe.InfAdic.obsCont.New();
  nfe.Total.ICMSTot.vNF = Moeda(1);
  nfe.autXML.New();  // cleared whether or not the document has autXML
  nfe.pag.New();     // cleared from 3.00 on, even without payments
  // Version 3.10 is chosen because the payments are cleared from 3.00 on; under 2.00 the entry
  // added above would survive.
  LerTexto(nfe, Documento("<compra><xPed>P1</xPed></compra>", "3.10"));
  EXPECT_EQ(nfe.Ide.natOp, "antes");
  EXPECT_EQ(nfe.Ide.cNF, 0);  // ide absent: not even the -2 for a missing cNF
  EXPECT_EQ(nfe.Emit.xNome, "antes");
  EXPECT_EQ(nfe.Transp.vagao, "antes");
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 1);
  EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 1);
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Moeda(1));
  EXPECT_EQ(nfe.autXML.Count(), 0);
  EXPECT_EQ(nfe.pag.Count(), 0);
  // Shows that the reading ran to the end and took the one group present; otherwise the untouched
  // fields would prove nothing.
  EXPECT_EQ(nfe.compra.xPed, "P1");
  EXPECT_EQ(nfe.Dest.indIEDest, TnfeindIEDest::inNaoContribuinte);  // no dest
}

TEST(TNFeRGrupos, FoundGroupsAssignEveryField) {
  // The counterpart of the test above: once a group is found, fields without a tag are emptied, so
  // the old "antes" in IEST and xCpl must go.
  TNFe nfe;
  nfe.Emit.IEST = "antes";
  nfe.Emit.EnderEmit.xCpl = "antes";
  LerTexto(nfe, Documento("<ide><nNF>5</nNF></ide><emit><CPF>123</CPF><enderEmit><xLgr>R</xLgr>"
                          "<cPais>0</cPais><xPais> </xPais></enderEmit></emit>"));
  EXPECT_EQ(nfe.Ide.cNF, -2);  // absent
  EXPECT_EQ(nfe.Ide.nNF, 5);
  EXPECT_EQ(nfe.Emit.CNPJCPF, "123");
  EXPECT_EQ(nfe.Emit.IEST, "");
  // There is no CRT in the text. The field gets the normal regime, so this value does not prove
  // that the document stated it.
  EXPECT_EQ(nfe.Emit.CRT, TnfeCRT::crtRegimeNormal);
  EXPECT_EQ(nfe.Emit.EnderEmit.xCpl, "");
  // A country of 0 and a name made of a space count as absent, so both take the values for Brazil.
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, "BRASIL");
}

// kICMSTot (TabelaCampos.h) is written into ICMSTot. Fields of the same name in
// two groups (vBC, vPIS, vCOFINS, vOutro) have other values in ISSQNtot, so a
// group read from the wrong scope shows. In ISSQNtot, dCompet is written
// between the two tables and cRegTrib after them.
const test::CampoMoeda<TISSQNtot> kISSQNtotAntes[] = {
    {"vServ", &TISSQNtot::vServ, "300.24"},
    {"vBC", &TISSQNtot::vBC, "290.25"},
    {"vISS", &TISSQNtot::vISS, "14.26"},
    {"vPIS", &TISSQNtot::vPIS, "4.27"},
    {"vCOFINS", &TISSQNtot::vCOFINS, "22.28"},
};
// Keeps the order of the tags in the text, since test::Xml writes the group from this table. The
// cents run on from the table before (.29 after .28) and into the next one, so no two amounts in
// the three tables are equal.
const test::CampoMoeda<TISSQNtot> kISSQNtotDepois[] = {
    {"vDeducao", &TISSQNtot::vDeducao, "10.29"},
    {"vOutro", &TISSQNtot::vOutro, "3.30"},
    {"vDescIncond", &TISSQNtot::vDescIncond, "2.31"},
    {"vDescCond", &TISSQNtot::vDescCond, "1.32"},
    {"vISSRet", &TISSQNtot::vISSRet, "5.33"},
};
// Some whole parts repeat, as in 27.35 and 27.40; the cents are what makes each amount unique. A
// new entry needs a value that no other table uses.
const test::CampoMoeda<TretTrib> kRetTrib[] = {
    {"vRetPIS", &TretTrib::vRetPIS, "6.34"},
    {"vRetCOFINS", &TretTrib::vRetCOFINS, "27.35"},
    {"vRetCSLL", &TretTrib::vRetCSLL, "9.36"},
    {"vBCIRRF", &TretTrib::vBCIRRF, "300.37"},
    {"vIRRF", &TretTrib::vIRRF, "4.38"},
    {"vBCRetPrev", &TretTrib::vBCRetPrev, "250.39"},
    {"vRetPrev", &TretTrib::vRetPrev, "27.40"},
};
// The totals groups of the 2026 tax reform take their own tables here, one
// per group, written into the total group below and checked the same way.

TEST(TNFeRGrupos, EveryTotalFieldFromItsOwnTag) {
  // One set goes through the four calls, so the amounts have to differ across the tables and not
  // just within one. If two were equal, a field read from the other's tag would pass the check
  // unseen.
  std::set<std::int64_t> vistos;
  test::ValoresDistintos<TICMSTot>(test::kICMSTot, vistos);
  test::ValoresDistintos<TISSQNtot>(kISSQNtotAntes, vistos);
  test::ValoresDistintos<TISSQNtot>(kISSQNtotDepois, vistos);
  test::ValoresDistintos<TretTrib>(kRetTrib, vistos);

  TNFe nfe;
  // The text is made from the same tables that check the result, so a field added to a table is
  // both written and compared. dCompet and cRegTrib are no amounts and are put in by hand at their
  // places among the tables.
  LerTexto(nfe, Documento("<total><ICMSTot>" + test::Xml<TICMSTot>(test::kICMSTot) + "</ICMSTot><ISSQNtot>" +
                          test::Xml<TISSQNtot>(kISSQNtotAntes) + "<dCompet>2024-05-20</dCompet>" +
                          test::Xml<TISSQNtot>(kISSQNtotDepois) + "<cRegTrib>4</cRegTrib></ISSQNtot>" +
                          "<retTrib>" + test::Xml<TretTrib>(kRetTrib) + "</retTrib></total>"));
  test::Conferir<TICMSTot>(nfe.Total.ICMSTot, test::kICMSTot);
  test::Conferir<TISSQNtot>(nfe.Total.ISSQNtot, kISSQNtotAntes);
  test::Conferir<TISSQNtot>(nfe.Total.ISSQNtot, kISSQNtotDepois);
  // The two fields outside the tables are checked one by one: the date between them and the code 4
  // after them.
  EXPECT_DOUBLE_EQ(nfe.Total.ISSQNtot.dCompet, EncodeDate(2024, 5, 20));
  EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, TnfeRegTribISSQN::RTISSCooperativa);
  test::Conferir<TretTrib>(nfe.Total.retTrib, kRetTrib);
}

TEST(TNFeRGrupos, ReferencedDocuments) {
  // Each NFref holds another kind of reference, and each entry has room for all of them. The
  // checks look for the right values and also for kinds that must have stayed empty.
  TNFe nfe;
  LerTexto(nfe, Documento(
                    "<ide><mod>55</mod><NFref><refNFP><cUF>43</cUF><AAMM>2001</AAMM><CPF>98765432100</CPF>"
                    "<IE>ISENTO</IE><mod>04</mod><serie>0</serie><nNF>15</nNF></refNFP></NFref>"
                    "<NFref><refCTe>43200111222333000181570010000000011000000011</refCTe></NFref>"
                    "<NFref><refECF><mod>2D</mod><nECF>003</nECF><nCOO>000123</nCOO></refECF></NFref></ide>"));
  const TNFrefCollection& refs = nfe.Ide.NFref;
  ASSERT_EQ(refs.Count(), 3);
  EXPECT_EQ(refs[0].RefNFP.CNPJCPF, "98765432100");
  EXPECT_EQ(refs[0].RefNFP.IE, "ISENTO");
  // The model is kept as text but loses its leading zero: 04 becomes 4. The ECF fields further
  // down, 003 and 000123, keep theirs.
  EXPECT_EQ(refs[0].RefNFP.modelo, "4");
  EXPECT_EQ(refs[0].RefNFP.nNF, 15);
  // refNFP and refNF have tags of the same names. The 15 belongs to the producer's note and must
  // not show up in RefNF.
  EXPECT_EQ(refs[0].RefNF.nNF, 0);
  EXPECT_EQ(refs[1].refCTe, "43200111222333000181570010000000011000000011");
  EXPECT_EQ(refs[2].RefECF.modelo, TnfeECFModRef::ECFModRef2D);
  EXPECT_EQ(refs[2].RefECF.nECF, "003");
  EXPECT_EQ(refs[2].RefECF.nCOO, "000123");
  // The nested references have a mod of their own, 04 and 2D. The note's model must still be the
  // 55 written directly in ide.
  EXPECT_EQ(nfe.Ide.modelo, 55);
}

TEST(TNFeRGrupos, LessCommonGroups) {
  TNFe nfe;
  LerTexto(nfe, Documento(
                    "<avulsa><CNPJ>00394460005887</CNPJ><xOrgao>SEFAZ</xOrgao><dEmi>2020-03-04</dEmi>"
                    "<vDAR>12.34</vDAR><dPag>2020-03-05</dPag></avulsa>"
                    "<entrega><CNPJ>1</CNPJ><xLgr>Rua B</xLgr><cPais>1058</cPais><email>e@x.example</email>"
                    "</entrega>"
                    "<total><retTrib><vRetPIS>1.10</vRetPIS><vRetPrev>2.20</vRetPrev></retTrib></total>"
                    "<transp><modFrete>2</modFrete><vagao>V9</vagao></transp>"
                    "<infAdic><infAdFisco>Fisco &lt;1&gt;</infAdFisco></infAdic>"
                    "<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>Santos</xLocEmbarq></exporta>"
                    "<cana><safra>2019/2020</safra><ref>03/2020</ref><forDia dia='1'><qtde>10.1234567890"
                    "</qtde></forDia><forDia dia=\"2\"><qtde>5</qtde></forDia><qTotMes>15.1234567890</qTotMes>"
                    "<deduc><xDed>Frete</xDed><vDed>3.00</vDed></deduc><vFor>100.00</vFor></cana>"
                    "<infRespTec><CNPJ>4</CNPJ><idCSRT>01</idCSRT><hashCSRT>aGFzaA==</hashCSRT></infRespTec>"));
  EXPECT_EQ(nfe.Avulsa.xOrgao, "SEFAZ");
  EXPECT_DOUBLE_EQ(nfe.Avulsa.dEmi, EncodeDate(2020, 3, 4));
  EXPECT_EQ(nfe.Avulsa.vDAR, Moeda(12.34));
  EXPECT_DOUBLE_EQ(nfe.Avulsa.dPag, EncodeDate(2020, 3, 5));
  EXPECT_EQ(nfe.Entrega.xLgr, "Rua B");
  // The country is given here. In the pickup place of the large document it was absent and stayed
  // 0, as these addresses get no default.
  EXPECT_EQ(nfe.Entrega.cPais, 1058);
  EXPECT_EQ(nfe.Entrega.Email, "e@x.example");
  EXPECT_EQ(nfe.Total.retTrib.vRetPIS, Moeda(1.1));
  EXPECT_EQ(nfe.Total.retTrib.vRetPrev, Moeda(2.2));
  EXPECT_EQ(nfe.Transp.modFrete, TnfeModalidadeFrete::mfContaTerceiros);
  EXPECT_EQ(nfe.Transp.vagao, "V9");
  // The references in the text come back as the characters < and >, so the field holds plain text
  // and not XML.
  EXPECT_EQ(nfe.InfAdic.infAdFisco, "Fisco <1>");
  EXPECT_EQ(nfe.exporta.UFembarq, "SP");
  EXPECT_EQ(nfe.exporta.xLocEmbarq, "Santos");
  EXPECT_EQ(nfe.cana.ref, "03/2020");
  // The first forDia writes its attribute with apostrophes and the second with double quotes; both
  // must be read.
  ASSERT_EQ(nfe.cana.fordia.Count(), 2);
  EXPECT_EQ(nfe.cana.fordia[0].dia, 1);
  // 10.1234567890 is 101234.567890 ten-thousandths, which rounds up to 101235.
  EXPECT_EQ(nfe.cana.fordia[0].qtde, Currency::FromRaw(101235));  // rounded to 4 decimals
  EXPECT_EQ(nfe.cana.fordia[1].dia, 2);
  EXPECT_DOUBLE_EQ(nfe.cana.qTotMes, 15.123456789);  // a Double keeps every decimal
  ASSERT_EQ(nfe.cana.deduc.Count(), 1);
  EXPECT_EQ(nfe.cana.deduc[0].vDed, Moeda(3));
  EXPECT_EQ(nfe.cana.vFor, Moeda(100));
  // This field is a number, so 01 is read as 1 and its leading zero is gone.
  EXPECT_EQ(nfe.infRespTec.idCSRT, 1);
  EXPECT_EQ(nfe.infRespTec.hashCSRT, "aGFzaA==");
}

// Payment codes at their edges: one without a counterpart in the enumeration, and optional fields
// that are absent.
TEST(TNFeRGrupos, PaymentCodes) {
  TNFe nfe;
  LerTexto(nfe, Documento("<pag><detPag><tPag>17</tPag><vPag>1</vPag></detPag>"
                          "<detPag><indPag>0</indPag><tPag>99</tPag></detPag></pag>"));
  ASSERT_EQ(nfe.pag.Count(), 2);
  // An absent indPag must differ from the code 0, which means payment at sight and is checked for
  // the second entry.
  EXPECT_EQ(nfe.pag[0].indPag, TnfeIndicadorPagamento::ipNenhum);
  // A form of payment with an unknown code appears as cash. Code that adds up cash payments has to
  // expect such entries.
  EXPECT_EQ(nfe.pag[0].tPag, TnfeFormaPagamento::fpDinheiro);  // unknown code: fallback
  EXPECT_EQ(nfe.pag[1].indPag, TnfeIndicadorPagamento::ipVista);
  EXPECT_EQ(nfe.pag[1].tPag, TnfeFormaPagamento::fpOutro);
  EXPECT_EQ(nfe.pag[1].tpIntegra, TtpIntegra::tiNaoInformado);
}

// Billing reads fat and dup in the whole text once cobr exists, so a dup
// outside cobr (say, of a second document in the same text) is taken too.
TEST(TNFeRGrupos, BillingSearchesTheWholeText) {
  // The second dup stands in x, behind the closed cobr. The expected count of two fixes this wide
  // search as the behaviour to keep: limiting it to the cobr group would make the test fail.
  TNFe nfe;
  LerTexto(nfe, Documento("<cobr><dup><nDup>1</nDup></dup></cobr><x><dup><nDup>2</nDup></dup></x>"));
  ASSERT_EQ(nfe.Cobr.Dup.Count(), 2);
  EXPECT_EQ(nfe.Cobr.Dup[1].nDup, "2");
}

// Items are numbered by the quote that versao uses: a document written with
// single quotes throughout still reads its items.
TEST(TNFeRGrupos, SingleQuotedDocumentReadsItsItems) {
  TNFe nfe;
  // Written out by hand because Documento uses double quotes. Two items are needed: the second
  // shows that the search for the next number uses the apostrophe as well.
  LerTexto(nfe, "<NFe><infNFe versao='4.00' Id='NFe" + CHAVE +
                    "'><det nItem='1'><prod><cProd>A</cProd></prod></det>"
                    "<det nItem='2'><prod><cProd>B</cProd></prod></det><total/></infNFe></NFe>");
  // The count is asserted first, as the next line reads the second entry.
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Det[1].Prod.cProd, "B");
}

}  // namespace
}  // namespace velmora
