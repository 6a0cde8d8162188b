/*
 * Fills the parts of a note that lie outside its items from the XML text in Leitor.Arquivo. LerXml
 * prepares the text, takes the layout version into V and then runs the group readers in turn. A
 * group reader usually makes its group current through Achou or ParaCadaGrupo, and the field reads
 * then search that current group, so their result depends on the last search made. Level 1
 * searches the whole text, a deeper level the group last found one level up. V must be set first,
 * since several readers choose their tags by it.
 */
#include "document/nfeNFeR.h"

#include "document/nfeConversaoNFe.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {

using enum TnfeTipoCampo;

// ---------------------------------------------------------------- field reads

int InteiroObrigatorio(const TValorCampo& valor, std::string_view campo) {
  // The conversion error is caught and raised again so that the message names the field: "abc" in
  // cMunFG gives "número inválido em cMunFG: abc".
  try {
    return valor.AsInteger();
  } catch (const EConvertError&) {
    throw EConvertError("número inválido em " + std::string(campo) + ": " + valor.AsString());
  }
}

std::string TNFeR::LerTexto(TnfeTipoCampo tipo, std::string_view tag) { return Leitor.rCampoTexto(tipo, tag); }

// An absent tag and a tag holding 0 both give 0 here; a field that must not be missing goes
// through InteiroObrigatorio instead.
int TNFeR::LerInteiro(std::string_view tag) { return Leitor.rCampo(tcInt, tag).AsInteger(); }

// rCampoMoeda reports a number that does not fit by returning false. The tag is then read a second
// time as tcEsp, so that the error shows the text as the document has it.
Currency TNFeR::LerMoeda(TnfeTipoCampo tipo, std::string_view tag) {
  Currency valor;
  // A value out of the model's range would wrap around (and print negative).
  if (!Leitor.rCampoMoeda(tipo, tag, valor))
    throw EConvertError("valor fora do limite em " + std::string(tag) + ": " +
                        Leitor.rCampo(tcEsp, tag).AsString());
  return valor;
}

// For numbers whose decimals beyond the fourth matter, which a Currency would round away.
double TNFeR::LerReal(TnfeTipoCampo tipo, std::string_view tag) {
  return Leitor.rCampo(tipo, tag).AsFloat();
}

TDateTime TNFeR::LerDataHora(TnfeTipoCampo tipo, std::string_view tag) {
  return Leitor.rCampo(tipo, tag).AsDateTime();
}

std::string TNFeR::LerCNPJCPF() { return Leitor.rCampoCNPJCPF(); }

// More than a test: the group found becomes the current one for the reads that follow, and after a
// failed search the current group is empty. The level may still hold an earlier group then, so a
// search one level deeper must run only after this one succeeded.
bool TNFeR::Achou(int nivel, std::string_view tag) { return !Leitor.rExtraiVista(nivel, tag).empty(); }

// ---------------------------------------------------------------- the document

bool TNFeR::LerXml() {
  // The reader stays with the note: the names it kept go when the reading ends.
  struct TEsquece {
    TLeitor& Leitor;
    // Being a destructor, this also runs when one of the group readers raises.
    ~TEsquece() { Leitor.EsquecerNomes(); }
  } esquece{Leitor};
  // A note with items is searched all over (each item is read through the
  // index of the text holding it): its index is built now, before the groups
  // ahead of the items are searched for.
  if (FindText(Leitor.Arquivo, "<det nItem=") != std::string::npos) Leitor.Arquivo.Indexar();
  Leitor.SetGrupo(Leitor.Arquivo);  // the attributes are searched in the whole text
  // The items need this: LerDet looks for the start tag of item 3 as det nItem="3" when Q is the
  // double quote, and with single quotes otherwise.
  Q = Leitor.Arquivo.find("versao=\"") != std::string::npos ? '"' : '\'';

  // Comes first because it sets V, and because a document without a usable Id or versao is refused
  // before any other group is read.
  LerIdentificacao();
  // Must run before LerDet: an IPI group with neither IPITrib nor IPINT takes its CST from
  // Ide.tpNF.
  LerIde();
  LerEmit();
  LerAvulsa();
  LerDest();
  LerRetiradaEntrega();
  LerAutXML();
  LerDet();
  LerTotal();
  LerTransp();
  LerCobr();
  LerPag();
  LerInfAdic();
  LerExportaCompraCana();
  LerInfRespTec();
  LerSignature();
  LerInfNFeSupl();
  LerProtNFe();
  return true;
}

void TNFeR::LerIdentificacao() {
  NFe.infNFe.ID = Leitor.rAtributo("Id=", "infNFe");
  // One digit anywhere in the Id is enough to pass: "NFe" alone raises, "NFe35" does not. The Id
  // is stored whole, with its letters.
  if (OnlyNumber(NFe.infNFe.ID).empty()) throw Exception("Não encontrei o atributo: Id");

  // The versao of a wrapping nfeProc is skipped: rAtributo takes the one of
  // infNFe when the name also occurs before it.
  const std::string versao = Leitor.rAtributo("versao=", "infNFe");
  // -1 is the mark for a text that does not convert, so an empty versao is refused, and so is one
  // written as "-1".
  if (StringToFloatDef(versao, -1) == -1) throw Exception("Não encontrei o atributo: versao");
  NFe.infNFe.SetVersao(StringToFloat(versao));
  // Taken back from the note rather than from the text, because Versao() turns 0 or less into 2.0:
  // a versao of "0" is then read with the tags used before 3.00.
  V = NFe.infNFe.Versao();
}

// ---------------------------------------------------------------- identification

void TNFeR::LerIde() {
  // A missing group leaves its part of NFe as it was. Here that includes the NFref list, which is
  // cleared further down.
  if (!Achou(1, "ide")) return;
  TIde& ide = NFe.Ide;
  ide.cUF = LerInteiro("cUF");
  ide.cNF = LerInteiro("cNF");
  // An absent cNF and one made of zeros both arrive as 0, and both are stored as -2.
  if (ide.cNF == 0) ide.cNF = -2;
  ide.natOp = LerTexto(tcStr, "natOp");
  ide.indPag = LerEnum(tcStr, "indPag", StrToIndpag);
  ide.modelo = LerInteiro("mod");
  ide.serie = LerInteiro("serie");
  ide.nNF = LerInteiro("nNF");
  // Before 3.00 the exit date and the exit time are separate tags. From 3.00 one tag carries both:
  // dhSaiEnt puts date and time together in dSaiEnt, and hSaiEnt is not assigned.
  if (V < 3) {
    ide.dEmi = LerDataHora(tcDat, "dEmi");
    ide.dSaiEnt = LerDataHora(tcDat, "dSaiEnt");
    ide.hSaiEnt = LerDataHora(tcHor, "hSaiEnt");
  } else {
    ide.dEmi = LerDataHora(tcDatHor, "dhEmi");
    ide.dSaiEnt = LerDataHora(tcDatHor, "dhSaiEnt");
  }
  ide.tpNF = LerEnum(tcStr, "tpNF", StrToTpNF);
  // Below 3.00 idDest, and likewise indFinal and indPres further down, keep the value the note
  // already had.
  if (V >= 3) ide.idDest = LerEnum(tcStr, "idDest", StrToDestinoOperacao);
  ide.cMunFG = LerInteiro("cMunFG");
  ide.cMunFGIBS = LerInteiro("cMunFGIBS");
  ide.tpImp = LerEnum(tcStr, "tpImp", StrToTpImp);
  ide.tpEmis = LerEnum(tcStr, "tpEmis", StrToTpEmis);
  ide.cDV = LerInteiro("cDV");
  ide.tpAmb = LerEnum(tcStr, "tpAmb", StrToTpAmb);
  ide.finNFe = LerEnum(tcStr, "finNFe", StrToFinNFe);
  if (V >= 3) {
    ide.indFinal = LerEnum(tcStr, "indFinal", StrToConsumidorFinal);
    ide.indPres = LerEnum(tcStr, "indPres", StrToPresencaComprador);
  }
  ide.procEmi = LerEnum(tcStr, "procEmi", StrToprocEmi);
  ide.verProc = LerTexto(tcStr, "verProc");
  ide.dhCont = LerDataHora(tcDatHor, "dhCont");
  ide.xJust = LerTexto(tcStr, "xJust");

  // LerNFref searches at level 2, that is inside whatever level 1 holds, so ide has to be the
  // group there when it is called.
  Leitor.rExtraiVista(1, "ide");
  LerNFref();
}

void TNFeR::LerNFref() {
  // Emptied first, so that reading into a note that was filled before does not append to the old
  // references.
  NFe.Ide.NFref.Clear();
  ParaCadaGrupo(2, "NFref", [this] {
    TNFrefCollectionItem& ref = NFe.Ide.NFref.New();
    ref.refNFe = LerTexto(tcEsp, "refNFe");
    // A presence test that leaves NFref as the current group. Achou would make refNF current, and
    // the later reads of refNFP, refCTe and mod would then search inside it. A refNF with blank
    // content counts as absent.
    if (!Trim(LerTexto(tcEsp, "refNF")).empty()) {
      ref.RefNF.cUF = LerInteiro("cUF");
      ref.RefNF.AAMM = LerTexto(tcEsp, "AAMM");
      ref.RefNF.CNPJ = LerTexto(tcEsp, "CNPJ");
      ref.RefNF.modelo = LerInteiro("mod");
      ref.RefNF.serie = LerInteiro("serie");
      ref.RefNF.nNF = LerInteiro("nNF");
    }
    if (!Trim(LerTexto(tcEsp, "refNFP")).empty()) {
      ref.RefNFP.cUF = LerInteiro("cUF");
      ref.RefNFP.AAMM = LerTexto(tcEsp, "AAMM");
      ref.RefNFP.CNPJCPF = LerCNPJCPF();
      ref.RefNFP.IE = LerTexto(tcEsp, "IE");
      ref.RefNFP.modelo = LerTexto(tcInt, "mod");  // "04" is kept as "4"
      ref.RefNFP.serie = LerInteiro("serie");
      ref.RefNFP.nNF = LerInteiro("nNF");
    }
    // Searched in the whole NFref group: the mod of a refNF or refNFP also
    // reaches RefECF.modelo (as ECFModRefVazio, since "01" or "04" are no
    // ECF model).
    ref.refCTe = LerTexto(tcEsp, "refCTe");
    ref.RefECF.modelo = LerEnum(tcStr, "mod", StrToECFModRef);
    ref.RefECF.nECF = LerTexto(tcStr, "nECF");
    ref.RefECF.nCOO = LerTexto(tcStr, "nCOO");
  });
}

// ---------------------------------------------------------------- parties

// The fields of enderEmit and enderDest; a missing country reads as Brazil.
void TNFeR::LerEndereco(TEndereco& ender) {
  ender.xLgr = LerTexto(tcStr, "xLgr");
  ender.nro = LerTexto(tcStr, "nro");
  ender.xCpl = LerTexto(tcStr, "xCpl");
  ender.xBairro = LerTexto(tcStr, "xBairro");
  ender.cMun = LerInteiro("cMun");
  ender.xMun = LerTexto(tcStr, "xMun");
  ender.UF = LerTexto(tcStr, "UF");
  ender.CEP = LerInteiro("CEP");
  ender.cPais = LerInteiro("cPais");
  // Code and name are filled in separately, so an address that gives just one of the two still
  // gets the other.
  if (ender.cPais == 0) ender.cPais = CODIGO_BRASIL;
  ender.xPais = LerTexto(tcStr, "xPais");
  if (ender.xPais.empty()) ender.xPais = NOME_BRASIL;
  ender.fone = LerTexto(tcStr, "fone");
}

void TNFeR::LerEmit() {
  TEmit& emit = NFe.Emit;
  if (Achou(1, "emit")) {
    emit.CNPJCPF = LerCNPJCPF();
    emit.xNome = LerTexto(tcStr, "xNome");
    emit.xFant = LerTexto(tcStr, "xFant");
    emit.IE = LerTexto(tcStr, "IE");
    emit.IEST = LerTexto(tcStr, "IEST");
    emit.IM = LerTexto(tcStr, "IM");
    emit.CNAE = LerTexto(tcStr, "CNAE");
    emit.CRT = LerEnum(tcStr, "CRT", StrToCRT);
  }
  // The order of the two tests matters: without emit, a level 2 search would look into a group
  // left at level 1 by an earlier reader. Taking enderEmit makes it current, which is why the
  // fields of emit itself are read before.
  if (Achou(1, "emit") && Achou(2, "enderEmit"))
    LerEndereco(emit.EnderEmit);
}

void TNFeR::LerAvulsa() {
  if (!Achou(1, "avulsa")) return;
  TAvulsa& avulsa = NFe.Avulsa;
  avulsa.CNPJ = LerTexto(tcStr, "CNPJ");
  avulsa.xOrgao = LerTexto(tcStr, "xOrgao");
  avulsa.matr = LerTexto(tcStr, "matr");
  avulsa.xAgente = LerTexto(tcStr, "xAgente");
  avulsa.fone = LerTexto(tcStr, "fone");
  avulsa.UF = LerTexto(tcStr, "UF");
  avulsa.nDAR = LerTexto(tcStr, "nDAR");
  avulsa.dEmi = LerDataHora(tcDat, "dEmi");
  avulsa.vDAR = LerMoeda(tcDe2, "vDAR");
  avulsa.repEmi = LerTexto(tcStr, "repEmi");
  avulsa.dPag = LerDataHora(tcDat, "dPag");
}

void TNFeR::LerDest() {
  TDest& dest = NFe.Dest;
  if (Achou(1, "dest")) {
    dest.CNPJCPF = LerCNPJCPF();
    if (V >= 3) dest.idEstrangeiro = LerTexto(tcStr, "idEstrangeiro");
    dest.xNome = LerTexto(tcStr, "xNome");
    if (V >= 3) dest.indIEDest = LerEnum(tcStr, "indIEDest", StrToindIEDest);
    dest.IE = LerTexto(tcStr, "IE");
    dest.ISUF = LerTexto(tcStr, "ISUF");
    if (V >= 3) dest.IM = LerTexto(tcStr, "IM");
    dest.Email = LerTexto(tcStr, "email");
  } else {
    // The one field set when dest is missing, in any layout version. With a dest present below
    // 3.00, indIEDest is not touched.
    dest.indIEDest = TnfeindIEDest::inNaoContribuinte;
  }
  if (Achou(1, "dest") && Achou(2, "enderDest"))
    LerEndereco(dest.EnderDest);
}

void TNFeR::LerRetiradaEntrega() {
  // No country is assumed for these two places.
  auto lerLocal = [this](TLocal& local) {
    // Reads the current group, so the caller must have found retirada or entrega just before.
    local.CNPJCPF = LerCNPJCPF();
    local.xNome = LerTexto(tcStr, "xNome");
    local.xLgr = LerTexto(tcStr, "xLgr");
    local.nro = LerTexto(tcStr, "nro");
    local.xCpl = LerTexto(tcStr, "xCpl");
    local.xBairro = LerTexto(tcStr, "xBairro");
    local.cMun = LerInteiro("cMun");
    local.xMun = LerTexto(tcStr, "xMun");
    local.UF = LerTexto(tcStr, "UF");
    local.CEP = LerInteiro("CEP");
    local.cPais = LerInteiro("cPais");
    local.xPais = LerTexto(tcStr, "xPais");
    local.fone = LerTexto(tcStr, "fone");
    local.Email = LerTexto(tcStr, "email");
    local.IE = LerTexto(tcStr, "IE");
  };
  if (Achou(1, "retirada")) lerLocal(NFe.Retirada);
  if (Achou(1, "entrega")) lerLocal(NFe.Entrega);
}

void TNFeR::LerAutXML() {
  NFe.autXML.Clear();
  ParaCadaGrupo(1, "autXML", [this] { NFe.autXML.New().CNPJCPF = LerCNPJCPF(); });
}

// ---------------------------------------------------------------- totals

void TNFeR::LerTotal() {
  if (!Achou(1, "total")) return;
  // The note's total with IBS, CBS and IS stands directly in total.
  NFe.Total.vNFTot = LerMoeda(tcDe2, "vNFTot");

  // The subtotals share tag names: vBC, vPIS and vCOFINS stand in both ICMSTot and ISSQNtot.
  // Making one subtotal current before its fields are read keeps them apart. A level 2 search
  // leaves total in place at level 1, so the next subtotal is still looked for inside total.
  if (Achou(2, "ICMSTot")) {
    TICMSTot& t = NFe.Total.ICMSTot;
    t.vBC = LerMoeda(tcDe2, "vBC");
    t.vICMS = LerMoeda(tcDe2, "vICMS");
    t.vICMSDeson = LerMoeda(tcDe2, "vICMSDeson");
    t.vFCPUFDest = LerMoeda(tcDe2, "vFCPUFDest");
    t.vICMSUFDest = LerMoeda(tcDe2, "vICMSUFDest");
    t.vICMSUFRemet = LerMoeda(tcDe2, "vICMSUFRemet");
    t.vFCP = LerMoeda(tcDe2, "vFCP");
    t.vBCST = LerMoeda(tcDe2, "vBCST");
    t.vST = LerMoeda(tcDe2, "vST");
    t.vFCPST = LerMoeda(tcDe2, "vFCPST");
    t.vFCPSTRet = LerMoeda(tcDe2, "vFCPSTRet");
    t.vProd = LerMoeda(tcDe2, "vProd");
    t.vFrete = LerMoeda(tcDe2, "vFrete");
    t.vSeg = LerMoeda(tcDe2, "vSeg");
    t.vDesc = LerMoeda(tcDe2, "vDesc");
    t.vII = LerMoeda(tcDe2, "vII");
    t.vIPI = LerMoeda(tcDe2, "vIPI");
    t.vIPIDevol = LerMoeda(tcDe2, "vIPIDevol");
    t.vPIS = LerMoeda(tcDe2, "vPIS");
    t.vCOFINS = LerMoeda(tcDe2, "vCOFINS");
    t.vOutro = LerMoeda(tcDe2, "vOutro");
    t.vNF = LerMoeda(tcDe2, "vNF");
    t.vTotTrib = LerMoeda(tcDe2, "vTotTrib");
  }

  if (Achou(2, "ISSQNtot")) {
    TISSQNtot& t = NFe.Total.ISSQNtot;
    t.vServ = LerMoeda(tcDe2, "vServ");
    t.vBC = LerMoeda(tcDe2, "vBC");
    t.vISS = LerMoeda(tcDe2, "vISS");
    t.vPIS = LerMoeda(tcDe2, "vPIS");
    t.vCOFINS = LerMoeda(tcDe2, "vCOFINS");
    // Below 3.00 these fields keep the values they had.
    if (V >= 3) {
      t.dCompet = LerDataHora(tcDat, "dCompet");
      t.vDeducao = LerMoeda(tcDe2, "vDeducao");
      t.vOutro = LerMoeda(tcDe2, "vOutro");
      t.vDescIncond = LerMoeda(tcDe2, "vDescIncond");
      t.vDescCond = LerMoeda(tcDe2, "vDescCond");
      t.vISSRet = LerMoeda(tcDe2, "vISSRet");
      t.cRegTrib = LerEnum(tcStr, "cRegTrib", StrToRegTribISSQN);
    }
  }

  if (Achou(2, "retTrib")) {
    TretTrib& t = NFe.Total.retTrib;
    t.vRetPIS = LerMoeda(tcDe2, "vRetPIS");
    t.vRetCOFINS = LerMoeda(tcDe2, "vRetCOFINS");
    t.vRetCSLL = LerMoeda(tcDe2, "vRetCSLL");
    t.vBCIRRF = LerMoeda(tcDe2, "vBCIRRF");
    t.vIRRF = LerMoeda(tcDe2, "vIRRF");
    t.vBCRetPrev = LerMoeda(tcDe2, "vBCRetPrev");
    t.vRetPrev = LerMoeda(tcDe2, "vRetPrev");
  }

  if (Achou(2, "ISTot")) {
    // Tells a group that is present with a vIS of 0.00 from a note that has no such group.
    NFe.Total.ISTot.Informado = true;
    NFe.Total.ISTot.vIS = LerMoeda(tcDe2, "vIS");
  }
  if (Achou(2, "IBSCBSTot")) LerIBSCBSTot(NFe.Total.IBSCBSTot);
}

// ---------------------------------------------------------------- transport

void TNFeR::LerTransp() {
  if (!Achou(1, "transp")) return;
  TTransp& transp = NFe.Transp;
  // These three belong to transp itself and are read while it is current; the level 2 searches
  // below move the current group elsewhere.
  transp.modFrete = LerEnum(tcStr, "modFrete", StrTomodFrete);
  transp.vagao = LerTexto(tcStr, "vagao");
  transp.balsa = LerTexto(tcStr, "balsa");

  if (Achou(2, "transporta")) {
    TTransporta& t = transp.Transporta;
    t.CNPJCPF = LerCNPJCPF();
    t.xNome = LerTexto(tcStr, "xNome");
    t.IE = LerTexto(tcStr, "IE");
    t.xEnder = LerTexto(tcStr, "xEnder");
    t.xMun = LerTexto(tcStr, "xMun");
    t.UF = LerTexto(tcStr, "UF");
  }

  if (Achou(2, "retTransp")) {
    TretTransp& r = transp.retTransp;
    r.vServ = LerMoeda(tcDe2, "vServ");
    r.vBCRet = LerMoeda(tcDe2, "vBCRet");
    r.pICMSRet = LerMoeda(tcDe2, "pICMSRet");
    r.vICMSRet = LerMoeda(tcDe2, "vICMSRet");
    r.CFOP = LerTexto(tcEsp, "CFOP");
    // Read as text and converted like a variant: empty or not a number raises.
    r.cMunFG = InteiroObrigatorio(Leitor.rCampo(tcStr, "cMunFG"), "cMunFG");
  }

  // Shared by veicTransp and reboque, which carry the same three tags; it reads whichever of them
  // is current.
  auto lerVeiculo = [this](TVeiculo& v) {
    v.placa = LerTexto(tcStr, "placa");
    v.UF = LerTexto(tcStr, "UF");
    v.RNTC = LerTexto(tcStr, "RNTC");
  };
  if (Achou(2, "veicTransp")) lerVeiculo(transp.veicTransp);
  transp.Reboque.Clear();
  ParaCadaGrupo(2, "reboque", [&] { lerVeiculo(transp.Reboque.New()); });

  transp.Vol.Clear();
  ParaCadaGrupo(2, "vol", [this, &transp] {
    TVolCollectionItem& vol = transp.Vol.New();
    vol.qVol = LerInteiro("qVol");
    vol.esp = LerTexto(tcStr, "esp");
    vol.marca = LerTexto(tcStr, "marca");
    vol.nVol = LerTexto(tcStr, "nVol");
    vol.pesoL = LerMoeda(tcDe3, "pesoL");
    vol.pesoB = LerMoeda(tcDe3, "pesoB");
    // The fields of vol have to be read before this inner walk, which makes one lacres after
    // another current. The outer walk is not disturbed: it keeps its place in a TPercursoGrupos of
    // its own, and the inner one searches a level deeper.
    vol.Lacres.Clear();
    ParaCadaGrupo(3, "lacres", [this, &vol] { vol.Lacres.New().nLacre = LerTexto(tcStr, "nLacre"); });
  });
}

// ---------------------------------------------------------------- billing and payment

void TNFeR::LerCobr() {
  // cobr serves as a gate: without it the dup list is neither cleared nor read.
  if (!Achou(1, "cobr")) return;
  // fat and dup are searched in the whole text, not inside cobr.
  if (Achou(1, "fat")) {
    TFat& fat = NFe.Cobr.Fat;
    fat.nFat = LerTexto(tcStr, "nFat");
    fat.vOrig = LerMoeda(tcDe2, "vOrig");
    fat.vDesc = LerMoeda(tcDe2, "vDesc");
    fat.vLiq = LerMoeda(tcDe2, "vLiq");
  }
  NFe.Cobr.Dup.Clear();
  ParaCadaGrupo(1, "dup", [this] {
    TDupCollectionItem& dup = NFe.Cobr.Dup.New();
    dup.nDup = LerTexto(tcStr, "nDup");
    dup.dVenc = LerDataHora(tcDat, "dVenc");
    dup.vDup = LerMoeda(tcDe2, "vDup");
  });
}

void TNFeR::LerPag() {
  if (V < 3) return;  // a 2.00 document's payments are not read
  NFe.pag.Clear();
  // Below 4.00 a pag group is one payment. From 4.00 pag holds vTroco and a detPag for each
  // payment, so a pag with two detPag gives two entries. Both tags are walked at level 1, which
  // lets the same code read either layout.
  std::string_view tag = "pag";
  if (V >= 4) {
    if (Achou(1, "pag")) NFe.pag.vTroco = LerMoeda(tcDe2, "vTroco");
    tag = "detPag";
  }
  ParaCadaGrupo(1, tag, [this] {
    TpagCollectionItem& pag = NFe.pag.New();
    pag.indPag = LerEnum(tcStr, "indPag", StrToIndpag);  // absent: "" is ipNenhum
    pag.tPag = LerEnum(tcStr, "tPag", StrToFormaPagamento);
    pag.vPag = LerMoeda(tcDe2, "vPag");
    // Searched inside the payment the walk has just found. Once card is current, tPag and vPag can
    // no longer be reached, so they are read above. Without a card, its four fields stay as New()
    // made them.
    if (Achou(2, "card")) {
      pag.tpIntegra = LerEnum(tcStr, "tpIntegra", StrTotpIntegra);
      pag.CNPJ = LerTexto(tcStr, "CNPJ");
      pag.tBand = LerEnum(tcStr, "tBand", StrToBandeiraCartao);
      pag.cAut = LerTexto(tcStr, "cAut");
    }
  });
}

// ---------------------------------------------------------------- additional data

void TNFeR::LerInfAdic() {
  if (!Achou(1, "infAdic")) return;
  TInfAdic& inf = NFe.InfAdic;
  inf.infAdFisco = LerTexto(tcStr, "infAdFisco");
  inf.infCpl = LerTexto(tcStr, "infCpl");

  auto lerObs = [this](TobsCampo& obs) {
    // xCampo is an attribute of the obsCont or obsFisco being walked, not a tag inside it, so it
    // is taken from the current group with rAtributo.
    obs.xCampo = Leitor.rAtributo("xCampo", "");
    obs.xTexto = LerTexto(tcStr, "xTexto");
  };
  inf.obsCont.Clear();
  ParaCadaGrupo(2, "obsCont", [&] { lerObs(inf.obsCont.New()); });
  inf.obsFisco.Clear();
  ParaCadaGrupo(2, "obsFisco", [&] { lerObs(inf.obsFisco.New()); });

  inf.procRef.Clear();
  ParaCadaGrupo(2, "procRef", [this, &inf] {
    TprocRefCollectionItem& proc = inf.procRef.New();
    proc.nProc = LerTexto(tcStr, "nProc");
    proc.indProc = LerEnum(tcStr, "indProc", StrToindProc);
  });
}

void TNFeR::LerExportaCompraCana() {
  if (Achou(1, "exporta")) {
    TExporta& e = NFe.exporta;
    e.UFembarq = LerTexto(tcStr, "UFEmbarq");
    e.xLocEmbarq = LerTexto(tcStr, "xLocEmbarq");
    e.UFSaidaPais = LerTexto(tcStr, "UFSaidaPais");
    e.xLocExporta = LerTexto(tcStr, "xLocExporta");
    e.xLocDespacho = LerTexto(tcStr, "xLocDespacho");
  }

  if (Achou(1, "compra")) {
    TCompra& c = NFe.compra;
    c.xNEmp = LerTexto(tcStr, "xNEmp");
    c.xPed = LerTexto(tcStr, "xPed");
    c.xCont = LerTexto(tcStr, "xCont");
  }

  if (Achou(1, "cana")) {
    TCana& cana = NFe.cana;
    cana.safra = LerTexto(tcStr, "safra");
    cana.ref = LerTexto(tcStr, "ref");
    // The three quantities are doubles and keep the decimals as read, unlike qtde of forDia below,
    // which is a Currency.
    cana.qTotMes = LerReal(tcDe10, "qTotMes");
    cana.qTotAnt = LerReal(tcDe10, "qTotAnt");
    cana.qTotGer = LerReal(tcDe10, "qTotGer");
    cana.vFor = LerMoeda(tcDe2, "vFor");
    cana.vTotDed = LerMoeda(tcDe2, "vTotDed");
    cana.vLiqFor = LerMoeda(tcDe2, "vLiqFor");

    cana.fordia.Clear();
    ParaCadaGrupo(2, "forDia", [this, &cana] {
      // Added before its dia is converted, so a dia that raises leaves this entry in the list.
      TForDiaCollectionItem& dia = cana.fordia.New();
      // The attribute converted like a variant: empty or not a number raises.
      dia.dia = InteiroObrigatorio(TValorCampo::Texto(Leitor.rAtributo("dia", "")), "dia");
      // Read with the ten-decimal code but stored as Currency: 1.23456 becomes 1.2346.
      dia.qtde = LerMoeda(tcDe10, "qtde");
    });

    cana.deduc.Clear();
    ParaCadaGrupo(2, "deduc", [this, &cana] {
      TDeducCollectionItem& d = cana.deduc.New();
      d.xDed = LerTexto(tcStr, "xDed");
      d.vDed = LerMoeda(tcDe2, "vDed");
    });
  }
}

void TNFeR::LerInfRespTec() {
  if (!Achou(1, "infRespTec")) return;
  TinfRespTec& r = NFe.infRespTec;
  r.CNPJ = LerTexto(tcStr, "CNPJ");
  r.xContato = LerTexto(tcStr, "xContato");
  r.email = LerTexto(tcStr, "email");
  r.fone = LerTexto(tcStr, "fone");
  // Stored as a number, so a written "01" becomes 1.
  r.idCSRT = LerInteiro("idCSRT");
  r.hashCSRT = LerTexto(tcStr, "hashCSRT");
}

void TNFeR::LerIBSCBSTot(TIBSCBSTot& tot) {
  // Set because the group exists, whatever its values are. The caller must have made IBSCBSTot
  // current: vBCIBSCBS is read from it before the searches below move on.
  tot.Informado = true;
  tot.vBCIBSCBS = LerMoeda(tcDe2, "vBCIBSCBS");
  if (Achou(3, "gIBS")) {
    // vIBS is read while gIBS is current. Finding gIBSUF at level 4 leaves gIBS at level 3, so
    // gIBSMun is then looked for in gIBS and not inside gIBSUF.
    tot.gIBS.vIBS = LerMoeda(tcDe2, "vIBS");
    if (Achou(4, "gIBSUF")) tot.gIBS.vIBSUF = LerMoeda(tcDe2, "vIBSUF");
    if (Achou(4, "gIBSMun")) tot.gIBS.vIBSMun = LerMoeda(tcDe2, "vIBSMun");
  }
  if (Achou(3, "gCBS")) tot.gCBS.vCBS = LerMoeda(tcDe2, "vCBS");
  if (Achou(3, "gMono")) {
    TgMonoTot& mono = tot.gMono;
    mono.vIBSMono = LerMoeda(tcDe2, "vIBSMono");
    mono.vCBSMono = LerMoeda(tcDe2, "vCBSMono");
    mono.vIBSMonoReten = LerMoeda(tcDe2, "vIBSMonoReten");
    mono.vCBSMonoReten = LerMoeda(tcDe2, "vCBSMonoReten");
    mono.vIBSMonoRet = LerMoeda(tcDe2, "vIBSMonoRet");
    mono.vCBSMonoRet = LerMoeda(tcDe2, "vCBSMonoRet");
  }
}

// ---------------------------------------------------------------- signature, supplement, protocol

void TNFeR::LerSignature() {
  // Each value is the first of its name anywhere in the text.
  Leitor.SetGrupo(Leitor.Arquivo);
  // There is no presence test here: in an unsigned note the four fields are still assigned, from
  // names that read as absent.
  TSignature& s = NFe.signature;
  s.URI = Leitor.rAtributo("Reference URI=", "");
  s.DigestValue = LerTexto(tcStr, "DigestValue");
  s.SignatureValue = LerTexto(tcStr, "SignatureValue");
  s.X509Certificate = LerTexto(tcStr, "X509Certificate");
}

void TNFeR::LerInfNFeSupl() {
  if (!Achou(1, "infNFeSupl")) return;
  std::string qrCode = LerTexto(tcStr, "qrCode");
  // The text read has already lost one CDATA wrapper; a second one goes too.
  qrCode = FastStringReplace(qrCode, "<![CDATA[", "", false);
  // If one wrapper remains, "<![CDATA[abc]]>" has become "abc]]>" in the step above and ends as
  // "abc" here. A text without these marks passes through unchanged.
  NFe.infNFeSupl.qrCode = FastStringReplace(qrCode, "]]>", "", false);
  NFe.infNFeSupl.urlChave = LerTexto(tcStr, "urlChave");
}

void TNFeR::LerProtNFe() {
  // The protocol stands beside NFe in an nfeProc, not inside it, and is found because level 1
  // covers the whole text. A bare NFe has none, and procNFe is then left as it was.
  if (!Achou(1, "protNFe")) return;
  TProcNFe& p = NFe.procNFe;
  // ide has a tpAmb too; with protNFe current, this reads the one of the protocol.
  p.tpAmb = LerEnum(tcStr, "tpAmb", StrToTpAmb);
  p.verAplic = LerTexto(tcStr, "verAplic");
  p.chNFe = LerTexto(tcStr, "chNFe");
  p.dhRecbto = LerDataHora(tcDatHor, "dhRecbto");
  p.nProt = LerTexto(tcStr, "nProt");
  p.digVal = LerTexto(tcStr, "digVal");
  p.cStat = LerInteiro("cStat");
  p.xMotivo = LerTexto(tcStr, "xMotivo");
  p.cMsg = LerInteiro("cMsg");
  p.xMsg = LerTexto(tcStr, "xMsg");
}

}  // namespace velmora
