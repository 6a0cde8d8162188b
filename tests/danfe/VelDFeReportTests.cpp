// Settings of the DANFE component: defaults, setter rules, the PDF folder and
// file name, and the formats of quantities and unit values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "danfe/VelNFeDANFEClass.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

TEST(DANFeSettings, NewComponentHasTheDocumentedDefaults) {
  TVelNFeDANFEClass d;
  EXPECT_EQ(d.NumCopias(), 1);
  EXPECT_EQ(d.PathPDF(), ApplicationPath() + "pdf/");
  EXPECT_EQ(d.NomeDocumento(), "");
  EXPECT_EQ(d.Sistema, "Velmora - velmora.com.br");
  EXPECT_EQ(d.MargemInferior, 8);
  EXPECT_EQ(d.MargemSuperior, 8);
  EXPECT_EQ(d.MargemEsquerda, 6);
  EXPECT_EQ(d.MargemDireita, 5.1);
  EXPECT_EQ(d.NovaEscala, 96);
  EXPECT_EQ(d.TipoDANFE(), TnfeTipoImpressao::tiRetrato);
  EXPECT_EQ(d.ExibeInforAdicProduto, TinfAdcProd::infDescricao);

  // Owned sub-objects, named and owned by the component.
  EXPECT_EQ(d.CasasDecimais.Name(), "CasasDecimais");
  EXPECT_EQ(d.CasasDecimais.Owner(), &d);
  EXPECT_EQ(d.CasasDecimais.qCom(), 2);
  EXPECT_EQ(d.CasasDecimais.vUnCom(), 2);
  EXPECT_EQ(d.CasasDecimais.MaskqCom, ",0.00");
  EXPECT_EQ(d.ExpandeLogoMarcaConfig.Name(), "ExpandeLogoMarcaConfig");
  EXPECT_EQ(d.ExpandeLogoMarcaConfig.Owner(), &d);
  EXPECT_TRUE(d.ExpandeLogoMarcaConfig.Esticar);
  EXPECT_FALSE(d.ExpandeLogoMarcaConfig.Dimensionar);

  // Detail sets, stored as bit sets with member n at bit n.
  EXPECT_EQ(d.DetVeiculos.Bits(), 26378u);
  EXPECT_EQ(d.DetMedicamentos.Bits(), 31u);
  EXPECT_EQ(d.DetArmamentos.Bits(), 15u);
  EXPECT_EQ(d.DetCombustiveis.Bits(), 255u);
  EXPECT_EQ(d.DetRastros.Bits(), 31u);
  EXPECT_EQ(d.TributosPercentual(), TnfePercentualTributos::ptValorProdutos);
  EXPECT_EQ(d.ExibeCampoDePagamento, TnfeInformacoesDePagamento::eipNunca);
}

TEST(DANFeSettings, NumCopiasIgnoresNegativeValues) {
  TVelNFeDANFEClass d;
  d.SetNumCopias(3);
  d.SetNumCopias(-1);
  EXPECT_EQ(d.NumCopias(), 3);
  d.SetNumCopias(0);
  EXPECT_EQ(d.NumCopias(), 0);
}

TEST(DANFeSettings, DecimalsAreClamped) {
  struct Caso {
    int escrito, qCom, vUnCom;
  };
  for (const Caso& c : std::vector<Caso>{
           {-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {4, 4, 4}, {7, 4, 7}, {9, 4, 9},
           {10, 4, 10}, {11, 4, 10}}) {
    TCasasDecimais casas(nullptr);
    casas.SetqCom(c.escrito);
    casas.SetvUnCom(c.escrito);
    EXPECT_EQ(casas.qCom(), c.qCom) << c.escrito;
    EXPECT_EQ(casas.vUnCom(), c.vUnCom) << c.escrito;
  }
}

TEST(DANFeSettings, TaxPercentagePairKeepsTheCustomValueOnlyForPersonalizado) {
  TVelNFeDANFEClass d;
  d.SetTributosPercentualPersonalizado(12.5);  // not ptPersonalizado yet
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);

  d.SetTributosPercentual(TnfePercentualTributos::ptPersonalizado);
  d.SetTributosPercentualPersonalizado(12.5);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 12.5);

  d.SetTributosPercentual(TnfePercentualTributos::ptValorNF);
  EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
}

// A sequence of writes to PathPDF ("P") and NomeDocumento ("N"), and what the
// two read afterwards. An empty expected folder means the default one.
TEST(DANFeSettings, PathPDFAndNomeDocumentoAreNormalised) {
  struct Escrita {
    char campo;
    std::string valor;
  };
  struct Caso {
    std::vector<Escrita> escritas;
    std::string pasta, nome;
  };
  const std::vector<Caso> casos = {
      {{}, "", ""},
      {{{'P', "  /tmp/saida  "}}, "/tmp/saida/", ""},
      {{{'P', "/tmp/saida/"}}, "/tmp/saida/", ""},
      // A full file path sets both the folder and the name.
      {{{'P', "/tmp/saida/nota 1.pdf"}}, "/tmp/saida/", "nota 1.pdf"},
      // A file name alone keeps the folder.
      {{{'P', "nota.pdf"}}, "", "nota.pdf"},
      // A dot in a folder name is not an extension.
      {{{'P', "/tmp/v1.2/"}}, "/tmp/v1.2/", ""},
      // Blank values store nothing.
      {{{'P', "/tmp/a"}, {'P', "   "}}, "/tmp/a/", ""},
      {{{'N', "danfe"}, {'N', ""}}, "", "danfe.pdf"},
      {{{'N', "  danfe  "}}, "", "danfe.pdf"},
      {{{'N', "danfe.PDF"}}, "", "danfe.PDF"},
      // A folder in the name moves to the PDF folder.
      {{{'N', "/tmp/x/danfe"}}, "/tmp/x/", "danfe.pdf"},
      {{{'N', "a.pdf"}, {'N', "/tmp/x/"}}, "/tmp/x/", "a.pdf"},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    TVelNFeDANFEClass d;
    for (const Escrita& e : casos[i].escritas) {
      if (e.campo == 'P') d.SetPathPDF(e.valor);
      else d.SetNomeDocumento(e.valor);
    }
    const std::string pasta =
        casos[i].pasta.empty() ? ApplicationPath() + "pdf/" : casos[i].pasta;
    EXPECT_EQ(d.PathPDF(), pasta) << "case " << i;
    EXPECT_EQ(d.NomeDocumento(), casos[i].nome) << "case " << i;
  }
}

class TDANFeComSeparador : public TVelNFeDANFEClass {
 public:
  std::string GetSeparadorPathPDF(const std::string& aInitialPath) const override {
    return aInitialPath + "12345678000195";
  }
};

TEST(DANFeSettings, PathPDFIsExtendedBySeparadorOnlyWhenAsked) {
  TDANFeComSeparador d;
  d.SetPathPDF("/tmp/saida");
  EXPECT_EQ(d.PathPDF(), "/tmp/saida/");
  d.UsaSeparadorPathPDF = true;
  EXPECT_EQ(d.PathPDF(), "/tmp/saida/12345678000195/");
}

TEST(DANFeSettings, QuantitiesAndUnitValuesFollowCasasDecimais) {
  struct Caso {
    TDetFormato formato;
    int casas;
    std::string mascara;
    double valor;
    std::string quantidade, valorUnitario;
  };
  using enum TDetFormato;
  const std::vector<Caso> casos = {
      {tdetInteger, 4, "", 1.5, "1,5000", "1,5000"},
      {tdetInteger, 4, "", 1234, "1.234,0000", "1.234,0000"},
      {tdetInteger, 2, "", 0.125, "0,13", "0,13"},
      // Unit values go up to ten decimals, quantities up to four.
      {tdetInteger, 10, "", 0.1234567891, "0,1235", "0,1234567891"},
      {tdetMascara, 0, "###,###,##0.000", 1234.5, "1.234,500", "1.234,500"},
  };
  for (const Caso& c : casos) {
    TVelNFeDANFEClass d;
    d.CasasDecimais.Formato = c.formato;
    d.CasasDecimais.SetqCom(c.casas);
    d.CasasDecimais.SetvUnCom(c.casas);
    d.CasasDecimais.MaskqCom = c.mascara;
    d.CasasDecimais.MaskvUnCom = c.mascara;
    EXPECT_EQ(d.FormatarQuantidade(c.valor), c.quantidade) << c.valor;
    EXPECT_EQ(d.FormatarValorUnitario(c.valor), c.valorUnitario) << c.valor;
  }
}

TEST(DANFeSettings, QuantityWithoutForcedDecimalsDropsThemForWholeNumbers) {
  TVelNFeDANFEClass d;
  d.CasasDecimais.SetqCom(3);
  EXPECT_EQ(d.FormatarQuantidade(2, false), "2");
  EXPECT_EQ(d.FormatarQuantidade(2.5, false), "2,500");
  EXPECT_EQ(d.FormatarQuantidade(2, true), "2,000");
}

}  // namespace
}  // namespace velmora
