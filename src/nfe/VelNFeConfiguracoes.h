// Settings of the NF-e component: five named groups of plain values.
//
// Only a few settings have an effect here: Arquivos.PathSalvar (the folder the
// file dialog opens in) and the values every new note is preset with
// (Geral.ModeloDF, Geral.VersaoDF, Geral.FormaEmissao, WebServices.Ambiente).
// The others belong to web services, signing and file saving, which this
// program does not do; they are kept so that the component accepts the same
// settings, and nothing reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/nfeConversao.h"
#include "document/nfeConversaoNFe.h"
#include "nfe/VelComponent.h"

namespace velmora {

enum class TSSLLib {
  libNone,
  libOpenSSL,
  libCapicom,
  libCapicomDelphiSoap,
  libWinCrypt,
  libCustom
};
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TnfeVersaoQrCode { veqr000, veqr100, veqr200 };

class TConfiguracoes;

// A settings group carries a fixed name ("GeralConf", "ArquivosConf", ...).
class TGrupoConf {
 public:
  const std::string& Name() const { return FName; }

 protected:
  explicit TGrupoConf(std::string_view AName) : FName(AName) {}

 private:
  std::string FName;
};

class TGeralConf : public TGrupoConf {
 public:
  TGeralConf() : TGrupoConf("GeralConf") {}

  TSSLLib SSLLib = TSSLLib::libNone;
  TSSLCryptLib SSLCryptLib = TSSLCryptLib::cryNone;
  TSSLHttpLib SSLHttpLib = TSSLHttpLib::httpNone;
  TSSLXmlSignLib SSLXmlSignLib = TSSLXmlSignLib::xsNone;
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
};

class TGeralConfNFe : public TGeralConf {
 public:
  // Model and version every new note is preset with (55 / 4.00 by default).
  TnfeModeloDF ModeloDF = TnfeModeloDF::moNFe;
  TnfeVersaoDF VersaoDF = TnfeVersaoDF::ve400;
  // Issue type every new note is preset with.
  TnfeTipoEmissao FormaEmissao = TnfeTipoEmissao::teNormal;
  bool AtualizarXMLCancelado = false;
  TnfeVersaoQrCode VersaoQRCode = TnfeVersaoQrCode::veqr200;
};

class TWebServicesConf : public TGrupoConf {
 public:
  TWebServicesConf() : TGrupoConf("WebServicesConf") {}

  // Environment every new note is preset with.
  TnfeTipoAmbiente Ambiente = TnfeTipoAmbiente::taHomologacao;
  std::string UF = "SP";
  std::uint32_t AguardarConsultaRet = 0;  // milliseconds
  bool AjustaAguardaConsultaRet = false;
  int TimeOut = 5000;  // milliseconds
  std::string QuebradeLinha = "|";
};

class TCertificadosConf : public TGrupoConf {
 public:
  TCertificadosConf() : TGrupoConf("CertificadosConf") {}
};

class TArquivosConf : public TGrupoConf {
 public:
  explicit TArquivosConf(const TConfiguracoes& AConfiguracoes)
      : TGrupoConf("ArquivosConf"), FConfiguracoes(AConfiguracoes) {}

  // The folder, normalised, and stored back normalised: a folder never set
  // (no characters at all) becomes the program's "Docs" folder (beside the
  // executable, or in the user's documents when the executable's folder is
  // not writable: PastasDoPrograma) when the settings have an owner; then
  // the value is trimmed and given a
  // trailing delimiter unless empty. So a folder of blanks only reads as ""
  // once, and as the default folder from then on. Nothing is created on disk.
  std::string PathSalvar();
  void SetPathSalvar(std::string_view AValue) { FPathSalvar = AValue; }

  // Folder criteria for saving files; kept, not used.
  std::vector<std::string> OrdenacaoPath;

 private:
  const TConfiguracoes& FConfiguracoes;
  std::string FPathSalvar;
};

class TArquivosConfNFe : public TArquivosConf {
 public:
  using TArquivosConf::TArquivosConf;
};

class TRespTecConf : public TGrupoConf {
 public:
  TRespTecConf() : TGrupoConf("RespTecConf") {}

  int IdCSRT = 0;
};

// The settings object of a fiscal-document component, named "Configuracoes".
// Its owner, when there is one, must be a TVelDFe.
class TConfiguracoes : public TVelComponent {
 public:
  // Raises EVelDFeException "Owner de TConfiguracoes deve ser do tipo TVelDFe"
  // for an owner of another kind.
  explicit TConfiguracoes(TVelComponent* AOwner);
};

// The settings of the NF-e component. The groups are members, built in the
// order Geral, WebServices, Certificados, Arquivos, RespTec.
class TConfiguracoesNFe : public TConfiguracoes {
 public:
  explicit TConfiguracoesNFe(TVelComponent* AOwner) : TConfiguracoes(AOwner) {}

  TGeralConfNFe Geral;
  TWebServicesConf WebServices;
  TCertificadosConf Certificados;
  TArquivosConfNFe Arquivos{*this};
  TRespTecConf RespTec;
};

}  // namespace velmora
