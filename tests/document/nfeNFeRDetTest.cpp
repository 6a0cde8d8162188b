// Reading the items (det groups) of an NF-e: cutting and numbering, the
// quote character, the tax variants and the specific product groups.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "TabelaCampos.h"
#include "document/nfeConversaoNFe.h"
#include "document/nfeNFeR.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

// Header values a test may change before the document is built. Left alone they give a version
// 4.00 document with double-quoted attributes and tpNF 1, so a test names just the value it is
// about.
struct TDoc {
  std::string versao = "4.00";
  char aspas = '"';   // quote of the infNFe attributes
  // Written into ide. The IPI test sets it to "0" as well, because the CST of an IPI group without
  // IPITrib or IPINT depends on it.
  std::string tpNF = "1";
};

// A small NF-e of an invented issuer around the given det groups; the totals
// follow the items so that a wrong restore of the document shows in vNF.
std::string Documento(std::string_view itens, const TDoc& d = {}) {
  // The quote becomes a string because adding a plain char to a string literal would move the
  // literal's pointer instead of joining text.
  const std::string q(1, d.aspas);
  // The chosen quote is used for versao and Id alone. The det groups come in ready-made through
  // itens, so a test with single quotes has to write its nItem attributes to match.
  return "<nfeProc><NFe><infNFe versao=" + q + d.versao + q +
         " Id=" + q + "NFe35240112345678000199550010000000421000000421" + q + ">"
         "<ide><cUF>35</cUF><nNF>42</nNF><tpNF>" + d.tpNF + "</tpNF></ide>"
         "<emit><CNPJ>12345678000199</CNPJ><xNome>Ferragens Pedra Azul Ltda</xNome></emit>" +
         std::string(itens) +
         "<total><ICMSTot><vProd>10.00</vProd><vNF>10.00</vNF></ICMSTot></total>"
         "<transp><modFrete>9</modFrete></transp></infNFe></NFe></nfeProc>";
}

// One det group with the given prod and imposto contents.
std::string Det(std::string_view nItem, std::string_view prod, std::string_view imposto = "",
                std::string_view resto = "") {
  // nItem is taken as text so that a test can pass a form such as "02". The imposto element is
  // written even when its content is empty, so a test for a missing imposto writes its det by
  // hand. resto lands after imposto but still inside det, which is where infAdProd and
  // impostoDevol belong.
  return "<det nItem=\"" + std::string(nItem) + "\"><prod>" + std::string(prod) + "</prod><imposto>" +
         std::string(imposto) + "</imposto>" + std::string(resto) + "</det>";
}

// Google Test builds a new fixture object for each test, so no items or document text carry over
// between tests. Tests that need a second document under other conditions create their own TNFe
// and TNFeR pair.
class LerItens : public ::testing::Test {
 protected:
  // Loads a built document and reads it into NFe. A failed ASSERT_TRUE leaves this helper but not
  // the calling test, which goes on, so the tests check Det.Count() with an ASSERT of their own
  // before they index the items. ASSERT macros also need the function to return void.
  void Ler(std::string_view itens, const TDoc& d = {}) {
    Leitor.Leitor.Arquivo = Documento(itens, d);
    ASSERT_TRUE(Leitor.LerXml());
  }
  // The index counts from 0 while Prod.nItem counts from 1, so Item(0) is the item numbered 1.
  const TDetCollectionItem& Item(int i) const { return NFe.Det[i]; }

  // Must stay declared before Leitor: members are initialised in declaration order, and Leitor is
  // constructed from NFe and writes its results there.
  TNFe NFe;
  TNFeR Leitor{NFe};
};

// The nItem values 5, 9 and 12 have gaps on purpose: the result must be 1, 2 and 3, which shows
// that the stored number is the position in the document and not the attribute.
TEST_F(LerItens, NumbersItemsByPositionAndKeepsTheirTagsApart) {
  Ler(Det("5", "<cProd>A1</cProd><xProd>Parafuso sextavado</xProd><indTot>1</indTot>") +
      Det("9", "<cProd>B2</cProd><xProd>Porca M8</xProd>") +
      Det("12", "<cProd>C3</cProd><xProd>Arruela lisa</xProd><indTot>1</indTot>"));
  // An ASSERT and not an EXPECT, because the lines below index up to Item(2) and must not run on a
  // shorter collection.
  ASSERT_EQ(NFe.Det.Count(), 3);
  EXPECT_EQ(Item(0).Prod.nItem, 1);
  EXPECT_EQ(Item(1).Prod.nItem, 2);
  EXPECT_EQ(Item(2).Prod.nItem, 3);
  EXPECT_EQ(Item(0).Prod.xProd, "Parafuso sextavado");
  EXPECT_EQ(Item(1).Prod.xProd, "Porca M8");
  EXPECT_EQ(Item(2).Prod.cProd, "C3");
  // indTot is absent in the second item: it must not take the first item's.
  EXPECT_EQ(Item(0).Prod.IndTot, TnfeIndicadorTotal::itSomaTotalNFe);
  // The first item has indTot 1 and reads as itSomaTotalNFe. This item has no indTot and must get
  // the other value, so a search that ran over into a neighbouring item would be noticed here.
  EXPECT_EQ(Item(1).Prod.IndTot, TnfeIndicadorTotal::itNaoSomaTotalNFe);
  // The whole document is back for the groups after the items.
  EXPECT_EQ(NFe.Total.ICMSTot.vNF, Currency::FromRaw(100000));
  // transp comes after the last det and after total, so reading it needs the text of the whole
  // document, not that of the last item cut out of it.
  EXPECT_EQ(NFe.Transp.modFrete, TnfeModalidadeFrete::mfSemFrete);
}

// Builds the same items as one line and then breaks them, so that the expected values are those of
// the unbroken text.
TEST_F(LerItens, LineBreaksInsideItemsReadAsOneLine) {
  const std::string umaLinha =
      Det("1", "<cProd>7</cProd><xProd>Cola branca</xProd><qCom>2.5000</qCom>",
          "<ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>10.00</vBC></ICMS00></ICMS>") +
      Det("2", "<xProd>Fita crepe</xProd>");
  std::string quebrado;
  for (char c : umaLinha) {
    quebrado += c;
    // The break goes after every '>', so it falls between tags and also between a start tag and
    // its text: xProd becomes a start tag, a line break, four spaces and then "Cola branca". The
    // break and the indent must both be gone from the value that is read.
    if (c == '>') quebrado += "\r\n    ";
  }
  Ler(quebrado);
  ASSERT_EQ(NFe.Det.Count(), 2);
  EXPECT_EQ(Item(0).Prod.xProd, "Cola branca");
  // Currency holds a whole number of ten-thousandths, so 2.5000 is raw 25000 and the 10.00 of vBC
  // below is raw 100000. The raw numbers in the other tests follow the same scale.
  EXPECT_EQ(Item(0).Prod.qCom, Currency::FromRaw(25000));
  EXPECT_EQ(Item(0).Imposto.ICMS.vBC, Currency::FromRaw(100000));
  EXPECT_EQ(Item(1).Prod.xProd, "Fita crepe");
  // The second det start tag is also preceded by a break and spaces; it must still be found and
  // counted.
  EXPECT_EQ(Item(1).Prod.nItem, 2);
}

// A leading zero in nItem does not match the start tag built from the number:
// that item reads as absent, and must not show the previous item's data.
TEST_F(LerItens, ItemNumberWithLeadingZeroReadsAsAbsent) {
  // Both items have indTot, vTotTrib and an ICMS group, with different amounts, so the checks can
  // tell the first item's values from the second's and from the initial ones.
  Ler(Det("1", "<xProd>Martelo</xProd><indTot>1</indTot>",
          "<vTotTrib>3.10</vTotTrib><ICMS><ICMS00><CST>00</CST><vICMS>1.80</vICMS></ICMS00></ICMS>") +
      Det("02", "<xProd>Alicate</xProd><indTot>1</indTot>",
          "<vTotTrib>5.00</vTotTrib><ICMS><ICMS20><CST>20</CST><vICMS>9.90</vICMS></ICMS20></ICMS>"));
  // The item that cannot be matched still takes its place in the collection; it is neither dropped
  // nor does it stop the reading.
  ASSERT_EQ(NFe.Det.Count(), 2);
  EXPECT_EQ(Item(0).Prod.xProd, "Martelo");
  const TDetCollectionItem& zero = Item(1);
  // The position supplies the number, so it is 2 here even though nothing else of the item was
  // read.
  EXPECT_EQ(zero.Prod.nItem, 2);
  EXPECT_EQ(zero.Prod.xProd, "");
  EXPECT_EQ(zero.Prod.IndTot, TnfeIndicadorTotal::itNaoSomaTotalNFe);  // read as absent
  EXPECT_EQ(zero.Imposto.vTotTrib, Currency());
  // A leak from the first item would give 1.80 and a successful match would give 9.90. Zero rules
  // out both.
  EXPECT_EQ(zero.Imposto.ICMS.vICMS, Currency());
  EXPECT_EQ(zero.Imposto.ICMS.CST, TnfeCSTIcms::cst00);  // untouched
}

// No imposto in the second item: nothing of the first item's taxes leaks in.
TEST_F(LerItens, MissingImpostoReadsAsAbsent) {
  // The second det is written out by hand because Det() writes an imposto element even for empty
  // content, and this test needs one that is absent.
  Ler(Det("1", "<xProd>Serrote</xProd>",
          "<vTotTrib>2.00</vTotTrib><ICMS><ICMS00><CST>00</CST><vICMS>1.80</vICMS></ICMS00></ICMS>"
          "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>") +
      "<det nItem=\"2\"><prod><xProd>Trena</xProd></prod></det>");
  ASSERT_EQ(NFe.Det.Count(), 2);
  // The product of the item is still read, so the empty taxes below come from the missing imposto
  // and not from an item that was not found.
  EXPECT_EQ(Item(1).Prod.xProd, "Trena");
  EXPECT_EQ(Item(1).Imposto.vTotTrib, Currency());
  EXPECT_EQ(Item(1).Imposto.ICMS.vICMS, Currency());
  // The first item has CST 53, so a leaked value would show as ipi53. ipi00 is what the field
  // holds when no IPI group is read.
  EXPECT_EQ(Item(1).Imposto.IPI.CST, TnfeCstIpi::ipi00);
  EXPECT_EQ(Item(1).Imposto.IPI.cEnq, "");
}

TEST_F(LerItens, QuoteCharacterFollowsTheVersaoAttribute) {
  TDoc simples;
  simples.aspas = '\'';
  // Written by hand since Det() puts double quotes around nItem. The same text is used in both
  // halves of the test, so just the quote of versao changes between them.
  const std::string itemSimples = "<det nItem='1'><prod><xProd>Lixa 120</xProd></prod></det>";
  Ler(itemSimples, simples);
  ASSERT_EQ(NFe.Det.Count(), 1);
  EXPECT_EQ(Item(0).Prod.xProd, "Lixa 120");

  // versao="..." makes the quote a double one: nItem='1' is then no number.
  const std::string documento = Documento(itemSimples);
  // Set directly and not through Ler(), whose ASSERT_TRUE expects a normal return. The local copy
  // of the text is kept for the comparison after the exception.
  Leitor.Leitor.Arquivo = documento;
  // The det is found, but its number is searched for between double quotes, which this item does
  // not have. What is found instead does not convert to a number, and the conversion error reaches
  // the caller.
  EXPECT_THROW(Leitor.LerXml(), EConvertError);
  // While the items are read, the reader's text is replaced by that of a single item. It has to be
  // put back on the error path too, or the reader would be left holding a fragment of the
  // document.
  EXPECT_EQ(Leitor.Leitor.Arquivo, documento);  // restored after the failure
}

TEST_F(LerItens, NoItemsWithoutTotal) {
  // With an entry already present, a count of 0 at the end proves that the collection was emptied
  // and not merely that nothing was added.
  NFe.Det.New();  // left over: the items are always cleared
  // Built by hand because Documento() writes a total group after the items. The det itself is
  // complete, so the absence of total is the one reason it yields no item.
  Leitor.Leitor.Arquivo =
      "<NFe><infNFe versao=\"4.00\" Id=\"NFe35240112345678000199550010000000421000000421\">" +
      Det("1", "<xProd>Prego</xProd>") + "</infNFe></NFe>";
  Leitor.LerXml();
  EXPECT_EQ(NFe.Det.Count(), 0);
}

TEST_F(LerItens, ProductNumbersAndVersionFields) {
  // Kept in a variable because the same product text is read twice, first as version 4.00 and then
  // as 3.10, so that any difference comes from the version alone.
  const std::string prod =
      "<cProd>X-9</cProd><cEAN>7891234567895</cEAN><NCM>73181500</NCM><CEST>1000100</CEST>"
      "<indEscala>N</indEscala><CNPJFab>98765432000155</CNPJFab><cBenef>SP123456</cBenef>"
      "<CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.23456</qCom><vUnCom>10.1234567890</vUnCom>"
      "<vProd>12.50</vProd><uTrib>CX</uTrib><qTrib>0.5</qTrib><vUnTrib>25.0000000001</vUnTrib>"
      "<vFrete>1.10</vFrete><vDesc>0.30</vDesc><indTot>1</indTot><xPed>PED-77</xPed>"
      "<nItemPed>3</nItemPed><nFCI>B01F70AF-10BF-4B1F-848C-65FF57F616FE</nFCI>";
  // infAdProd is a sibling of prod inside det, so it goes in through the last argument. Its &amp;
  // entity must come back as a plain ampersand.
  Ler(Det("1", prod, "", "<infAdProd>Lote &amp; validade na caixa</infAdProd>"));
  const TProd& p = Item(0).Prod;
  EXPECT_EQ(p.cProd, "X-9");
  EXPECT_EQ(p.CEST, "1000100");
  EXPECT_EQ(p.CFOP, "5102");
  // 1.23456 has five decimals; rounded to 1.2346 it is raw 12346, while cutting it off would give
  // 12345.
  EXPECT_EQ(p.qCom, Currency::FromRaw(12346));  // four decimals, rounded
  // Unit prices are doubles: their ten decimals would not fit in the four of Currency. The
  // comparison therefore allows for the last bits of a double.
  EXPECT_DOUBLE_EQ(p.vUnCom, 10.1234567890);
  EXPECT_DOUBLE_EQ(p.vUnTrib, 25.0000000001);
  EXPECT_EQ(p.qTrib, Currency::FromRaw(5000));
  EXPECT_EQ(p.vProd, Currency::FromRaw(125000));
  EXPECT_EQ(p.vFrete, Currency::FromRaw(11000));
  EXPECT_EQ(p.vDesc, Currency::FromRaw(3000));
  EXPECT_EQ(p.IndTot, TnfeIndicadorTotal::itSomaTotalNFe);
  EXPECT_EQ(p.xPed, "PED-77");
  EXPECT_EQ(p.nFCI, "B01F70AF-10BF-4B1F-848C-65FF57F616FE");
  EXPECT_EQ(p.indEscala, TnfeIndEscala::ieNaoRelevante);
  EXPECT_EQ(p.CNPJFab, "98765432000155");
  EXPECT_EQ(p.cBenef, "SP123456");
  EXPECT_EQ(Item(0).infAdProd, "Lote & validade na caixa");

  // Before 4.00 the scale indicator, manufacturer and benefit are not read.
  TNFe antiga;
  // A second document and reader, so that fields filled from the 4.00 text cannot be mistaken for
  // fields read from the 3.10 one.
  TNFeR leitor310(antiga);
  TDoc v310;
  v310.versao = "3.10";
  leitor310.Leitor.Arquivo = Documento(Det("1", prod), v310);
  leitor310.LerXml();
  // ieNenhum is the value of a field that was not read. The N in the text would give
  // ieNaoRelevante, as in the 4.00 half above.
  EXPECT_EQ(antiga.Det[0].Prod.indEscala, TnfeIndEscala::ieNenhum);
  EXPECT_EQ(antiga.Det[0].Prod.CNPJFab, "");
  EXPECT_EQ(antiga.Det[0].Prod.cBenef, "");
  // Shows that the item was found and read, so the empty fields above are due to the version and
  // not to a lost item.
  EXPECT_EQ(antiga.Det[0].Prod.cProd, "X-9");
}

TEST_F(LerItens, IcmsVariants) {
  // In each case one of cst and csosn carries the code and the other must be its Vazio value, so a
  // reader that filled both, or left the wrong one at another value, fails.
  struct Caso {
    const char* icms;
    TnfeCSTIcms cst;
    TnfeCSOSNIcms csosn;
  };
  // The name of the group matters as well as the code in it: CST 60 is cst60 inside ICMS60 but
  // cstRep60 inside ICMSST, and CST 10 inside ICMSPart is cstPart10. The table holds such pairs so
  // that a reader going by the CST alone fails.
  const Caso casos[] = {
      {"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.00</pICMS>"
       "<vICMS>18.00</vICMS></ICMS00>",
       TnfeCSTIcms::cst00, TnfeCSOSNIcms::csosnVazio},
      {"<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet></ICMS60>", TnfeCSTIcms::cst60,
       TnfeCSOSNIcms::csosnVazio},
      {"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", TnfeCSTIcms::cstVazio,
       TnfeCSOSNIcms::csosn102},
      {"<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.56</pCredSN><vCredICMSSN>0.26</vCredICMSSN>"
       "</ICMSSN101>",
       TnfeCSTIcms::cstVazio, TnfeCSOSNIcms::csosn101},
      {"<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900>", TnfeCSTIcms::cstVazio,
       TnfeCSOSNIcms::csosn900},
      {"<ICMSPart><orig>0</orig><CST>10</CST><pBCOp>100.00</pBCOp><UFST>MG</UFST></ICMSPart>",
       TnfeCSTIcms::cstPart10, TnfeCSOSNIcms::csosnVazio},
      {"<ICMSPart><orig>0</orig><CST>90</CST><UFST>RJ</UFST></ICMSPart>", TnfeCSTIcms::cstPart90,
       TnfeCSOSNIcms::csosnVazio},
      {"<ICMSST><orig>0</orig><CST>60</CST><vBCSTDest>50.00</vBCSTDest></ICMSST>", TnfeCSTIcms::cstRep60,
       TnfeCSOSNIcms::csosnVazio},
      {"<ICMSST><orig>2</orig><CST>41</CST></ICMSST>", TnfeCSTIcms::cstRep41, TnfeCSOSNIcms::csosnVazio},
  };
  // Each case gets its own document and reader, since a CST or CSOSN left from the case before
  // could hide a field that was not set.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.icms);
    TNFe nfe;
    TNFeR leitor(nfe);
    // ICMSUFDest after ICMS: its name must not be taken for the ICMS group.
    leitor.Leitor.Arquivo = Documento(Det("1", "<xProd>Tinta</xProd>",
                                          std::string("<ICMS>") + c.icms +
                                              "</ICMS><ICMSUFDest><vICMSUFDest>4.00</vICMSUFDest></ICMSUFDest>"));
    leitor.LerXml();
    // Both fields are checked, because a CSOSN variant must also leave CST at cstVazio, and a CST
    // variant must leave CSOSN at csosnVazio.
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, c.cst);
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CSOSN, c.csosn);
    EXPECT_EQ(nfe.Det[0].Imposto.ICMSUFDest.vICMSUFDest, Currency::FromRaw(40000));
  }
}

// The first item uses a CST group with tax substitution and the second a CSOSN group, so the two
// sets of fields have little in common and a leak between items is easy to see.
TEST_F(LerItens, IcmsFieldsOfTheVariant) {
  Ler(Det("1", "<xProd>Tinta</xProd>",
          "<ICMS><ICMS10><orig>1</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC>"
          "<pICMS>12.00</pICMS><vICMS>12.00</vICMS><modBCST>4</modBCST><pMVAST>40.00</pMVAST>"
          "<vBCST>140.00</vBCST><pICMSST>18.00</pICMSST><vICMSST>13.20</vICMSST>"
          "<pFCPST>2.0000</pFCPST></ICMS10></ICMS>") +
      Det("2", "<xProd>Solvente</xProd>",
          "<ICMS><ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.56</pCredSN>"
          "<vCredICMSSN>0.26</vCredICMSSN></ICMSSN101></ICMS>"));
  const TICMS& icms = Item(0).Imposto.ICMS;
  EXPECT_EQ(icms.orig, TnfeOrigemMercadoria::oeEstrangeiraImportacaoDireta);
  EXPECT_EQ(icms.CST, TnfeCSTIcms::cst10);
  EXPECT_EQ(icms.modBC, TnfeDeterminacaoBaseIcms::dbiValorOperacao);
  EXPECT_EQ(icms.vICMS, Currency::FromRaw(120000));
  // modBC is 3 and modBCST is 4 in the text. They convert through different enums, and the shorter
  // tag name is the beginning of the longer one, so each must match its own full name.
  EXPECT_EQ(icms.modBCST, TnfeDeterminacaoBaseIcmsST::dbisMargemValorAgregado);
  EXPECT_EQ(icms.pMVAST, Currency::FromRaw(400000));
  EXPECT_EQ(icms.vICMSST, Currency::FromRaw(132000));
  // Percentages are on the same scale as amounts: 2.0000 per cent is raw 20000, not a fraction of
  // one.
  EXPECT_EQ(icms.pFCPST, Currency::FromRaw(20000));
  const TICMS& sn = Item(1).Imposto.ICMS;
  EXPECT_EQ(sn.pCredSN, Currency::FromRaw(25600));
  EXPECT_EQ(sn.vCredICMSSN, Currency::FromRaw(2600));
  // The first item has 13.20 in this field. The second has no such tag, so it must stay 0.
  EXPECT_EQ(sn.vICMSST, Currency());
}

// Every money field of the ICMS group with a value of its own (the cents, or
// the last decimal of the four-decimal fields, tell them apart).
const test::CampoMoeda<TICMS> kIcms[] = {
    {"pRedBC", &TICMS::pRedBC, "33.01"},
    {"vBC", &TICMS::vBC, "1000.02"},
    {"pICMS", &TICMS::pICMS, "18.03"},
    {"vICMS", &TICMS::vICMS, "180.04"},
    {"vICMSOp", &TICMS::vICMSOp, "190.05"},
    {"pDif", &TICMS::pDif, "33.3306"},
    {"vICMSDif", &TICMS::vICMSDif, "63.07"},
    {"vBCFCP", &TICMS::vBCFCP, "1000.08"},
    {"pFCP", &TICMS::pFCP, "2.0009"},
    {"vFCP", &TICMS::vFCP, "20.10"},
    {"pMVAST", &TICMS::pMVAST, "40.11"},
    {"pRedBCST", &TICMS::pRedBCST, "10.12"},
    {"vBCST", &TICMS::vBCST, "1400.13"},
    {"pICMSST", &TICMS::pICMSST, "12.14"},
    {"vICMSST", &TICMS::vICMSST, "88.15"},
    {"vBCFCPST", &TICMS::vBCFCPST, "1400.16"},
    {"pFCPST", &TICMS::pFCPST, "1.0017"},
    {"vFCPST", &TICMS::vFCPST, "14.18"},
    {"pBCOp", &TICMS::pBCOp, "50.19"},
    {"vBCSTRet", &TICMS::vBCSTRet, "500.20"},
    {"vICMSSTRet", &TICMS::vICMSSTRet, "90.21"},
    {"vICMSDeson", &TICMS::vICMSDeson, "45.22"},
    {"vBCFCPSTRet", &TICMS::vBCFCPSTRet, "500.23"},
    {"pFCPSTRet", &TICMS::pFCPSTRet, "2.0024"},
    {"vFCPSTRet", &TICMS::vFCPSTRet, "10.25"},
    {"pST", &TICMS::pST, "18.0026"},
    {"pCredSN", &TICMS::pCredSN, "2.27"},
    {"vCredICMSSN", &TICMS::vCredICMSSN, "27.28"},
    {"vBCSTDest", &TICMS::vBCSTDest, "600.29"},
    {"vICMSSTDest", &TICMS::vICMSSTDest, "72.30"},
    {"pRedBCEfet", &TICMS::pRedBCEfet, "20.0031"},
    {"vBCEfet", &TICMS::vBCEfet, "800.32"},
    {"pICMSEfet", &TICMS::pICMSEfet, "17.0033"},
    {"vICMSEfet", &TICMS::vICMSEfet, "136.34"},
    {"vICMSSubstituto", &TICMS::vICMSSubstituto, "54.35"},
};

// The ICMS fields that are codes or texts, read back as their code.
struct CodigoIcms {
  const char* tag;
  const char* valor;
  // Turns the stored enum back into its code so that all entries compare as text. The lambdas in
  // the table capture nothing, which is what lets them convert to a plain function pointer.
  std::string (*ler)(const TICMS&);
};
// These fields are not Currency members, so they cannot be in kIcms. A tag named in kVariantesIcms
// must be in one of the two tables, or the test below has no value to write for it.
const CodigoIcms kCodigosIcms[] = {
    {"modBC", "1", [](const TICMS& i) { return modBCToStr(i.modBC); }},
    {"modBCST", "6", [](const TICMS& i) { return modBCSTToStr(i.modBCST); }},
    {"motDesICMS", "9", [](const TICMS& i) { return motDesICMSToStr(i.motDesICMS); }},
    {"UFST", "MG", [](const TICMS& i) { return i.UFST; }},
};

// Each variant group with the fields the layout gives it, in its order
// (after orig and the CST or CSOSN).
struct VarianteIcms {
  const char* grupo;
  const char* codigo;  // "<CST>00</CST>" or "<CSOSN>101</CSOSN>"
  // Tag names separated by spaces. The test writes them in this order and also uses the list to
  // decide which fields must be 0, so a tag left out here is expected to read as 0.
  const char* campos;
};
// ICMSPart and ICMSST repeat the codes 10 and 60 of ICMS10 and ICMS60 with different fields, so an
// entry is identified by its group and not by its code. ICMSSN102 has an empty list: nothing but
// orig and CSOSN is written, and every money field of kIcms must stay 0.
const VarianteIcms kVariantesIcms[] = {
    {"ICMS00", "<CST>00</CST>", "modBC vBC pICMS vICMS pFCP vFCP"},
    {"ICMS10", "<CST>10</CST>",
     "modBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST"},
    {"ICMS20", "<CST>20</CST>", "modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP vICMSDeson motDesICMS"},
    {"ICMS30", "<CST>30</CST>",
     "modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS"},
    {"ICMS40", "<CST>40</CST>", "vICMSDeson motDesICMS"},
    {"ICMS51", "<CST>51</CST>", "modBC pRedBC vBC pICMS vICMSOp pDif vICMSDif vICMS vBCFCP pFCP vFCP"},
    {"ICMS60", "<CST>60</CST>",
     "vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet "
     "vICMSEfet"},
    {"ICMS70", "<CST>70</CST>",
     "modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST "
     "pFCPST vFCPST vICMSDeson motDesICMS"},
    {"ICMS90", "<CST>90</CST>",
     "modBC vBC pRedBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST "
     "pFCPST vFCPST vICMSDeson motDesICMS"},
    {"ICMSPart", "<CST>10</CST>",
     "modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pBCOp "
     "UFST"},
    {"ICMSST", "<CST>60</CST>",
     "vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet vBCSTDest vICMSSTDest pRedBCEfet "
     "vBCEfet pICMSEfet vICMSEfet"},
    {"ICMSSN101", "<CSOSN>101</CSOSN>", "pCredSN vCredICMSSN"},
    {"ICMSSN102", "<CSOSN>102</CSOSN>", ""},
    {"ICMSSN201", "<CSOSN>201</CSOSN>",
     "modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN"},
    {"ICMSSN202", "<CSOSN>202</CSOSN>", "modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST"},
    {"ICMSSN500", "<CSOSN>500</CSOSN>",
     "vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet "
     "vICMSEfet"},
    {"ICMSSN900", "<CSOSN>900</CSOSN>",
     "modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN "
     "vCredICMSSN"},
};

// Each variant with every one of its fields set: each field holds its own
// tag's value, and the fields the variant lacks stay 0.
TEST_F(LerItens, EveryIcmsFieldOfEveryVariant) {
  // Equal values in kIcms would let a field filled from the wrong tag pass, so the table is
  // checked for distinct values before it is relied on.
  std::set<std::int64_t> vistos;
  test::ValoresDistintos<TICMS>(kIcms, vistos);
  for (const VarianteIcms& v : kVariantesIcms) {
    SCOPED_TRACE(v.grupo);
    // The tags written for this variant. The checks further down look here to choose between the
    // tag's value and 0.
    std::set<std::string> presentes;
    std::string xml = std::string("<orig>2</orig>") + v.codigo;
    std::istringstream campos(v.campos);
    // Reading with >> splits at spaces and ends at once for an empty list, so ICMSSN102 needs no
    // special case.
    for (std::string tag; campos >> tag;) {
      presentes.insert(tag);
      std::string valor;
      for (const auto& c : kIcms)
        if (tag == c.tag) valor = c.valor;
      for (const auto& c : kCodigosIcms)
        if (tag == c.tag) valor = c.valor;
      // Stops at a misspelt tag in kVariantesIcms or one with no entry in the value tables.
      // Without it the XML would hold an empty element, and the failure would look like one of the
      // reader.
      ASSERT_FALSE(valor.empty()) << "fixture: no value for " << tag;
      xml += "<" + tag + ">" + valor + "</" + tag + ">";
    }
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = Documento(
        Det("1", "<xProd>Tinta</xProd>",
            "<ICMS><" + std::string(v.grupo) + ">" + xml + "</" + v.grupo + "></ICMS>"));
    leitor.LerXml();
    const TICMS& icms = nfe.Det[0].Imposto.ICMS;
    EXPECT_EQ(OrigToStr(icms.orig), "2");
    for (const auto& c : kIcms) {
      // Goes through all of kIcms and not just the variant's own tags. For ICMS40 the expected
      // vICMSDeson is 45.22, raw 452200, while vBC, absent there, must be 0.
      const std::int64_t esperado = presentes.count(c.tag) ? test::Decimal(c.valor) : 0;
      EXPECT_EQ((icms.*c.membro).Raw(), esperado) << c.tag;
    }
    // Codes and texts are checked when the variant writes them; for the other variants no
    // expectation is set on their initial values.
    for (const auto& c : kCodigosIcms) {
      if (presentes.count(c.tag)) {
        EXPECT_EQ(c.ler(icms), c.valor) << c.tag;
      }
    }
  }
}

// The money fields of the other tax groups of an item, each with a value of
// its own, also apart from the ICMS group's (same tag names, other groups).
// PISOutr and COFINSOutr hold the base-and-rate and the quantity forms at
// once here: the reader takes each tag wherever it is written.
const test::CampoMoeda<TIPI> kIpi[] = {
    {"vBC", &TIPI::vBC, "900.36"},   {"qUnid", &TIPI::qUnid, "12.0037"}, {"vUnid", &TIPI::vUnid, "1.2538"},
    {"pIPI", &TIPI::pIPI, "5.39"},   {"vIPI", &TIPI::vIPI, "45.40"},
};
// The tag is vBC but the member is vBc. The table ties each tag to its member by hand, so the
// difference in case has to be kept.
const test::CampoMoeda<TII> kIi[] = {
    {"vBC", &TII::vBc, "700.41"},
    {"vDespAdu", &TII::vDespAdu, "12.42"},
    {"vII", &TII::vII, "70.43"},
    {"vIOF", &TII::vIOF, "3.44"},
};
// qBCProd and vAliqProd use all four decimals: 30.0048 is raw 300048. A reader that kept two
// decimals would fail on them.
const test::CampoMoeda<TPIS> kPis[] = {
    {"vBC", &TPIS::vBC, "980.45"},
    {"pPIS", &TPIS::pPIS, "1.46"},
    {"qBCProd", &TPIS::qBCProd, "30.0048"},
    {"vAliqProd", &TPIS::vAliqProd, "0.1049"},
    {"vPIS", &TPIS::vPIS, "14.47"},
};
// PISST repeats the tag names of PIS with other amounts: its vBC is 400.50 against 980.45, so
// reading one group's tag for the other shows at once. The members here are spelled vBc and pPis.
const test::CampoMoeda<TPISST> kPisSt[] = {
    {"vBC", &TPISST::vBc, "400.50"},
    {"pPIS", &TPISST::pPis, "0.51"},
    {"qBCProd", &TPISST::qBCProd, "20.0052"},
    {"vAliqProd", &TPISST::vAliqProd, "0.0853"},
    {"vPIS", &TPISST::vPIS, "2.54"},
};
const test::CampoMoeda<TCOFINS> kCofins[] = {
    {"vBC", &TCOFINS::vBC, "980.55"},
    {"pCOFINS", &TCOFINS::pCOFINS, "7.56"},
    {"qBCProd", &TCOFINS::qBCProd, "30.0058"},
    {"vAliqProd", &TCOFINS::vAliqProd, "0.4859"},
    {"vCOFINS", &TCOFINS::vCOFINS, "74.57"},
};
// The same five tags as in kCofins, again with other amounts. The COFINS group comes before
// COFINSST in the test document, so a search that started too early would return 980.55 for vBC
// and not 400.60.
const test::CampoMoeda<TCOFINSST> kCofinsSt[] = {
    {"vBC", &TCOFINSST::vBC, "400.60"},
    {"pCOFINS", &TCOFINSST::pCOFINS, "3.61"},
    {"qBCProd", &TCOFINSST::qBCProd, "20.0062"},
    {"vAliqProd", &TCOFINSST::vAliqProd, "0.3863"},
    {"vCOFINS", &TCOFINSST::vCOFINS, "12.64"},
};
// All values are above zero, even the 0.73 of vICMSUFRemet, because a field that is not read stays
// at 0 and would otherwise pass.
const test::CampoMoeda<TICMSUFDest> kIcmsUfDest[] = {
    {"vBCUFDest", &TICMSUFDest::vBCUFDest, "1000.65"},
    {"vBCFCPUFDest", &TICMSUFDest::vBCFCPUFDest, "1000.66"},
    {"pFCPUFDest", &TICMSUFDest::pFCPUFDest, "2.67"},
    {"pICMSUFDest", &TICMSUFDest::pICMSUFDest, "18.68"},
    {"pICMSInter", &TICMSUFDest::pICMSInter, "12.69"},
    {"pICMSInterPart", &TICMSUFDest::pICMSInterPart, "80.70"},
    {"vFCPUFDest", &TICMSUFDest::vFCPUFDest, "20.71"},
    {"vICMSUFDest", &TICMSUFDest::vICMSUFDest, "60.72"},
    {"vICMSUFRemet", &TICMSUFDest::vICMSUFRemet, "0.73"},
};
// The tax groups of the 2026 tax reform (IBS, CBS, IS) take their own
// tables here, written into the imposto group below and checked the same way.

TEST_F(LerItens, EveryFieldOfTheOtherItemTaxes) {
  // One set goes through all the tables, so that values are compared across groups too. The tag
  // vBC appears in ICMS, IPI, II, PIS and others, and just a different amount in each tells which
  // one was read.
  std::set<std::int64_t> vistos;
  test::ValoresDistintos<TICMS>(kIcms, vistos);
  test::ValoresDistintos<TIPI>(kIpi, vistos);
  test::ValoresDistintos<TII>(kIi, vistos);
  test::ValoresDistintos<TPIS>(kPis, vistos);
  test::ValoresDistintos<TPISST>(kPisSt, vistos);
  test::ValoresDistintos<TCOFINS>(kCofins, vistos);
  test::ValoresDistintos<TCOFINSST>(kCofinsSt, vistos);
  test::ValoresDistintos<TICMSUFDest>(kIcmsUfDest, vistos);

  // The ICMS00 values are those of kIcms: an IPI or PIS field searched in
  // the whole imposto group would find the ICMS's vBC first.
  Ler(Det("1", "<xProd>Compressor</xProd>",
          "<vTotTrib>250.74</vTotTrib>"
          "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1000.02</vBC><pICMS>18.03</pICMS>"
          "<vICMS>180.04</vICMS></ICMS00></ICMS>"
          "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>" + test::Xml<TIPI>(kIpi) + "</IPITrib></IPI>"
          "<II>" + test::Xml<TII>(kIi) + "</II>"
          "<PIS><PISOutr><CST>99</CST>" + test::Xml<TPIS>(kPis) + "</PISOutr></PIS>"
          "<PISST>" + test::Xml<TPISST>(kPisSt) + "</PISST>"
          "<COFINS><COFINSOutr><CST>99</CST>" + test::Xml<TCOFINS>(kCofins) + "</COFINSOutr></COFINS>"
          "<COFINSST>" + test::Xml<TCOFINSST>(kCofinsSt) + "</COFINSST>"
          "<ICMSUFDest>" + test::Xml<TICMSUFDest>(kIcmsUfDest) + "</ICMSUFDest>",
          "<impostoDevol><pDevol>50.75</pDevol><IPI><vIPIDevol>22.76</vIPIDevol></IPI></impostoDevol>"));
  // pDevol and vIPIDevol are members of the item and not of its Imposto, because impostoDevol
  // stands beside imposto inside det. Both references are therefore needed below.
  const TDetCollectionItem& det = Item(0);
  const TImposto& imp = det.Imposto;
  EXPECT_EQ(imp.vTotTrib.Raw(), test::Decimal("250.74"));
  EXPECT_EQ(imp.ICMS.vBC.Raw(), test::Decimal("1000.02"));
  test::Conferir<TIPI>(imp.IPI, kIpi);
  test::Conferir<TII>(imp.II, kIi);
  test::Conferir<TPIS>(imp.PIS, kPis);
  test::Conferir<TPISST>(imp.PISST, kPisSt);
  test::Conferir<TCOFINS>(imp.COFINS, kCofins);
  EXPECT_EQ(imp.COFINS.vBCProd, Currency());  // no tag of its own
  test::Conferir<TCOFINSST>(imp.COFINSST, kCofinsSt);
  test::Conferir<TICMSUFDest>(imp.ICMSUFDest, kIcmsUfDest);
  EXPECT_EQ(det.pDevol.Raw(), test::Decimal("50.75"));
  // impostoDevol has an IPI group of its own, with the same name as the one in imposto. The
  // amounts 22.76 here and 45.40 in vIPI show that the two are kept apart.
  EXPECT_EQ(det.vIPIDevol.Raw(), test::Decimal("22.76"));
}

TEST_F(LerItens, IpiCstFollowsTribNtOrOperationType) {
  // tpNF goes into the document's ide group and ipi is the whole content of imposto, so a case can
  // vary either one alone.
  struct Caso {
    const char* tpNF;
    const char* ipi;
    TnfeCstIpi cst;
  };
  // An IPITrib or IPINT group supplies the CST from its own tag. With neither present the CST
  // depends on tpNF, which is why the same bare IPI text appears once with "1" and once with "0".
  // An empty ipi text leaves the field as it was created.
  const Caso casos[] = {
      {"1", "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", TnfeCstIpi::ipi53},
      {"1", "<IPI><cEnq>999</cEnq></IPI>", TnfeCstIpi::ipi03},
      {"0", "<IPI><cEnq>999</cEnq></IPI>", TnfeCstIpi::ipi53},
      {"0", "<IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>100.00</vBC><pIPI>5.00</pIPI>"
            "<vIPI>5.00</vIPI></IPITrib></IPI>",
       TnfeCstIpi::ipi00},
      {"1", "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST></IPITrib></IPI>", TnfeCstIpi::ipi50},
      {"1", "", TnfeCstIpi::ipi00},  // no IPI group: the initial value
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tpNF) + " " + c.ipi);
    // A fresh document per case matters for the last one, which expects the initial value: a
    // reused TNFe would still hold the CST of an earlier case.
    TNFe nfe;
    TNFeR leitor(nfe);
    TDoc d;
    d.tpNF = c.tpNF;
    leitor.Leitor.Arquivo = Documento(Det("1", "<xProd>Motor</xProd>", c.ipi), d);
    leitor.LerXml();
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.CST, c.cst);
  }
}

// Checks the groups with everyday amounts and also the codes and texts that the tables of money
// fields leave out, such as clEnq, qSelo and the CST of PIS and COFINS.
TEST_F(LerItens, OtherTaxGroups) {
  Ler(Det("1", "<xProd>Compressor</xProd>",
          "<vTotTrib>31.45</vTotTrib>"
          "<IPI><clEnq>AB</clEnq><CNPJProd>11222333000181</CNPJProd><qSelo>3</qSelo><cEnq>101</cEnq>"
          "<IPITrib><CST>50</CST><vBC>200.00</vBC><pIPI>10.00</pIPI><vIPI>20.00</vIPI></IPITrib></IPI>"
          "<II><vBC>150.00</vBC><vDespAdu>12.00</vDespAdu><vII>30.00</vII><vIOF>1.50</vIOF></II>"
          "<PIS><PISOutr><CST>99</CST><vBC>200.00</vBC><pPIS>1.65</pPIS><vPIS>3.30</vPIS></PISOutr></PIS>"
          "<PISST><vBC>80.00</vBC><pPIS>0.65</pPIS><vPIS>0.52</vPIS></PISST>"
          "<COFINS><COFINSQtde><CST>03</CST><qBCProd>12.5000</qBCProd><vAliqProd>0.1234</vAliqProd>"
          "<vCOFINS>1.54</vCOFINS></COFINSQtde></COFINS>"
          "<COFINSST><vBC>80.00</vBC><pCOFINS>3.00</pCOFINS><vCOFINS>2.40</vCOFINS></COFINSST>",
          "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>10.00</vIPIDevol></IPI></impostoDevol>"));
  const TDetCollectionItem& det = Item(0);
  const TImposto& imp = det.Imposto;
  EXPECT_EQ(imp.vTotTrib, Currency::FromRaw(314500));
  // clEnq and cEnq sit side by side in the same group, with AB and 101, so the tag has to match by
  // its full name.
  EXPECT_EQ(imp.IPI.clEnq, "AB");
  EXPECT_EQ(imp.IPI.qSelo, 3);
  EXPECT_EQ(imp.IPI.CST, TnfeCstIpi::ipi50);
  EXPECT_EQ(imp.IPI.vIPI, Currency::FromRaw(200000));
  EXPECT_EQ(imp.II.vBc, Currency::FromRaw(1500000));
  EXPECT_EQ(imp.II.vIOF, Currency::FromRaw(15000));
  EXPECT_EQ(imp.PIS.CST, TnfeCstPis::pis99);
  EXPECT_EQ(imp.PIS.vBC, Currency::FromRaw(2000000));
  EXPECT_EQ(imp.PIS.pPIS, Currency::FromRaw(16500));
  EXPECT_EQ(imp.PIS.vPIS, Currency::FromRaw(33000));
  EXPECT_EQ(imp.PISST.vBc, Currency::FromRaw(800000));
  EXPECT_EQ(imp.PISST.pPis, Currency::FromRaw(6500));
  EXPECT_EQ(imp.COFINS.CST, TnfeCstCofins::cof03);
  // COFINSQtde is the quantity form: 12.5000 units at 0.1234 each, about 1.54. It has no vBC or
  // pCOFINS, and both of its factors are kept to four decimals, raw 125000 and 1234.
  EXPECT_EQ(imp.COFINS.qBCProd, Currency::FromRaw(125000));
  EXPECT_EQ(imp.COFINS.vAliqProd, Currency::FromRaw(1234));
  EXPECT_EQ(imp.COFINS.vBCProd, Currency());
  EXPECT_EQ(imp.COFINSST.vCOFINS, Currency::FromRaw(24000));
  EXPECT_EQ(det.pDevol, Currency::FromRaw(500000));
  // The 10.00 comes from the IPI group inside impostoDevol. The item's own IPI group has 20.00 in
  // vIPI, checked above.
  EXPECT_EQ(det.vIPIDevol, Currency::FromRaw(100000));
}

TEST_F(LerItens, Issqn) {
  Ler(Det("1", "<xProd>Instalação</xProd>",
          "<ISSQN><vBC>500.00</vBC><vAliq>5.00</vAliq><vISSQN>25.00</vISSQN><cMunFG>3550308</cMunFG>"
          "<cListServ>14.01</cListServ><vDeducao>10.00</vDeducao><indISSRet>2</indISSRet>"
          "<indISS>5</indISS><cServico>1401</cServico><cMun>3550308</cMun><cPais>1058</cPais>"
          "<nProcesso>123/2024</nProcesso><indIncentivo>2</indIncentivo></ISSQN>"));
  const TISSQN& iss = Item(0).Imposto.ISSQN;
  EXPECT_EQ(iss.vISSQN, Currency::FromRaw(250000));
  EXPECT_EQ(iss.cMunFG, 3550308);
  // Stays text, because the service code 14.01 is not an amount. The municipality and country
  // codes, by contrast, are read as integers.
  EXPECT_EQ(iss.cListServ, "14.01");
  EXPECT_EQ(iss.vDeducao, Currency::FromRaw(100000));
  EXPECT_EQ(iss.indISSRet, TnfeindISSRet::iirSim);  // never read
  EXPECT_EQ(iss.indISS, TnfeindISS::iiImunidade);
  EXPECT_EQ(iss.cPais, 1058);
  EXPECT_EQ(iss.nProcesso, "123/2024");
  EXPECT_EQ(iss.indIncentivo, TnfeindIncentivo::iiNao);
}

// Each of the three items carries one kind of specific group, so besides the fields the test can
// check that an item without such a group has none from its neighbours.
TEST_F(LerItens, VehicleMedicineAndWeapon) {
  Ler(Det("1",
          "<xProd>Caminhonete 4x4</xProd>"
          "<veicProd><tpOp>2</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>12</cCor><xCor>Prata</xCor>"
          "<pot>150</pot><cilin>1998</cilin><pesoL>1500</pesoL><pesoB>1650</pesoB><nSerie>A77</nSerie>"
          "<tpComb>16</tpComb><nMotor>MTR9</nMotor><CMT>2100</CMT><dist>2700</dist><anoMod>2024</anoMod>"
          "<anoFab>2023</anoFab><tpPint>M</tpPint><tpVeic>23</tpVeic><espVeic>3</espVeic><VIN>N</VIN>"
          "<condVeic>3</condVeic><cMod>123456</cMod><cCorDENATRAN>10</cCorDENATRAN><lota>5</lota>"
          "<tpRest>1</tpRest></veicProd>") +
      Det("2",
          "<xProd>Dipirona 500mg</xProd>"
          "<med><cProdANVISA>1234567890123</cProdANVISA><nLote>L1</nLote><qLote>10.5</qLote>"
          "<dFab>2024-01-15</dFab><dVal>2026-01-15</dVal><vPMC>19.90</vPMC></med>"
          "<med><cProdANVISA>ISENTO</cProdANVISA><xMotivoIsencao>Uso hospitalar</xMotivoIsencao>"
          "<nLote>L2</nLote></med>") +
      Det("3",
          "<xProd>Carabina</xProd>"
          "<arma><tpArma>1</tpArma><nSerie>S-1</nSerie><nCano>C-1</nCano><descr>Carabina .22</descr></arma>"
          "<arma><tpArma>0</tpArma><nSerie>S-2</nSerie></arma>"));
  const TveicProd& v = Item(0).Prod.veicProd;
  // The tag is tpOp and the member tpOP; the code 2 selects this value.
  EXPECT_EQ(v.tpOP, TnfeTipoOperacao::toFaturamentoDireto);
  EXPECT_EQ(v.chassi, "9BWZZZ377VT004251");
  // Engine size and fuel type are kept as text, while the two years below are numbers.
  EXPECT_EQ(v.Cilin, "1998");
  EXPECT_EQ(v.tpComb, "16");
  EXPECT_EQ(v.anoMod, 2024);
  EXPECT_EQ(v.anoFab, 2023);
  EXPECT_EQ(v.tpVeic, 23);
  EXPECT_EQ(v.espVeic, 3);
  EXPECT_EQ(v.VIN, "N");
  EXPECT_EQ(v.condVeic, TnfeCondicaoVeiculo::cvSemiAcabado);
  EXPECT_EQ(v.cCorDENATRAN, "10");
  EXPECT_EQ(v.lota, 5);
  EXPECT_EQ(v.tpRest, 1);
  EXPECT_EQ(Item(1).Prod.veicProd.chassi, "");  // another item's vehicle

  const TmedCollection& med = Item(1).Prod.med;
  // med may repeat inside one prod, and each occurrence becomes an entry in document order.
  ASSERT_EQ(med.Count(), 2);
  EXPECT_EQ(med[0].cProdANVISA, "1234567890123");
  EXPECT_EQ(med[0].qLote, Currency::FromRaw(105000));
  // The text is in the order year, month, day: 2024-01-15 must give 15 January.
  EXPECT_EQ(med[0].dFab, EncodeDate(2024, 1, 15));
  EXPECT_EQ(med[0].dVal, EncodeDate(2026, 1, 15));
  EXPECT_EQ(med[0].vPMC, Currency::FromRaw(199000));
  EXPECT_EQ(med[1].xMotivoIsencao, "Uso hospitalar");
  // The second med has no dVal. It must be 0, the empty date, and not the 2026-01-15 of the first
  // med.
  EXPECT_EQ(med[1].dVal, 0);

  const TarmaCollection& arma = Item(2).Prod.arma;
  ASSERT_EQ(arma.Count(), 2);
  EXPECT_EQ(arma[0].tpArma, TnfeTipoArma::taUsoRestrito);
  EXPECT_EQ(arma[0].descr, "Carabina .22");
  // The second arma has code 0 and the first code 1, so reading the first group twice would show
  // in tpArma as well as in nSerie.
  EXPECT_EQ(arma[1].tpArma, TnfeTipoArma::taUsoPermitido);
  EXPECT_EQ(arma[1].nSerie, "S-2");
  EXPECT_EQ(Item(0).Prod.arma.Count(), 0);
}

TEST_F(LerItens, Fuel) {
  Ler(Det("1",
          "<xProd>Óleo diesel S10</xProd>"
          "<comb><cProdANP>820101034</cProdANP><descANP>OLEO DIESEL B S10</descANP><pGLP>10.5000</pGLP>"
          "<pGNn>20.0000</pGNn><pGNi>30.0000</pGNi><vPart>4.50</vPart><CODIF>98765</CODIF>"
          "<qTemp>1000.1234</qTemp><UFCons>SP</UFCons>"
          "<CIDE><qBCProd>1000.0000</qBCProd><vAliqProd>0.0500</vAliqProd><vCIDE>50.00</vCIDE></CIDE>"
          "<encerrante><nBico>2</nBico><nBomba>1</nBomba><nTanque>3</nTanque><vEncIni>1000.500</vEncIni>"
          "<vEncFin>2000.750</vEncFin></encerrante></comb>"));
  const TComb& comb = Item(0).Prod.comb;
  EXPECT_EQ(comb.cProdANP, 820101034);
  EXPECT_EQ(comb.descANP, "OLEO DIESEL B S10");
  EXPECT_EQ(comb.pGLP, Currency::FromRaw(105000));
  EXPECT_EQ(comb.vPart, Currency::FromRaw(45000));
  EXPECT_EQ(comb.CODIF, "98765");
  EXPECT_EQ(comb.qTemp, Currency::FromRaw(10001234));
  // The text has the tag as UFCons, with a capital C, while the member is UFcons.
  EXPECT_EQ(comb.UFcons, "SP");
  // There is no ICMSCons group in this document, yet its UFcons is filled too, from the same
  // single tag directly under comb.
  EXPECT_EQ(comb.ICMSCons.UFcons, "SP");
  // CIDE has its own vAliqProd: 0.0500 is raw 500.
  EXPECT_EQ(comb.CIDE.vAliqProd, Currency::FromRaw(500));
  EXPECT_EQ(comb.CIDE.vCIDE, Currency::FromRaw(500000));
  EXPECT_EQ(comb.encerrante.nBico, 2);
  EXPECT_EQ(comb.encerrante.nTanque, 3);
  // Meter readings are written with three decimals and are held on the four-decimal scale, so
  // 2000.750 becomes raw 20007500.
  EXPECT_EQ(comb.encerrante.vEncFin, Currency::FromRaw(20007500));

  // The 3.10 form: pMixGN and the ICMS groups of the fuel.
  TNFe antiga;
  // Its own document and reader, so the fuel fields of the 4.00 item above cannot show through in
  // the checks of the 3.10 form.
  TNFeR leitor310(antiga);
  TDoc v310;
  v310.versao = "3.10";
  leitor310.Leitor.Arquivo = Documento(
      Det("1", "<xProd>GNV</xProd><comb><cProdANP>220101003</cProdANP><pMixGN>12.3456</pMixGN>"
               "<ICMSComb><vBCICMS>100.00</vBCICMS><vICMS>12.00</vICMS><vBCICMSST>0</vBCICMSST>"
               "<vICMSST>0</vICMSST></ICMSComb>"
               "<ICMSInter><vBCICMSSTDest>80.00</vBCICMSSTDest><vICMSSTDest>9.60</vICMSSTDest></ICMSInter>"
               "<ICMSCons><vBCICMSSTCons>70.00</vBCICMSSTCons><vICMSSTCons>8.40</vICMSSTCons>"
               "<UFcons>MG</UFcons></ICMSCons></comb>"),
      v310);
  leitor310.LerXml();
  const TComb& c310 = antiga.Det[0].Prod.comb;
  EXPECT_EQ(c310.pMixGN, Currency::FromRaw(123456));
  // The element is called ICMSComb but the member is comb.ICMS. vICMS comes from inside that
  // group.
  EXPECT_EQ(c310.ICMS.vICMS, Currency::FromRaw(120000));
  // ICMSInter and ICMSCons have tags ending in Dest and Cons for the same kind of amount, and each
  // goes to a member of the group it was found in.
  EXPECT_EQ(c310.ICMSInter.vICMSSTDest, Currency::FromRaw(96000));
  EXPECT_EQ(c310.ICMSCons.vBCICMSSTCons, Currency::FromRaw(700000));
  EXPECT_EQ(c310.ICMSCons.UFcons, "MG");
  EXPECT_EQ(c310.UFcons, "MG");  // the first UFcons of the group, in ICMSCons here
}

TEST_F(LerItens, ImportExportTraceability) {
  // The groups nest and repeat: two DI with two and one adi, two detExport of which just the first
  // has an exportInd, and two rastro. Entries of one parent must not be counted under another.
  Ler(Det("1",
          "<xProd>Rolamento importado</xProd><NVE>AA0001</NVE><NVE>AB0002</NVE>"
          "<DI><nDI>2412345678</nDI><dDI>2024-03-01</dDI><xLocDesemb>Santos</xLocDesemb>"
          "<UFDesemb>SP</UFDesemb><dDesemb>2024-03-05</dDesemb><tpViaTransp>1</tpViaTransp>"
          "<vAFRMM>150.00</vAFRMM><tpIntermedio>2</tpIntermedio><CPF>12345678909</CPF>"
          "<UFTerceiro>PR</UFTerceiro><cExportador>EXP-1</cExportador>"
          "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB-A</cFabricante>"
          "<vDescDI>5.00</vDescDI></adi>"
          "<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><cFabricante>FAB-B</cFabricante>"
          "<nDraw>20249999999</nDraw></adi></DI>"
          "<DI><nDI>2499999999</nDI><tpViaTransp>7</tpViaTransp>"
          "<adi><nAdicao>4</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB-C</cFabricante></adi></DI>"
          "<detExport><nDraw>20240000001</nDraw><exportInd><nRE>240000000001</nRE>"
          "<chNFe>35240112345678000199550010000000011000000015</chNFe><qExport>7.5</qExport>"
          "</exportInd></detExport>"
          "<detExport><nDraw>20240000002</nDraw></detExport>"
          "<rastro><nLote>R-01</nLote><qLote>3.5</qLote><dFab>2024-02-01</dFab><dVal>2025-02-01</dVal>"
          "<cAgreg>AGR1</cAgreg></rastro>"
          "<rastro><nLote>R-02</nLote><qLote>1</qLote><dFab>2024-02-02</dFab><dVal>2025-02-02</dVal></rastro>"));
  const TProd& p = Item(0).Prod;
  // A repeated plain tag, not a group: each NVE element becomes one entry whose single checked
  // field is also called NVE.
  ASSERT_EQ(p.NVE.Count(), 2);
  EXPECT_EQ(p.NVE[1].NVE, "AB0002");

  ASSERT_EQ(p.DI.Count(), 2);
  const TDICollectionItem& di = p.DI[0];
  EXPECT_EQ(di.nDi, "2412345678");
  EXPECT_EQ(di.dDi, EncodeDate(2024, 3, 1));
  EXPECT_EQ(di.dDesemb, EncodeDate(2024, 3, 5));
  EXPECT_EQ(di.tpViaTransp, TnfeTipoViaTransp::tvMaritima);
  EXPECT_EQ(di.vAFRMM, Currency::FromRaw(1500000));
  EXPECT_EQ(di.tpIntermedio, TnfeTipoIntermedio::tiContaOrdem);
  EXPECT_EQ(di.CNPJ, "12345678909");  // the CPF when there is no CNPJ
  EXPECT_EQ(di.UFTerceiro, "PR");
  // Only the adi groups inside this DI count. Searching the whole product would find three.
  ASSERT_EQ(di.adi.Count(), 2);
  EXPECT_EQ(di.adi[0].cFabricante, "FAB-A");
  EXPECT_EQ(di.adi[0].vDescDI, Currency::FromRaw(50000));
  // The tag is nSeqAdic and the member nSeqAdi. Both adi have nAdicao 1, so it is this number that
  // tells them apart.
  EXPECT_EQ(di.adi[1].nSeqAdi, 2);
  // nDraw is also a tag of detExport, with other values, so this one must come from within the
  // adi.
  EXPECT_EQ(di.adi[1].nDraw, "20249999999");
  EXPECT_EQ(p.DI[1].tpViaTransp, TnfeTipoViaTransp::tvRodoviaria);
  // A count of 1 shows that the second declaration starts with an empty collection and does not
  // continue the first one's.
  ASSERT_EQ(p.DI[1].adi.Count(), 1);
  EXPECT_EQ(p.DI[1].adi[0].nAdicao, 4);

  ASSERT_EQ(p.detExport.Count(), 2);
  EXPECT_EQ(p.detExport[0].nRE, "240000000001");
  EXPECT_EQ(p.detExport[0].chNFe, "35240112345678000199550010000000011000000015");
  // qExport is inside exportInd, one level below detExport; 7.5 is raw 75000.
  EXPECT_EQ(p.detExport[0].qExport, Currency::FromRaw(75000));
  EXPECT_EQ(p.detExport[1].nDraw, "20240000002");
  EXPECT_EQ(p.detExport[1].nRE, "");  // no exportInd: not the first export's
  EXPECT_EQ(p.detExport[1].qExport, Currency());

  ASSERT_EQ(p.rastro.Count(), 2);
  EXPECT_EQ(p.rastro[0].qLote, Currency::FromRaw(35000));
  EXPECT_EQ(p.rastro[0].dVal, EncodeDate(2025, 2, 1));
  EXPECT_EQ(p.rastro[0].cAgreg, "AGR1");
  // nLote, qLote, dFab and dVal are also tags of the med group, but here they must land in the
  // rastro entries, in document order.
  EXPECT_EQ(p.rastro[1].nLote, "R-02");
}

// Runs from one-digit to three-digit numbers, so the text of a short number is the beginning of
// longer ones: 1 also starts 10 and 100. Each item must still be matched by its full number.
TEST_F(LerItens, ManyItems) {
  std::string itens;
  // The number is repeated in nItem, cProd and xProd, so the content of any item shows which det
  // it was really read from. The line break before each det leaves text between the groups.
  for (int i = 1; i <= 990; ++i)
    itens += "\r\n  " + Det(std::to_string(i), "<cProd>" + std::to_string(i) + "</cProd><xProd>Peça " +
                                                   std::to_string(i) + "</xProd>");
  Ler(itens);
  ASSERT_EQ(NFe.Det.Count(), 990);
  EXPECT_EQ(Item(989).Prod.nItem, 990);
  EXPECT_EQ(Item(989).Prod.cProd, "990");
  // Position 499 is the item numbered 500. Checking one in the middle as well as the last catches
  // a shift that starts partway through.
  EXPECT_EQ(Item(499).Prod.xProd, "Peça 500");
}

}  // namespace
}  // namespace velmora
