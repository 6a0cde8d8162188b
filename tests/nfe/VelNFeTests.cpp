// The NF-e component: settings, the link to the DANFE component and the
// contingency key.
#include <gtest/gtest.h>

#include <memory>

#include "FakeDANFE.h"
#include "document/nfeNFe.h"
#include "nfe/VelNFe.h"
#include "nfe/VelNFeException.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

using test::FakeDANFE;

TEST(TVelNFe, SettingsGroupsAndDefaults) {
  TVelNFe nfe;
  TConfiguracoesNFe& c = nfe.Configuracoes();
  EXPECT_EQ(c.Name(), "Configuracoes");
  EXPECT_EQ(c.Owner(), &nfe);
  EXPECT_EQ(c.Geral.Name(), "GeralConf");
  EXPECT_EQ(c.WebServices.Name(), "WebServicesConf");
  EXPECT_EQ(c.Certificados.Name(), "CertificadosConf");
  EXPECT_EQ(c.Arquivos.Name(), "ArquivosConf");
  EXPECT_EQ(c.RespTec.Name(), "RespTecConf");

  // The settings with an effect.
  EXPECT_EQ(c.Geral.ModeloDF, TnfeModeloDF::moNFe);
  EXPECT_EQ(c.Geral.VersaoDF, TnfeVersaoDF::ve400);
  EXPECT_EQ(c.Geral.FormaEmissao, TnfeTipoEmissao::teNormal);
  EXPECT_EQ(c.WebServices.Ambiente, TnfeTipoAmbiente::taHomologacao);
  // The inert ones.
  EXPECT_EQ(c.Geral.SSLLib, TSSLLib::libNone);
  EXPECT_EQ(c.Geral.SSLCryptLib, TSSLCryptLib::cryNone);
  EXPECT_EQ(c.Geral.SSLHttpLib, TSSLHttpLib::httpNone);
  EXPECT_EQ(c.Geral.SSLXmlSignLib, TSSLXmlSignLib::xsNone);
  EXPECT_EQ(c.Geral.FormatoAlerta, "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  EXPECT_FALSE(c.Geral.AtualizarXMLCancelado);
  EXPECT_EQ(c.Geral.VersaoQRCode, TnfeVersaoQrCode::veqr200);
  EXPECT_TRUE(c.Arquivos.OrdenacaoPath.empty());
  EXPECT_EQ(c.WebServices.UF, "SP");
  EXPECT_EQ(c.WebServices.AguardarConsultaRet, 0u);
  EXPECT_FALSE(c.WebServices.AjustaAguardaConsultaRet);
  EXPECT_EQ(c.WebServices.TimeOut, 5000);
  EXPECT_EQ(c.WebServices.QuebradeLinha, "|");
  EXPECT_EQ(c.RespTec.IdCSRT, 0);

  EXPECT_EQ(nfe.NotasFiscais().Count(), 0);
  EXPECT_EQ(&nfe.NotasFiscais().VelNFe(), &nfe);
  EXPECT_EQ(nfe.GetDANFE(), nullptr);
}

TEST(TVelNFe, PathSalvarIsNormalisedWhenRead) {
  const std::string padrao = ApplicationPath() + "Docs/";
  {
    TVelNFe nfe;
    auto& arq = nfe.Configuracoes().Arquivos;
    EXPECT_EQ(arq.PathSalvar(), padrao);
    EXPECT_EQ(arq.PathSalvar(), padrao);
  }
  {
    TVelNFe nfe;
    auto& arq = nfe.Configuracoes().Arquivos;
    arq.SetPathSalvar("  /srv/notas  ");
    EXPECT_EQ(arq.PathSalvar(), "/srv/notas/");
    arq.SetPathSalvar("/srv/notas/");
    EXPECT_EQ(arq.PathSalvar(), "/srv/notas/");
  }
  {
    // Blanks are not "never set": the first read trims them away, and only
    // then is the value empty enough for the default.
    TVelNFe nfe;
    auto& arq = nfe.Configuracoes().Arquivos;
    arq.SetPathSalvar("   ");
    EXPECT_EQ(arq.PathSalvar(), "");
    EXPECT_EQ(arq.PathSalvar(), padrao);
  }
  {
    // Settings without an owner get no default folder.
    TConfiguracoesNFe solto(nullptr);
    EXPECT_EQ(solto.Arquivos.PathSalvar(), "");
  }
}

TEST(TVelNFe, OwnersOfTheWrongKindAreRefused) {
  TVelComponent outro;
  try {
    TConfiguracoesNFe c(&outro);
    FAIL() << "no exception";
  } catch (const EVelDFeException& e) {
    EXPECT_STREQ(e.what(), "Owner de TConfiguracoes deve ser do tipo TVelDFe");
  }
  try {
    TNotasFiscais n(&outro);
    FAIL() << "no exception";
  } catch (const EVelNFeException& e) {
    EXPECT_STREQ(e.what(), "AOwner deve ser do tipo TVelNFe");
  }
  EXPECT_THROW(TNotasFiscais(nullptr), EVelNFeException);
}

TEST(TVelNFe, NomeModeloDFe) {
  TVelNFe nfe;
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFe");
  nfe.Configuracoes().Geral.ModeloDF = TnfeModeloDF::moNFCe;
  EXPECT_EQ(nfe.GetNomeModeloDFe(), "NFCe");
}

// Both sides of the link must always agree.
void ExpectLinked(const TVelNFe& nfe, const FakeDANFE& danfe) {
  EXPECT_EQ(nfe.GetDANFE(), &danfe);
  EXPECT_EQ(danfe.GetVelNFe(), &nfe);
}

TEST(TVelNFeLink, EitherSideMakesAndBreaksTheLink) {
  TVelNFe nfe;
  FakeDANFE danfe;

  nfe.SetDANFE(&danfe);
  ExpectLinked(nfe, danfe);
  nfe.SetDANFE(nullptr);
  EXPECT_EQ(nfe.GetDANFE(), nullptr);
  EXPECT_EQ(danfe.GetVelNFe(), nullptr);

  danfe.SetVelNFe(&nfe);
  ExpectLinked(nfe, danfe);
  danfe.SetVelNFe(&nfe);  // unchanged value: nothing happens
  ExpectLinked(nfe, danfe);
  danfe.SetVelNFe(nullptr);
  EXPECT_EQ(nfe.GetDANFE(), nullptr);
  EXPECT_EQ(danfe.GetVelNFe(), nullptr);
}

TEST(TVelNFeLink, RelinkingMakesTheOldPartnerForget) {
  TVelNFe nfe1, nfe2;
  FakeDANFE danfe1, danfe2;

  // DANFE side moves to a second NF-e component.
  nfe1.SetDANFE(&danfe1);
  danfe1.SetVelNFe(&nfe2);
  ExpectLinked(nfe2, danfe1);
  EXPECT_EQ(nfe1.GetDANFE(), nullptr);

  // NF-e side moves to a second DANFE component.
  nfe2.SetDANFE(&danfe2);
  ExpectLinked(nfe2, danfe2);
  EXPECT_EQ(danfe1.GetVelNFe(), nullptr);

  // A DANFE component already linked elsewhere is taken over.
  nfe1.SetDANFE(&danfe2);
  ExpectLinked(nfe1, danfe2);
  EXPECT_EQ(nfe2.GetDANFE(), nullptr);
}

TEST(TVelNFeLink, DestroyedComponentUnlinksItself) {
  TVelNFe nfe;
  {
    FakeDANFE danfe;
    nfe.SetDANFE(&danfe);
  }
  EXPECT_EQ(nfe.GetDANFE(), nullptr);
  nfe.NotasFiscais().Add();  // presets read the link: it must not dangle

  FakeDANFE danfe;
  {
    TVelNFe outro;
    danfe.SetVelNFe(&outro);
  }
  EXPECT_EQ(danfe.GetVelNFe(), nullptr);
  danfe.SetVelNFe(&nfe);  // the old partner is gone: must not be touched
  ExpectLinked(nfe, danfe);
}

// A note with the fields of the contingency key filled in.
struct DadosChave {
  std::string UF = "SP";
  int cMunDest = 3550308;
  int cMunEmit = 4106902;
  TnfeTipoNFe tpNF = TnfeTipoNFe::tnSaida;
  TnfeTipoEmissao tpEmis = TnfeTipoEmissao::teFSDA;
  std::string CNPJCPF = "12345678000195";
  Currency vNF = Currency::FromRaw(12345600);  // 1234.56
  Currency vICMS = Currency::FromRaw(10000);
  Currency vST;
  TDateTime dEmi = EncodeDate(2024, 3, 5);
};

std::string Chave(const DadosChave& d) {
  TNFe n;
  n.Dest.EnderDest.UF = d.UF;
  n.Dest.EnderDest.cMun = d.cMunDest;
  n.Emit.EnderEmit.cMun = d.cMunEmit;
  n.Ide.tpNF = d.tpNF;
  n.Ide.tpEmis = d.tpEmis;
  n.Dest.CNPJCPF = d.CNPJCPF;
  n.Total.ICMSTot.vNF = d.vNF;
  n.Total.ICMSTot.vICMS = d.vICMS;
  n.Total.ICMSTot.vST = d.vST;
  n.Ide.dEmi = d.dEmi;
  return TVelNFe().GerarChaveContingencia(n);
}

TEST(GerarChaveContingencia, WorkedExample) {
  EXPECT_EQ(Chave({}), "355123456780001950000000012345612055");
}

TEST(GerarChaveContingencia, FieldRules) {
  using enum TnfeTipoEmissao;
  struct Caso {
    const char* nome;
    DadosChave dados;
    std::string esperado;  // the first 35 digits (the check digit is checked apart)
  };
  auto com = [](auto mudar) {
    DadosChave d;
    mudar(d);
    return d;
  };
  const Caso casos[] = {
      {"recipient abroad", com([](DadosChave& d) { d.UF = "EX"; }),
       "99500000000000000000000001234561205"},
      {"entry note takes the issuer's city",
       com([](DadosChave& d) { d.tpNF = TnfeTipoNFe::tnEntrada; }),
       "41512345678000195000000001234561205"},
      {"normal issue", com([](DadosChave& d) { d.tpEmis = teNormal; }),
       "35012345678000195000000001234561205"},
      {"EPEC is no paper contingency", com([](DadosChave& d) { d.tpEmis = teDPEC; }),
       "35012345678000195000000001234561205"},
      {"FS", com([](DadosChave& d) { d.tpEmis = teContingencia; }),
       "35212345678000195000000001234561205"},
      {"SVC-AN", com([](DadosChave& d) { d.tpEmis = teSVCAN; }),
       "35612345678000195000000001234561205"},
      {"SVC-RS", com([](DadosChave& d) { d.tpEmis = teSVCRS; }),
       "35712345678000195000000001234561205"},
      {"CPF padded", com([](DadosChave& d) { d.CNPJCPF = " 12345678909 "; }),
       "35500012345678909000000001234561205"},
      // No official rule yet: the letters stay and count by their code
      // minus 48 in the check digit, as in the access key.
      {"alphanumeric CNPJ", com([](DadosChave& d) { d.CNPJCPF = "12ABC34501DE35"; }),
       "35512ABC34501DE35000000001234561205"},
      {"ICMS zero, ST set", com([](DadosChave& d) {
         d.vICMS = Currency();
         d.vST = Currency::FromRaw(1);
       }),
       "35512345678000195000000001234562105"},
      {"half a cent rounds to even (down)",
       com([](DadosChave& d) { d.vNF = Currency::FromRaw(50); }),
       "35512345678000195000000000000001205"},
      {"half a cent rounds to even (up)",
       com([](DadosChave& d) { d.vNF = Currency::FromRaw(150); }),
       "35512345678000195000000000000021205"},
      {"more than half a cent rounds up",
       com([](DadosChave& d) { d.vNF = Currency::FromRaw(151); }),
       "35512345678000195000000000000021205"},
      // Amounts beyond a 32-bit count of cents keep every digit.
      {"R$ 21,474,836.48", com([](DadosChave& d) { d.vNF = Currency::FromRaw(214748364800); }),
       "35512345678000195000021474836481205"},
      {"R$ 987,654,321,098.76",
       com([](DadosChave& d) { d.vNF = Currency::FromRaw(9876543210987600); }),
       "35512345678000195987654321098761205"},
      {"day of month",
       com([](DadosChave& d) { d.dEmi = EncodeDateTime(2024, 12, 31, 23, 59, 0, 0); }),
       "35512345678000195000000001234561231"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string chave = Chave(c.dados);
    ASSERT_EQ(chave.size(), 36u) << chave;
    EXPECT_EQ(chave.substr(0, 35), c.esperado);
    // Check digit: modulo 11 with weights 2..9 from the right (a letter
    // is worth its code minus 48).
    int soma = 0, peso = 2;
    for (int i = 34; i >= 0; --i) {
      soma += (c.esperado[static_cast<std::size_t>(i)] - '0') * peso;
      peso = peso == 9 ? 2 : peso + 1;
    }
    const int dv = soma % 11 <= 1 ? 0 : 11 - soma % 11;
    EXPECT_EQ(chave[35], static_cast<char>('0' + dv)) << chave;
  }
}

TEST(GerarChaveContingencia, TooFewDigitsGiveCheckDigitZero) {
  // A city code of 0 gives one digit instead of two: 34 digits in all.
  DadosChave d;
  d.cMunDest = 0;
  EXPECT_EQ(Chave(d),
            "0512345678000195000000001234561205"
            "0");
}

}  // namespace
}  // namespace velmora
