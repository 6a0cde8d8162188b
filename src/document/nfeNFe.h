// The NF-e document model: one class per group of the NF-e XML layout
// (versions 2.00, 3.10 and 4.00). Member names are the layout's tag names.
//
// Every child object is a plain member and every collection owns its items,
// so a group missing from the XML leaves its object in place with the
// initial values below. Fields start at zero, empty text, the first value of
// their enumeration and absent (0) date-times unless a comment says otherwise.
// Only the XML reader writes the model; the DANFE reads it.
#pragma once

#include <string>

#include "document/VelObjectList.h"
#include "document/nfeConversao.h"
#include "document/nfeConversaoNFe.h"
#include "util/VelTypes.h"

namespace velmora {

// ---------------------------------------------------------------------------
// Identification: infNFe attributes and ide
// ---------------------------------------------------------------------------

class TInfNFe {
 public:
  std::string ID;  // "NFe" followed by the 44-digit access key

  // Layout version (2.00, 3.10, 4.00). Reads 2.0 while the stored value is 0
  // or below (a document whose version was never set is taken as 2.00).
  double Versao() const { return FVersao <= 0 ? 2.0 : FVersao; }
  void SetVersao(double value) { FVersao = value; }

 private:
  double FVersao = 0;
};

class TRefNF {
 public:
  int cUF = 0;
  std::string AAMM;  // YYMM
  std::string CNPJ;
  int modelo = 0;  // tag mod
  int serie = 0;
  int nNF = 0;
};

class TRefNFP {
 public:
  int cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  std::string modelo;  // tag mod, as the decimal text of its integer value ("04" -> "4")
  int serie = 0;
  int nNF = 0;
};

class TRefECF {
 public:
  TnfeECFModRef modelo = TnfeECFModRef::ECFModRefVazio;  // tag mod
  std::string nECF;
  std::string nCOO;
};

class TNFrefCollectionItem {
 public:
  std::string refNFe;
  std::string refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
};

class TNFrefCollection : public TVelObjectList<TNFrefCollectionItem> {};

class TIde {
 public:
  int cUF = 0;
  int cNF = 0;
  std::string natOp;
  TnfeIndicadorPagamento indPag = TnfeIndicadorPagamento::ipVista;
  int modelo = 0;  // tag mod: 55 or 65
  int serie = 0;
  int nNF = 0;
  TDateTime dEmi = 0;     // dEmi (before 3.00) or dhEmi
  TDateTime dSaiEnt = 0;  // dSaiEnt (before 3.00) or dhSaiEnt
  TDateTime hSaiEnt = 0;  // time of day only, before 3.00
  TnfeTipoNFe tpNF = TnfeTipoNFe::tnEntrada;
  TnfeDestinoOperacao idDest = TnfeDestinoOperacao::doInterna;
  int cMunFG = 0;
  int cMunFGIBS = 0;  // municipality of the IBS/CBS taxable event
  TNFrefCollection NFref;
  TnfeTipoImpressao tpImp = TnfeTipoImpressao::tiSemGeracao;
  TnfeTipoEmissao tpEmis = TnfeTipoEmissao::teNormal;
  int cDV = 0;
  TnfeTipoAmbiente tpAmb = TnfeTipoAmbiente::taProducao;
  TnfeFinalidadeNFe finNFe = TnfeFinalidadeNFe::fnNormal;
  TnfeConsumidorFinal indFinal = TnfeConsumidorFinal::cfNao;
  TnfePresencaComprador indPres = TnfePresencaComprador::pcNao;
  TnfeProcessoEmissao procEmi = TnfeProcessoEmissao::peAplicativoContribuinte;
  std::string verProc;
  TDateTime dhCont = 0;
  std::string xJust;
};

// ---------------------------------------------------------------------------
// Parties
// ---------------------------------------------------------------------------

// Fields shared by the issuer's and the recipient's address.
class TEndereco {
 public:
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;  // eight digits as a number: leading zeros are not kept
  int cPais = 0;
  std::string xPais;
  std::string fone;
};

class TenderEmit : public TEndereco {};
class TenderDest : public TEndereco {};

class TEmit {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TnfeCRT CRT = TnfeCRT::crtRegimeNormal;
};

class TAvulsa {
 public:
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  TDateTime dEmi = 0;
  Currency vDAR;
  std::string repEmi;
  TDateTime dPag = 0;
};

class TDest {
 public:
  std::string CNPJCPF;
  std::string idEstrangeiro;
  std::string xNome;
  TenderDest EnderDest;
  TnfeindIEDest indIEDest = TnfeindIEDest::inContribuinte;
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;  // tag email
};

// Fields shared by the pick-up and the delivery place. Unlike the addresses
// of emit and dest, no country is preset: cPais stays 0 and xPais empty.
class TLocal {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
  int CEP = 0;
  int cPais = 0;
  std::string xPais;
  std::string fone;
  std::string Email;  // tag email
  std::string IE;
};

class TRetirada : public TLocal {};
class TEntrega : public TLocal {};

class TautXMLCollectionItem {
 public:
  std::string CNPJCPF;
};

class TautXMLCollection : public TVelObjectList<TautXMLCollectionItem> {};

// ---------------------------------------------------------------------------
// Items: product data
// ---------------------------------------------------------------------------

class TNVECollectionItem {
 public:
  std::string NVE;
};
class TNVECollection : public TVelObjectList<TNVECollectionItem> {};

class TAdiCollectionItem {
 public:
  int nAdicao = 0;
  int nSeqAdi = 0;  // tag nSeqAdic
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
};
class TAdiCollection : public TVelObjectList<TAdiCollectionItem> {};

class TDICollectionItem {
 public:
  std::string nDi;     // tag nDI
  TDateTime dDi = 0;   // tag dDI
  std::string xLocDesemb;
  std::string UFDesemb;
  TDateTime dDesemb = 0;
  TnfeTipoViaTransp tpViaTransp = TnfeTipoViaTransp::tvMaritima;
  Currency vAFRMM;
  TnfeTipoIntermedio tpIntermedio = TnfeTipoIntermedio::tiContaPropria;
  std::string CNPJ;  // CNPJ, or CPF when there is no CNPJ
  std::string UFTerceiro;
  std::string cExportador;
  TAdiCollection adi;
};
class TDICollection : public TVelObjectList<TDICollectionItem> {};

class TdetExportCollectionItem {
 public:
  std::string nDraw;
  std::string nRE;    // inside exportInd
  std::string chNFe;  // inside exportInd
  Currency qExport;   // inside exportInd
};
class TdetExportCollection : public TVelObjectList<TdetExportCollectionItem> {};

class TRastroCollectionItem {
 public:
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  std::string cAgreg;
};
class TRastroCollection : public TVelObjectList<TRastroCollectionItem> {};

class TveicProd {
 public:
  TnfeTipoOperacao tpOP = TnfeTipoOperacao::toVendaConcessionaria;  // tag tpOp
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;  // tag cilin
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  std::string tpComb;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int anoMod = 0;
  int anoFab = 0;
  std::string tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  std::string VIN;  // "R" or "N"
  TnfeCondicaoVeiculo condVeic = TnfeCondicaoVeiculo::cvAcabado;
  std::string cMod;
  std::string cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;
};

class TmedCollectionItem {
 public:
  std::string cProdANVISA;
  std::string xMotivoIsencao;
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  Currency vPMC;
};
class TmedCollection : public TVelObjectList<TmedCollectionItem> {};

class TarmaCollectionItem {
 public:
  TnfeTipoArma tpArma = TnfeTipoArma::taUsoPermitido;
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
class TarmaCollection : public TVelObjectList<TarmaCollectionItem> {};

class TCIDE {
 public:
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
};

class TICMSComb {
 public:
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
};

class TICMSInter {
 public:
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
};

class TICMSCons {
 public:
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  std::string UFcons;
};

class Tencerrante {
 public:
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  Currency vEncIni;
  Currency vEncFin;
};

class TComb {
 public:
  int cProdANP = 0;
  Currency pMixGN;  // layouts before 4.00
  std::string descANP;
  Currency pGLP;
  Currency pGNn;
  Currency pGNi;
  Currency vPart;
  std::string CODIF;
  Currency qTemp;
  std::string UFcons;  // tag UFCons
  TCIDE CIDE;
  TICMSComb ICMS;  // ICMSComb group
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
};

class TProd {
 public:
  std::string cProd;
  int nItem = 0;  // position of the item in the document (1, 2, ...), not the XML attribute
  std::string cEAN;
  std::string xProd;
  std::string NCM;
  TNVECollection NVE;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  Currency qCom;
  double vUnCom = 0;  // up to ten decimals
  Currency vProd;
  std::string cEANTrib;
  std::string uTrib;
  Currency qTrib;
  double vUnTrib = 0;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  TnfeIndicadorTotal IndTot = TnfeIndicadorTotal::itSomaTotalNFe;  // tag indTot
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
  std::string CEST;
  TnfeIndEscala indEscala = TnfeIndEscala::ieNenhum;  // 4.00
  std::string CNPJFab;                 // 4.00
  std::string cBenef;                  // 4.00
};

// ---------------------------------------------------------------------------
// Items: taxes
// ---------------------------------------------------------------------------

// Union of the fields of every ICMS variant group. The variant shows in CST
// and CSOSN: cst00..cst90 for the normal regime (CSOSN csosnVazio),
// cstPart10/cstPart90 for ICMSPart, cstRep41/cstRep60 for ICMSST, and a
// CSOSN code with CST cstVazio for the Simples Nacional groups.
class TICMS {
 public:
  TnfeOrigemMercadoria orig = TnfeOrigemMercadoria::oeNacional;
  TnfeCSTIcms CST = TnfeCSTIcms::cst00;
  TnfeCSOSNIcms CSOSN = TnfeCSOSNIcms::csosnVazio;
  TnfeDeterminacaoBaseIcms modBC = TnfeDeterminacaoBaseIcms::dbiMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TnfeDeterminacaoBaseIcmsST modBCST = TnfeDeterminacaoBaseIcmsST::dbisPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  std::string UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TnfeMotivoDesoneracaoICMS motDesICMS = TnfeMotivoDesoneracaoICMS::mdiTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  Currency vBCFCP;
  Currency pFCP;
  Currency vFCP;
  Currency vBCFCPST;
  Currency pFCPST;
  Currency vFCPST;
  Currency vBCFCPSTRet;
  Currency pFCPSTRet;
  Currency vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet;
  Currency vBCEfet;
  Currency pICMSEfet;
  Currency vICMSEfet;
  Currency vICMSSubstituto;
};

class TICMSUFDest {
 public:
  Currency vBCUFDest;
  Currency vBCFCPUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
};

class TIPI {
 public:
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int qSelo = 0;
  std::string cEnq;
  TnfeCstIpi CST = TnfeCstIpi::ipi00;  // from IPITrib or IPINT
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
};

class TII {
 public:
  Currency vBc;  // tag vBC
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
};

class TPIS {
 public:
  TnfeCstPis CST = TnfeCstPis::pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

class TPISST {
 public:
  Currency vBc;   // tag vBC
  Currency pPis;  // tag pPIS
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
};

class TCOFINS {
 public:
  TnfeCstCofins CST = TnfeCstCofins::cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;  // no tag of its own: stays 0 (the quantity base is qBCProd)
  Currency vAliqProd;
  Currency qBCProd;
};

class TCOFINSST {
 public:
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
};

class TISSQN {
 public:
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int cMunFG = 0;
  std::string cListServ;
  TnfeISSQNcSitTrib cSitTrib = TnfeISSQNcSitTrib::ISSQNcSitTribVazio;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TnfeindISSRet indISSRet = TnfeindISSRet::iirSim;  // not read from the XML
  Currency vISSRet;
  TnfeindISS indISS = TnfeindISS::iiExigivel;
  std::string cServico;
  int cMun = 0;
  int cPais = 0;
  std::string nProcesso;
  TnfeindIncentivo indIncentivo = TnfeindIncentivo::iiSim;
};

// The IBS, CBS and IS groups of an item. A group that is absent leaves its
// code texts (CST, CSTIS) empty: every present group carries them.

// Rate reduction (gRed) of the IBS of the state or municipality, or of the CBS.
class TgRed {
 public:
  Currency pRedAliq;
  Currency pAliqEfet;
};

class TgIBSUF {
 public:
  Currency pIBSUF;
  TgRed gRed;
  Currency vIBSUF;
};

class TgIBSMun {
 public:
  Currency pIBSMun;
  TgRed gRed;
  Currency vIBSMun;
};

class TgCBS {
 public:
  Currency pCBS;
  TgRed gRed;
  Currency vCBS;
};

class TgIBSCBS {
 public:
  Currency vBC;
  TgIBSUF gIBSUF;
  TgIBSMun gIBSMun;
  Currency vIBS;  // state plus municipality
  TgCBS gCBS;
};

// Single-phase (monophase) taxation: the item's IBS and CBS totals.
class TgIBSCBSMono {
 public:
  Currency vTotIBSMonoItem;
  Currency vTotCBSMonoItem;
};

class TIBSCBS {
 public:
  std::string CST;
  std::string cClassTrib;
  TgIBSCBS gIBSCBS;
  TgIBSCBSMono gIBSCBSMono;
};

// The selective tax (IS).
class TIS {
 public:
  std::string CSTIS;
  std::string cClassTribIS;
  Currency vBCIS;
  Currency pIS;
  Currency vIS;
};

class TImposto {
 public:
  Currency vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  TIS IS;
  TIBSCBS IBSCBS;
};

class TDetCollectionItem {
 public:
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;     // impostoDevol
  Currency vIPIDevol;  // impostoDevol/IPI
  std::string infAdProd;
  Currency vItem;  // the item's total with IBS, CBS and IS
};

class TDetCollection : public TVelObjectList<TDetCollectionItem> {};

// ---------------------------------------------------------------------------
// Totals
// ---------------------------------------------------------------------------

class TICMSTot {
 public:
  Currency vBC;
  Currency vICMS;
  Currency vICMSDeson;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  Currency vFCP;
  Currency vBCST;
  Currency vST;
  Currency vFCPST;
  Currency vFCPSTRet;
  Currency vProd;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vII;
  Currency vIPI;
  Currency vIPIDevol;
  Currency vPIS;
  Currency vCOFINS;
  Currency vOutro;
  Currency vNF;
  Currency vTotTrib;
};

class TISSQNtot {
 public:
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  TDateTime dCompet = 0;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TnfeRegTribISSQN cRegTrib = TnfeRegTribISSQN::RTISSMicroempresaMunicipal;
};

class TretTrib {
 public:
  Currency vRetPIS;
  Currency vRetCOFINS;
  Currency vRetCSLL;
  Currency vBCIRRF;
  Currency vIRRF;
  Currency vBCRetPrev;
  Currency vRetPrev;
};

// The totals of the selective tax (ISTot) and of the IBS and CBS
// (IBSCBSTot). Informado tells whether the group was in the XML, since a
// present group may hold only zeros.
class TISTot {
 public:
  bool Informado = false;
  Currency vIS;
};

class TgIBSTot {
 public:
  Currency vIBSUF;   // gIBSUF/vIBSUF
  Currency vIBSMun;  // gIBSMun/vIBSMun
  Currency vIBS;
};

class TgCBSTot {
 public:
  Currency vCBS;
};

class TgMonoTot {
 public:
  Currency vIBSMono;
  Currency vCBSMono;
  Currency vIBSMonoReten;
  Currency vCBSMonoReten;
  Currency vIBSMonoRet;
  Currency vCBSMonoRet;
};

class TIBSCBSTot {
 public:
  bool Informado = false;
  Currency vBCIBSCBS;
  TgIBSTot gIBS;
  TgCBSTot gCBS;
  TgMonoTot gMono;
};

class TTotal {
 public:
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  TISTot ISTot;
  TIBSCBSTot IBSCBSTot;
  Currency vNFTot;  // the note's total with IBS, CBS and IS; 0 when absent
};

// ---------------------------------------------------------------------------
// Transport
// ---------------------------------------------------------------------------

class TTransporta {
 public:
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

class TretTransp {
 public:
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
};

// Fields shared by the towing vehicle and each trailer.
class TVeiculo {
 public:
  std::string placa;
  std::string UF;
  std::string RNTC;
};

class TveicTransp : public TVeiculo {};
class TreboqueCollectionItem : public TVeiculo {};
class TreboqueCollection : public TVelObjectList<TreboqueCollectionItem> {};

class TLacresCollectionItem {
 public:
  std::string nLacre;
};
class TLacresCollection : public TVelObjectList<TLacresCollectionItem> {};

class TVolCollectionItem {
 public:
  int qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  Currency pesoL;  // kg
  Currency pesoB;  // kg
  TLacresCollection Lacres;
};
class TVolCollection : public TVelObjectList<TVolCollectionItem> {};

class TTransp {
 public:
  TnfeModalidadeFrete modFrete = TnfeModalidadeFrete::mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  std::string vagao;
  std::string balsa;
};

// ---------------------------------------------------------------------------
// Billing and payment
// ---------------------------------------------------------------------------

class TFat {
 public:
  std::string nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
};

class TDupCollectionItem {
 public:
  std::string nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
class TDupCollection : public TVelObjectList<TDupCollectionItem> {};

class TCobr {
 public:
  TFat Fat;
  TDupCollection Dup;
};

// One pag group (layout 3.10) or detPag group (4.00).
class TpagCollectionItem {
 public:
  TnfeIndicadorPagamento indPag = TnfeIndicadorPagamento::ipNenhum;  // 4.00
  TnfeFormaPagamento tPag = TnfeFormaPagamento::fpDinheiro;
  Currency vPag;
  TtpIntegra tpIntegra = TtpIntegra::tiNaoInformado;  // card group
  std::string CNPJ;                       // card group
  TnfeBandeiraCartao tBand = TnfeBandeiraCartao::bcVisa;      // card group
  std::string cAut;                       // card group
};

class TpagCollection : public TVelObjectList<TpagCollectionItem> {
 public:
  Currency vTroco;  // change given (pag group of layout 4.00)
};

// ---------------------------------------------------------------------------
// Additional information, export, purchase, sugar cane
// ---------------------------------------------------------------------------

// One obsCont or obsFisco field.
class TobsCampo {
 public:
  std::string xCampo;  // the xCampo attribute
  std::string xTexto;
};

class TobsContCollectionItem : public TobsCampo {};
class TobsContCollection : public TVelObjectList<TobsContCollectionItem> {};
class TobsFiscoCollectionItem : public TobsCampo {};
class TobsFiscoCollection : public TVelObjectList<TobsFiscoCollectionItem> {};

class TprocRefCollectionItem {
 public:
  std::string nProc;
  TnfeIndicadorProcesso indProc = TnfeIndicadorProcesso::ipSEFAZ;
};
class TprocRefCollection : public TVelObjectList<TprocRefCollectionItem> {};

class TInfAdic {
 public:
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

class TExporta {
 public:
  std::string UFembarq;  // tag UFEmbarq
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

class TCompra {
 public:
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
};

class TForDiaCollectionItem {
 public:
  int dia = 0;  // the dia attribute of forDia
  Currency qtde;
};
class TForDiaCollection : public TVelObjectList<TForDiaCollectionItem> {};

class TDeducCollectionItem {
 public:
  std::string xDed;
  Currency vDed;
};
class TDeducCollection : public TVelObjectList<TDeducCollectionItem> {};

class TCana {
 public:
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;  // forDia groups
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;
};

// ---------------------------------------------------------------------------
// Technical responsible, NFC-e supplement, signature, protocol
// ---------------------------------------------------------------------------

class TinfRespTec {
 public:
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

class TinfNFeSupl {
 public:
  std::string qrCode;  // without a CDATA wrapper
  std::string urlChave;
};

// The signature's values as they stand in the file; nothing checks them.
class TSignature {
 public:
  std::string URI;  // URI attribute of Reference: "#NFe" and the access key
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
};

// protNFe/infProt of a document that carries its authorization protocol.
class TProcNFe {
 public:
  TnfeTipoAmbiente tpAmb = TnfeTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chNFe;
  TDateTime dhRecbto = 0;
  std::string nProt;  // empty when the document carries no protocol
  std::string digVal;
  int cStat = 0;  // 100 = authorized
  std::string xMotivo;
  int cMsg = 0;
  std::string xMsg;
};

// A registered event of a note (retEvento/infEvento), as an event file
// (procEventoNFe) or an nfeProc after its protocol carries it.
class TRetEvento {
 public:
  std::string chNFe;     // access key of the note the event refers to
  std::string tpEvento;  // "110111": cancellation
  int cStat = 0;         // 135 or 155: registered and linked to the note
  std::string xMotivo;
  std::string nProt;
};

// Whether the event cancels its note: a cancellation (110111) registered
// with status 135 or 155.
inline bool EventoCancelaNFe(const TRetEvento& AEvento) {
  return AEvento.tpEvento == "110111" && (AEvento.cStat == 135 || AEvento.cStat == 155);
}

// ---------------------------------------------------------------------------
// The document
// ---------------------------------------------------------------------------

class TNFe {
 public:
  // Both addresses start in Brazil (country 1058, "BRASIL").
  TNFe();
  TNFe(const TNFe&) = delete;
  TNFe& operator=(const TNFe&) = delete;

  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  TSignature signature;
  TProcNFe procNFe;
  TinfRespTec infRespTec;
  // The cancellation event of this note, when the files read with it held
  // one (the note collection fills it; EventoCancelaNFe is false otherwise).
  TRetEvento EventoCancelamento;
};

// Country code of Brazil and its name, the address default of emit and dest.
inline constexpr int CODIGO_BRASIL = 1058;
inline constexpr const char* NOME_BRASIL = "BRASIL";

inline TNFe::TNFe() {
  Emit.EnderEmit.cPais = CODIGO_BRASIL;
  Emit.EnderEmit.xPais = NOME_BRASIL;
  Dest.EnderDest.cPais = CODIGO_BRASIL;
  Dest.EnderDest.xPais = NOME_BRASIL;
}

}  // namespace velmora
