// The DANFE component's link with the NF-e component, its print operations
// before a report engine implements them, and the generic text functions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "danfe/VelNFeDANFEClass.h"
#include "document/nfeNFe.h"
#include "nfe/VelNFe.h"
#include "nfe/VelNFeException.h"

namespace velmora {
namespace {

// ---------------------------------------------------------------- link

TEST(DANFeLink, SettingEitherSideLinksBoth) {
  // Declared before the two DANFEs, so it is destroyed after them; the order matters little, since
  // either side clears the link when it goes.
  TVelNFe nfe;
  TVelNFeDANFEClass d1, d2;

  // One call must update both ends, so the getter of each component is checked after it.
  d1.SetVelNFe(&nfe);
  EXPECT_EQ(d1.VelNFe(), &nfe);
  EXPECT_EQ(nfe.GetDANFE(), &d1);

  // Relinking from the NF-e side makes the first DANFE forget it.
  nfe.SetDANFE(&d2);
  EXPECT_EQ(d1.VelNFe(), nullptr);
  EXPECT_EQ(d2.VelNFe(), &nfe);

  // Relinking from the DANFE side makes the first NF-e component forget it.
  TVelNFe outra;
  // d2 leaves nfe while nfe is still alive, so nfe must drop its pointer or it would go on
  // printing through a component that serves another one.
  d2.SetVelNFe(&outra);
  EXPECT_EQ(nfe.GetDANFE(), nullptr);
  EXPECT_EQ(outra.GetDANFE(), &d2);

  // Null is the way to unlink, and it must clear the far end as well as the near one.
  d2.SetVelNFe(nullptr);
  EXPECT_EQ(outra.GetDANFE(), nullptr);
  EXPECT_EQ(d2.VelNFe(), nullptr);
}

TEST(DANFeLink, OnlyAnNFeComponentIsAccepted) {
  TVelNFe nfe;
  TVelNFeDANFEClass d;
  d.SetVelNFe(&nfe);

  // The setter accepts this pointer at compile time, so the wrong type can be refused only at run
  // time.
  TVelComponent outro;
  try {
    d.SetVelNFe(&outro);
    // FAIL() leaves the test at once, so the link checks below run only after the expected
    // exception was caught.
    FAIL() << "no error";
  } catch (const EVelNFeException& e) {
    EXPECT_STREQ(e.what(), "VelDANFE.NFE deve ser do tipo TVelNFe");
  }
  // A refused component must leave the earlier link whole on both sides, so the type has to be
  // checked before anything is unlinked.
  EXPECT_EQ(d.VelNFe(), &nfe);
  EXPECT_EQ(nfe.GetDANFE(), &d);
}

TEST(DANFeLink, DestroyingEitherSideClearsTheOther) {
  // Lives outside the inner block, so it outlasts the NF-e component and would show a pointer left
  // dangling.
  TVelNFeDANFEClass d;
  {
    TVelNFe nfe;
    d.SetVelNFe(&nfe);
  }
  EXPECT_EQ(d.VelNFe(), nullptr);

  TVelNFe nfe;
  {
    // The same check the other way round, with the link made from the NF-e side and the DANFE
    // dying first.
    TVelNFeDANFEClass local;
    nfe.SetDANFE(&local);
  }
  EXPECT_EQ(nfe.GetDANFE(), nullptr);
  // The NF-e component can link again afterwards.
  nfe.SetDANFE(&d);
  EXPECT_EQ(d.VelNFe(), &nfe);
}

// ---------------------------------------------------------------- print operations

std::string MensagemDe(const std::function<void()>& AChamada) {
  // Turns a call into the text of its error, so that a whole list of operations can be compared as
  // strings. Another exception type passes through and fails the test.
  try {
    AChamada();
  } catch (const EVelNFeException& e) {
    return e.what();
  }
  // Matches none of the expected messages, so a call that wrongly succeeds shows up as a plain
  // difference.
  return "(no error)";
}

TEST(DANFePrint, UnimplementedOperationsNameThemselvesAndTheClass) {
  // The lambdas below hold this object by reference, so it has to outlive the list.
  TVelNFeDANFEClass d;
  using Op = std::function<void()>;
  // Each pair holds the name expected at the start of the message and the call that should raise
  // it. The calls pass no note, because the error must come before a note is needed.
  const std::vector<std::pair<std::string, Op>> casos = {
      {"ImprimirDANFE", [&] { d.ImprimirDANFE(); }},
      {"ImprimirDANFEResumido", [&] { d.ImprimirDANFEResumido(); }},
      {"ImprimirDANFEPDF", [&] { d.ImprimirDANFEPDF(); }},
      {"ImprimirDANFEResumidoPDF", [&] { d.ImprimirDANFEResumidoPDF(); }},
      {"ImprimirEVENTO", [&] { d.ImprimirEVENTO(); }},
      {"ImprimirEVENTOPDF", [&] { d.ImprimirEVENTOPDF(); }},
      {"ImprimirINUTILIZACAO", [&] { d.ImprimirINUTILIZACAO(); }},
      {"ImprimirINUTILIZACAOPDF", [&] { d.ImprimirINUTILIZACAOPDF(); }},
      // The cancelled print goes through ImprimirDANFE.
      {"ImprimirDANFE", [&] { d.ImprimirDANFECancelado(); }},
  };
  for (const auto& [operacao, chamada] : casos)
    EXPECT_EQ(MensagemDe(chamada), operacao + " não implementado em: TVelNFeDANFEClass");
  // The last case set the flag and then threw, so this also shows that the flag is restored when
  // the print fails.
  EXPECT_FALSE(d.Cancelada);
}

// A component further down the chain that implements ImprimirDANFE only.
class TDANFeImpressor : public TVelNFeDANFEClass {
 public:
  // Takes its copy of the flag during the print, because the caller has reset Cancelada by the
  // time the test can look. The copy and the note are stored before the throw, so they are
  // recorded for a failing print too.
  void ImprimirDANFE(const TNFe* ANFe = nullptr) override {
    CanceladaAoImprimir = Cancelada;
    Nota = ANFe;
    if (Falhar) throw EVelNFeException("falha");
  }
  // Value of Cancelada seen inside the last print.
  bool CanceladaAoImprimir = false;
  // Makes the next print throw, to exercise the error path of the caller.
  bool Falhar = false;
  const TNFe* Nota = nullptr;
};

TEST(DANFePrint, MessagesNameTheMostDerivedClass) {
  TDANFeImpressor d;
  // ImprimirDANFEPDF is inherited unchanged, yet the message carries the derived name, so the name
  // must come from the object's run-time type.
  EXPECT_EQ(MensagemDe([&] { d.ImprimirDANFEPDF(); }),
            "ImprimirDANFEPDF não implementado em: TDANFeImpressor");
}

TEST(DANFePrint, CancelledPrintSetsCanceladaOnlyAroundThePrint) {
  TDANFeImpressor d;
  TNFe nota;
  d.ImprimirDANFECancelado(&nota);
  EXPECT_TRUE(d.CanceladaAoImprimir);
  // The same address is expected, so the note is handed on and not copied.
  EXPECT_EQ(d.Nota, &nota);
  EXPECT_FALSE(d.Cancelada);

  // Second round with a failing print: the error must reach the caller unchanged, and the flag
  // must still come back to false.
  d.Falhar = true;
  EXPECT_EQ(MensagemDe([&] { d.ImprimirDANFECancelado(); }), "falha");
  EXPECT_FALSE(d.Cancelada);
}

TEST(DANFePrint, NoteCollectionPrintsThroughTheLinkedComponent) {
  TVelNFe nfe;
  TVelNFeDANFEClass d;
  d.SetVelNFe(&nfe);
  // The collection has no printing of its own here; the error text shows that the call travelled
  // over the link to d.
  EXPECT_EQ(MensagemDe([&] { nfe.NotasFiscais().Imprimir(); }),
            "ImprimirDANFE não implementado em: TVelNFeDANFEClass");
}

// ---------------------------------------------------------------- generic texts

TEST(DANFeTexts, ItemCodeNameAndUnits) {
  TVelNFeDANFEClass d;
  // By default the product code wins, trimmed, even when a barcode is given.
  EXPECT_EQ(d.ManterCodigo(" 7891234567895 ", " P-1 "), "P-1");
  d.ImprimeCodigoEan = true;
  EXPECT_EQ(d.ManterCodigo(" 7891234567895 ", " P-1 "), "7891234567895");
  // After trimming, SEM GTIN counts as having no barcode, so the product code is used; a blank
  // barcode is treated the same way.
  EXPECT_EQ(d.ManterCodigo(" SEM GTIN ", "P-1"), "P-1");
  EXPECT_EQ(d.ManterCodigo("   ", "P-1"), "P-1");

  EXPECT_EQ(d.ManterNomeImpresso("Razão Ltda", "Fantasia"), "Razão Ltda");
  d.ImprimeNomeFantasia = true;
  // The trade name comes back with its spaces, unlike the item code, which is trimmed.
  EXPECT_EQ(d.ManterNomeImpresso("Razão Ltda", " Fantasia "), " Fantasia ");
  EXPECT_EQ(d.ManterNomeImpresso("Razão Ltda", ""), "Razão Ltda");

  // Both units are trimmed and stacked on two lines. A blank second unit takes its line break away
  // with it.
  EXPECT_EQ(d.ManterUnidades(" UN ", " CX "), "UN\r\nCX");
  EXPECT_EQ(d.ManterUnidades(" UN ", "  "), "UN");
}

TEST(DANFeTexts, QuantitiesUnitValuesAndTotals) {
  TVelNFeDANFEClass d;
  // Different counts for the two settings, so that a mix-up between quantity and unit value would
  // show.
  d.CasasDecimais.SetqCom(4);
  d.CasasDecimais.SetvUnCom(3);
  // A second value of zero means there is no second line.
  EXPECT_EQ(d.ManterQuantidades(2, 0), "2,0000");
  EXPECT_EQ(d.ManterQuantidades(2, 3), "2,0000\r\n3,0000");
  EXPECT_EQ(d.ManterValoresUnitarios(1.5, 0), "1,500");
  EXPECT_EQ(d.ManterValoresUnitarios(1.5, 0.25), "1,500\r\n0,250");

  // The net total is the default: 1234.5 - 34.5 = 1200. With ImprimeTotalLiquido off, the discount
  // is ignored.
  EXPECT_EQ(d.ManterVprod(1234.5, 34.5), "1.200,00");
  d.ImprimeTotalLiquido = false;
  EXPECT_EQ(d.ManterVprod(1234.5, 34.5), "1.234,50");

  // While the item taxes are switched off the function gives a zero amount, not an empty text.
  EXPECT_EQ(d.ManterdvTotTrib(12.5), "0,00");
  d.ExibeTotalTributosItem = true;
  EXPECT_EQ(d.ManterdvTotTrib(12.5), "12,50");

  // Both codes are passed each time and the tax regime picks one: CSOSN for Simples Nacional, CST
  // for the normal regime.
  EXPECT_EQ(d.ManterCst(TnfeCRT::crtSimplesNacional, TnfeCSOSNIcms::csosn102, TnfeCSTIcms::cst00),
            "102");
  EXPECT_EQ(d.ManterCst(TnfeCRT::crtRegimeNormal, TnfeCSOSNIcms::csosn102, TnfeCSTIcms::cst00),
            "00");
}

TEST(DANFeTexts, TrataDocumento) {
  TVelNFeDANFEClass d;
  EXPECT_EQ(d.TrataDocumento(""), "");
  // The length picks label and mask: 11 digits make a CPF, 14 a CNPJ. The leading space belongs to
  // the text, and an empty document gives no label.
  EXPECT_EQ(d.TrataDocumento("12345678909"), " CPF: 123.456.789-09");
  EXPECT_EQ(d.TrataDocumento("12345678000195"), " CNPJ: 12.345.678/0001-95");
}

TEST(DANFeTexts, SeparatorFollowsQuebraLinha) {
  TVelNFeDANFEClass d;
  EXPECT_EQ(d.SeparadorDetalhamentos(), "\r\n");
  d.QuebraLinhaEmDetalhamentos = false;
  EXPECT_EQ(d.SeparadorDetalhamentos(), " - ");
}

TEST(DANFeTexts, FiscalInformationAndObservations) {
  TVelNFeDANFEClass d;
  TNFe nota;
  EXPECT_EQ(d.ManterInfAdFisco(nota), "");
  EXPECT_EQ(d.ManterInfContr(nota), "");
  EXPECT_EQ(d.ManterProcreferenciado(nota), "");

  nota.InfAdic.infAdFisco = "Fisco";
  EXPECT_EQ(d.ManterInfAdFisco(nota), "Fisco");  // nothing follows it
  nota.InfAdic.infCpl = "Compl";
  // The closing "; " appears only when complementary text follows, and it is not doubled when the
  // fiscal text already ends in a semicolon.
  EXPECT_EQ(d.ManterInfAdFisco(nota), "Fisco; ");
  nota.InfAdic.infAdFisco = "Fisco;";
  EXPECT_EQ(d.ManterInfAdFisco(nota), "Fisco;");
  EXPECT_EQ(d.ManterInfCompl(nota), "Compl");

  auto& a = nota.InfAdic.obsCont.New();
  a.xCampo = "A";
  a.xTexto = "x";
  auto& b = nota.InfAdic.obsCont.New();
  b.xCampo = "B";
  b.xTexto = "y";
  // Entries are joined by a bare semicolon, while the list as a whole closes with "; " to part it
  // from the next text.
  EXPECT_EQ(d.ManterInfContr(nota), "A: x;B: y; ");
  d.ImprimeInfContr = false;
  EXPECT_EQ(d.ManterInfContr(nota), "");

  auto& f = nota.InfAdic.obsFisco.New();
  f.xCampo = "F";
  f.xTexto = "z";
  EXPECT_EQ(d.ManterObsFisco(nota), "F: z; ");  // whatever ImprimeInfContr says

  auto& p1 = nota.InfAdic.procRef.New();
  p1.nProc = "123";
  p1.indProc = TnfeIndicadorProcesso::ipSEFAZ;
  auto& p2 = nota.InfAdic.procRef.New();
  p2.nProc = "456";
  p2.indProc = TnfeIndicadorProcesso::ipJusticaFederal;
  // Same joining as the observations: a bare semicolon between entries, "; " at the end.
  EXPECT_EQ(d.ManterProcreferenciado(nota),
            "PROCESSO OU ATO CONCESSÓRIO Nº: 123 - ORIGEM: SEFAZ;"
            "PROCESSO OU ATO CONCESSÓRIO Nº: 456 - ORIGEM: JUSTIÇA FEDERAL; ");
}

TEST(DANFeTexts, DescriptionCarriesTheItemsAdditionalInformation) {
  TVelNFeDANFEClass d;
  TNFe nota;
  auto& item = nota.Det.New();
  item.Prod.xProd = "PARAFUSO";
  item.infAdProd = "  lote 7;cor azul  ";

  // The outer spaces are trimmed and the inner semicolon becomes the separator in use, the same
  // one that parts the name from the information.
  EXPECT_EQ(d.ManterXProd(nota, 0), "PARAFUSO\r\nlote 7\r\ncor azul");
  d.QuebraLinhaEmDetalhamentos = false;
  EXPECT_EQ(d.ManterXProd(nota, 0), "PARAFUSO - lote 7 - cor azul");
  d.ExibeInforAdicProduto = TinfAdcProd::infSeparadamente;
  EXPECT_EQ(d.ManterXProd(nota, 0), "PARAFUSO");

  // The note has one item, so 1 is just past the end. Bad indexes give an empty text, not an
  // error.
  EXPECT_EQ(d.ManterXProd(nota, 1), "");
  EXPECT_EQ(d.ManterXProd(nota, -1), "");
  EXPECT_EQ(d.ManterinfAdProd(nota, 5), "");
}

}  // namespace
}  // namespace velmora
