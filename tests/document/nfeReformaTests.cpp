// Notes under the 2026 rules: the IBS, CBS and IS groups of items and
// totals, the single-phase groups, and the registered events of a text.
#include <gtest/gtest.h>

#include <string>

#include "document/nfeEventoR.h"
#include "document/nfeNFeR.h"

namespace velmora {
namespace {

Currency Moeda(double valor) { return Currency::FromDouble(valor); }

TEST(TNFeRReforma, ReadsIbsCbsAndIsOfItemsAndTotals) {
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.CarregarArquivo(std::string(VELMORA_FIXTURES_DIR) + "/nfeproc-reforma.xml");
  ASSERT_TRUE(leitor.LerXml());
  ASSERT_EQ(nfe.Det.Count(), 2);
  EXPECT_EQ(nfe.Ide.cMunFGIBS, 4106903);
  EXPECT_EQ(nfe.Ide.cMunFG, 4106902);

  // Item 1: regular IBS/CBS with a rate reduction per sphere, and IS. The
  // state's and the municipality's gRed use the same tags and stay apart;
  // the deferral's pDif is not taken for a rate.
  const TDetCollectionItem& regular = nfe.Det[0];
  const TIBSCBS& ibscbs = regular.Imposto.IBSCBS;
  EXPECT_EQ(ibscbs.CST, "000");
  EXPECT_EQ(ibscbs.cClassTrib, "000001");
  const TgIBSCBS& g = ibscbs.gIBSCBS;
  EXPECT_EQ(g.vBC, Moeda(500));
  EXPECT_EQ(g.gIBSUF.pIBSUF, Moeda(0.1));
  EXPECT_EQ(g.gIBSUF.gRed.pRedAliq, Moeda(10));
  EXPECT_EQ(g.gIBSUF.gRed.pAliqEfet, Moeda(0.09));
  EXPECT_EQ(g.gIBSUF.vIBSUF, Moeda(0.5));
  EXPECT_EQ(g.gIBSMun.gRed.pRedAliq, Moeda(20));
  EXPECT_EQ(g.vIBS, Moeda(0.5));
  EXPECT_EQ(g.gCBS.pCBS, Moeda(0.9));
  EXPECT_EQ(g.gCBS.vCBS, Moeda(4.5));
  EXPECT_EQ(g.gCBS.gRed.pRedAliq, Currency());  // no gRed in gCBS
  EXPECT_EQ(ibscbs.gIBSCBSMono.vTotIBSMonoItem, Currency());
  const TIS& is = regular.Imposto.IS;
  EXPECT_EQ(is.CSTIS, "000");
  EXPECT_EQ(is.cClassTribIS, "000001");
  EXPECT_EQ(is.vBCIS, Moeda(500));
  EXPECT_EQ(is.pIS, Moeda(0.25));
  EXPECT_EQ(is.vIS, Moeda(1.25));
  EXPECT_EQ(regular.Imposto.PIS.pPIS, Moeda(1.65));  // the PIS group is not the IS group
  EXPECT_EQ(regular.vItem, Moeda(506.25));

  // Item 2: single phase, no IS.
  const TDetCollectionItem& mono = nfe.Det[1];
  EXPECT_EQ(mono.Imposto.IBSCBS.CST, "620");
  EXPECT_EQ(mono.Imposto.IBSCBS.gIBSCBSMono.vTotIBSMonoItem, Moeda(1.2));
  EXPECT_EQ(mono.Imposto.IBSCBS.gIBSCBSMono.vTotCBSMonoItem, Moeda(2.4));
  EXPECT_EQ(mono.Imposto.IBSCBS.gIBSCBS.vBC, Currency());
  EXPECT_EQ(mono.Imposto.IS.CSTIS, "");
  EXPECT_EQ(mono.vItem, Moeda(103.6));

  const TTotal& t = nfe.Total;
  EXPECT_TRUE(t.ISTot.Informado);
  EXPECT_EQ(t.ISTot.vIS, Moeda(1.25));
  EXPECT_TRUE(t.IBSCBSTot.Informado);
  EXPECT_EQ(t.IBSCBSTot.vBCIBSCBS, Moeda(500));
  EXPECT_EQ(t.IBSCBSTot.gIBS.vIBSUF, Moeda(0.5));
  EXPECT_EQ(t.IBSCBSTot.gIBS.vIBSMun, Currency());
  EXPECT_EQ(t.IBSCBSTot.gIBS.vIBS, Moeda(0.5));
  EXPECT_EQ(t.IBSCBSTot.gCBS.vCBS, Moeda(4.5));
  EXPECT_EQ(t.IBSCBSTot.gMono.vIBSMono, Moeda(1.2));
  EXPECT_EQ(t.IBSCBSTot.gMono.vCBSMono, Moeda(2.4));
  EXPECT_EQ(t.vNFTot, Moeda(609.85));
  EXPECT_EQ(t.ICMSTot.vNF, Moeda(600));  // ICMSTot is read as before
}

TEST(TNFeRReforma, NoteWithoutTheGroupsLeavesThemAbsent) {
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.Arquivo =
      "<NFe><infNFe versao=\"4.00\" Id=\"NFe41260761234567000117550010000003211876543210\">"
      "<det nItem=\"1\"><prod><xProd>Pao</xProd></prod><imposto><ICMS><ICMS00><CST>00</CST>"
      "</ICMS00></ICMS><ISSQN><vBC>1.00</vBC></ISSQN></imposto></det>"
      "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe></NFe>";
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_FALSE(nfe.Total.ISTot.Informado);
  EXPECT_FALSE(nfe.Total.IBSCBSTot.Informado);
  EXPECT_EQ(nfe.Total.vNFTot, Currency());
  EXPECT_EQ(nfe.Det[0].Imposto.IBSCBS.CST, "");
  EXPECT_EQ(nfe.Det[0].Imposto.IS.CSTIS, "");  // ISSQN is not IS
}

// An individual micro-entrepreneur (CRT 4) is its own regime, with the
// Simples Nacional ICMS codes.
TEST(TNFeRReforma, MeiIsItsOwnRegime) {
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.CarregarArquivo(std::string(VELMORA_FIXTURES_DIR) + "/nfe-mei.xml");
  ASSERT_TRUE(leitor.LerXml());
  EXPECT_EQ(nfe.Emit.CRT, TnfeCRT::crtMEI);
  EXPECT_TRUE(CRTUsaCSOSN(nfe.Emit.CRT));
  ASSERT_EQ(nfe.Det.Count(), 1);
  EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CSOSN, TnfeCSOSNIcms::csosn102);
  for (TnfeCRT crt : {TnfeCRT::crtSimplesExcessoReceita, TnfeCRT::crtRegimeNormal})
    EXPECT_FALSE(CRTUsaCSOSN(crt));
}

// An event file and an nfeProc carrying an event: every retEvento, with the
// fields of its infEvento (not those of the request's evento).
TEST(LerRetEventos, ReadsEveryRegisteredEvent) {
  const std::string chave = "35261012ABC34501DE35550010000001231123456784";
  const std::string arquivo =
      "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + chave +
      "01\"><chNFe>" + chave + "</chNFe><tpEvento>110111</tpEvento><nProt>000</nProt></infEvento>"
      "</evento><retEvento versao=\"1.00\"><infEvento><cStat>135</cStat>"
      "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + chave +
      "</chNFe><tpEvento>110111</tpEvento><nProt>135260000000777</nProt></infEvento></retEvento>"
      "</procEventoNFe>"
      "<retEnvEvento><retEvento><infEvento><cStat>135</cStat><chNFe>" + chave +
      "</chNFe><tpEvento>110110</tpEvento></infEvento></retEvento></retEnvEvento>";
  const std::vector<TRetEvento> eventos = LerRetEventos(arquivo);
  ASSERT_EQ(eventos.size(), 2u);
  EXPECT_EQ(eventos[0].chNFe, chave);
  EXPECT_EQ(eventos[0].cStat, 135);
  EXPECT_EQ(eventos[0].nProt, "135260000000777");
  EXPECT_TRUE(EventoCancelaNFe(eventos[0]));
  EXPECT_FALSE(EventoCancelaNFe(eventos[1]));  // a correction letter (110110)

  EXPECT_TRUE(LerRetEventos("<NFe><infNFe/></NFe>").empty());

  // Only a cancellation registered with 135 or 155 cancels.
  struct Caso { const char* tpEvento; int cStat; bool cancela; };
  for (const Caso& c : {Caso{"110111", 135, true}, Caso{"110111", 155, true},
                        Caso{"110111", 573, false}, Caso{"110112", 135, false}}) {
    TRetEvento e;
    e.tpEvento = c.tpEvento;
    e.cStat = c.cStat;
    EXPECT_EQ(EventoCancelaNFe(e), c.cancela) << c.tpEvento << " " << c.cStat;
  }
}

}  // namespace
}  // namespace velmora
