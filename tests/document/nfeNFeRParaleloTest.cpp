// Reading the items of a long note on two threads: every item, every field
// and every failure must come out as the reading in order gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <vector>

#include "document/nfeLeitor.h"
#include "document/nfeNFeR.h"

namespace velmora {
namespace {

// ---------------------------------------------------------------- every field of the items

// Writes values as text that tells them apart exactly: texts with their
// length, amounts as ten-thousandths, other numbers in hexadecimal.
class TTexto {
 public:
  // The length in front keeps neighbouring texts apart: "ab" then "c" gives "2:ab 1:c ", while "a"
  // then "bc" gives "1:a 2:bc ". Without it, a character that moved from one field to the next
  // could leave the description unchanged, above all in texts that contain spaces.
  TTexto& operator<<(const std::string& s) {
    FOut << s.size() << ':' << s << ' ';
    return *this;
  }
  // Raw() is the whole number of ten-thousandths, so 1234.56 is written as 12345600 and two
  // amounts compare exactly, with no rounding on the way to text.
  TTexto& operator<<(Currency c) {
    FOut << c.Raw() << ' ';
    return *this;
  }
  // %a writes the bits of the double in hexadecimal, so two values that differ in the last bit
  // give different texts; the six digits of a default stream would hide that. The longest result
  // is about 25 characters, so 40 leaves room for the space and the terminator.
  TTexto& operator<<(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a ", d);
    FOut << buf;
    return *this;
  }
  TTexto& operator<<(int i) {
    FOut << i << ' ';
    return *this;
  }
  // Scoped enumerations do not convert to int by themselves, so this overload writes their ordinal
  // through the int one. The constraint keeps the template away from the other types, which go to
  // their own overloads.
  template <class E>
    requires std::is_enum_v<E>
  TTexto& operator<<(E e) {
    return *this << static_cast<int>(e);
  }
  // Each group starts a line with its name, so a failed comparison points to the group that
  // differs. Returning the object lets the fields follow in the same expression.
  TTexto& Grupo(std::string_view nome) {
    FOut << '\n' << nome << ": ";
    return *this;
  }
  std::string str() const { return FOut.str(); }

 private:
  std::ostringstream FOut;
};

// The comparison of two readings sees just what is written here: a product field left out of this
// list could differ between them without a test noticing. A new field of TProd therefore belongs
// here as well, in any position, since both readings go through the same code.
void Escrever(TTexto& t, const TProd& p) {
  t.Grupo("prod") << p.cProd << p.nItem << p.cEAN << p.xProd << p.NCM << p.EXTIPI << p.CFOP << p.uCom
                  << p.qCom << p.vUnCom << p.vProd << p.cEANTrib << p.uTrib << p.qTrib << p.vUnTrib
                  << p.vFrete << p.vSeg << p.vDesc << p.vOutro << p.IndTot << p.xPed << p.nItemPed
                  << p.nRECOPI << p.nFCI << p.CEST << p.indEscala << p.CNPJFab << p.cBenef;
  // Collections are written entry by entry, one line each. An empty one writes nothing, so a lost
  // or doubled entry changes the number of lines.
  for (const auto& nve : p.NVE) t.Grupo("NVE") << nve.NVE;
  for (const auto& di : p.DI) {
    t.Grupo("DI") << di.nDi << di.dDi << di.xLocDesemb << di.UFDesemb << di.dDesemb << di.tpViaTransp
                  << di.vAFRMM << di.tpIntermedio << di.CNPJ << di.UFTerceiro << di.cExportador;
    // The adi lines follow their own DI before the next DI starts, so an adi attached to the wrong
    // DI changes the text even when its values are right.
    for (const auto& adi : di.adi)
      t.Grupo("adi") << adi.nAdicao << adi.nSeqAdi << adi.cFabricante << adi.vDescDI << adi.nDraw;
  }
  for (const auto& e : p.detExport) t.Grupo("detExport") << e.nDraw << e.nRE << e.chNFe << e.qExport;
  for (const auto& r : p.rastro) t.Grupo("rastro") << r.nLote << r.qLote << r.dFab << r.dVal << r.cAgreg;
  // veicProd, like comb below, is a single member and not a collection, so its line appears for
  // every item. An item of another kind must show the defaults there, which reveals vehicle values
  // that ended up in the wrong item.
  const TveicProd& v = p.veicProd;
  t.Grupo("veicProd") << v.tpOP << v.chassi << v.cCor << v.xCor << v.pot << v.Cilin << v.pesoL << v.pesoB
                      << v.nSerie << v.tpComb << v.nMotor << v.CMT << v.dist << v.anoMod << v.anoFab
                      << v.tpPint << v.tpVeic << v.espVeic << v.VIN << v.condVeic << v.cMod
                      << v.cCorDENATRAN << v.lota << v.tpRest;
  for (const auto& m : p.med)
    t.Grupo("med") << m.cProdANVISA << m.xMotivoIsencao << m.nLote << m.qLote << m.dFab << m.dVal << m.vPMC;
  for (const auto& a : p.arma) t.Grupo("arma") << a.tpArma << a.nSerie << a.nCano << a.descr;
  const TComb& c = p.comb;
  t.Grupo("comb") << c.cProdANP << c.pMixGN << c.descANP << c.pGLP << c.pGNn << c.pGNi << c.vPart << c.CODIF
                  << c.qTemp << c.UFcons << c.CIDE.qBCProd << c.CIDE.vAliqProd << c.CIDE.vCIDE
                  << c.ICMS.vBCICMS << c.ICMS.vICMS << c.ICMS.vBCICMSST << c.ICMS.vICMSST
                  << c.ICMSInter.vBCICMSSTDest << c.ICMSInter.vICMSSTDest << c.ICMSCons.vBCICMSSTCons
                  << c.ICMSCons.vICMSSTCons << c.ICMSCons.UFcons << c.encerrante.nBico
                  << c.encerrante.nBomba << c.encerrante.nTanque << c.encerrante.vEncIni
                  << c.encerrante.vEncFin;
}

// Writes the tax groups whether or not the item had them in its XML. An item that has just ISSQN
// still gets its ICMS, IPI and PIS lines, so values that strayed in from a neighbouring item
// appear where defaults are expected.
void Escrever(TTexto& t, const TImposto& imposto) {
  const TICMS& i = imposto.ICMS;
  t.Grupo("imposto") << imposto.vTotTrib;
  t.Grupo("ICMS") << i.orig << i.CST << i.CSOSN << i.modBC << i.pRedBC << i.vBC << i.pICMS << i.vICMS
                  << i.modBCST << i.pMVAST << i.pRedBCST << i.vBCST << i.pICMSST << i.vICMSST << i.UFST
                  << i.pBCOp << i.vBCSTRet << i.vICMSSTRet << i.motDesICMS << i.pCredSN << i.vCredICMSSN
                  << i.vBCSTDest << i.vICMSSTDest << i.vICMSDeson << i.vICMSOp << i.pDif << i.vICMSDif
                  << i.vBCFCP << i.pFCP << i.vFCP << i.vBCFCPST << i.pFCPST << i.vFCPST << i.vBCFCPSTRet
                  << i.pFCPSTRet << i.vFCPSTRet << i.pST << i.pRedBCEfet << i.vBCEfet << i.pICMSEfet
                  << i.vICMSEfet << i.vICMSSubstituto;
  const TICMSUFDest& uf = imposto.ICMSUFDest;
  t.Grupo("ICMSUFDest") << uf.vBCUFDest << uf.vBCFCPUFDest << uf.pFCPUFDest << uf.pICMSUFDest << uf.pICMSInter
                        << uf.pICMSInterPart << uf.vFCPUFDest << uf.vICMSUFDest << uf.vICMSUFRemet;
  const TIPI& ipi = imposto.IPI;
  t.Grupo("IPI") << ipi.clEnq << ipi.CNPJProd << ipi.cSelo << ipi.qSelo << ipi.cEnq << ipi.CST << ipi.vBC
                 << ipi.qUnid << ipi.vUnid << ipi.pIPI << ipi.vIPI;
  t.Grupo("II") << imposto.II.vBc << imposto.II.vDespAdu << imposto.II.vII << imposto.II.vIOF;
  const TPIS& pis = imposto.PIS;
  t.Grupo("PIS") << pis.CST << pis.vBC << pis.pPIS << pis.vPIS << pis.qBCProd << pis.vAliqProd;
  const TPISST& pisst = imposto.PISST;
  t.Grupo("PISST") << pisst.vBc << pisst.pPis << pisst.qBCProd << pisst.vAliqProd << pisst.vPIS;
  const TCOFINS& cof = imposto.COFINS;
  t.Grupo("COFINS") << cof.CST << cof.vBC << cof.pCOFINS << cof.vCOFINS << cof.vBCProd << cof.vAliqProd
                    << cof.qBCProd;
  const TCOFINSST& cofst = imposto.COFINSST;
  t.Grupo("COFINSST") << cofst.vBC << cofst.pCOFINS << cofst.qBCProd << cofst.vAliqProd << cofst.vCOFINS;
  const TISSQN& iss = imposto.ISSQN;
  t.Grupo("ISSQN") << iss.vBC << iss.vAliq << iss.vISSQN << iss.cMunFG << iss.cListServ << iss.cSitTrib
                   << iss.vDeducao << iss.vOutro << iss.vDescIncond << iss.vDescCond << iss.indISSRet
                   << iss.vISSRet << iss.indISS << iss.cServico << iss.cMun << iss.cPais << iss.nProcesso
                   << iss.indIncentivo;
  const TIS& is = imposto.IS;
  t.Grupo("IS") << is.CSTIS << is.cClassTribIS << is.vBCIS << is.pIS << is.vIS;
  // The two references shorten the chain below: ib holds the codes and the mono group, g the
  // values with their UF, Mun and CBS parts. The three gRed groups have fields of the same names,
  // so each is written next to its own parent.
  const TIBSCBS& ib = imposto.IBSCBS;
  const TgIBSCBS& g = ib.gIBSCBS;
  t.Grupo("IBSCBS") << ib.CST << ib.cClassTrib << g.vBC << g.vIBS << g.gIBSUF.pIBSUF << g.gIBSUF.vIBSUF
                    << g.gIBSUF.gRed.pRedAliq << g.gIBSUF.gRed.pAliqEfet << g.gIBSMun.pIBSMun
                    << g.gIBSMun.vIBSMun << g.gIBSMun.gRed.pRedAliq << g.gIBSMun.gRed.pAliqEfet << g.gCBS.pCBS
                    << g.gCBS.vCBS << g.gCBS.gRed.pRedAliq << g.gCBS.gRed.pAliqEfet
                    << ib.gIBSCBSMono.vTotIBSMonoItem << ib.gIBSCBSMono.vTotCBSMonoItem;
}

// Every field of every item, then a few fields read after the items (the
// whole document must be back for them).
std::string Descricao(const TNFe& nfe) {
  TTexto t;
  t.Grupo("itens") << nfe.Det.Count();
  // Items are written in the order of the collection and not sorted, so a reading that joined its
  // parts in the wrong order gives another text even if each item is right.
  for (const TDetCollectionItem& det : nfe.Det) {
    t.Grupo("det") << det.infAdProd << det.vItem << det.pDevol << det.vIPIDevol;
    Escrever(t, det.Prod);
    Escrever(t, det.Imposto);
  }
  t.Grupo("depois") << nfe.Total.ICMSTot.vNF << nfe.Transp.modFrete << nfe.InfAdic.infCpl;
  return t.str();
}

// ---------------------------------------------------------------- notes with many items

// The items cycle through these kinds, each kind with values of its own item
// (n) so that an item read into another's place shows: every product
// group, every tax group and variant, an item whose start tag is not
// matched (nItem with a leading zero) and text with entity references.
std::string Item(int n, int nItem, std::string_view nItemEscrito = {}) {
  // The item's own number as text goes into most of the values below; for n = 7 the code is C7,
  // the quantity 7.5 and the unit price 1.27.
  const std::string i = std::to_string(n);
  // A given nItemEscrito replaces the number in the attribute, which is how Nota plants a text
  // such as x47 that cannot be converted.
  const std::string num = nItemEscrito.empty() ? std::to_string(nItem) : std::string(nItemEscrito);
  // Builds the det around the parts that differ by kind: prod goes at the end of the product
  // group, imposto behind vTotTrib, and resto between the taxes and infAdProd. The text in
  // infAdProd is escaped twice on purpose: decoding &amp;lt;7&amp;gt; once gives &lt;7&gt;, and a
  // second decoding would give <7>, so the number of passes shows in the result.
  auto det = [&](std::string_view prod, std::string_view imposto, std::string_view resto = "") {
    return "<det nItem=\"" + num + "\"><prod><cProd>C" + i + "</cProd><xProd>Pe&ccedil;a &amp; cia " + i +
           "</xProd><NCM>7318" + i + "</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>" + i +
           ".5</qCom><vUnCom>1.2" + i + "</vUnCom><vProd>" + i + ".25</vProd><indTot>1</indTot>" +
           std::string(prod) + "</prod><imposto><vTotTrib>0." + i + "</vTotTrib>" + std::string(imposto) +
           "</imposto>" + std::string(resto) + "<infAdProd>Lote &amp;lt;" + i + "&amp;gt;</infAdProd></det>";
  };
  // The kind is the remainder by six, so neighbouring items are of different kinds and a note of
  // 300 items has 50 of each. Item 296 is of kind 2 (6 * 49 + 2) and item 297 of kind 3, which the
  // first test relies on.
  switch (n % 6) {
    case 0:
      // Taking just the first digit of i keeps CNPJFab at 14 digits whatever the item's number: 13
      // fixed digits and one more. The repeated groups are uneven by design: the first adi has no
      // nDraw, the second no cFabricante or vDescDI, and the second detExport has no exportInd, so
      // values carried over from the entry before would be visible.
      return det("<CEST>1700" + i + "</CEST><indEscala>S</indEscala><CNPJFab>1234567800019" + i.substr(0, 1) +
                     "</CNPJFab><cBenef>SP" + i + "</cBenef><NVE>AA" + i + "</NVE><NVE>AB" + i + "</NVE>"
                     "<DI><nDI>24" + i + "</nDI><dDI>2024-03-01</dDI><xLocDesemb>Santos</xLocDesemb>"
                     "<UFDesemb>SP</UFDesemb><dDesemb>2024-03-05</dDesemb><tpViaTransp>1</tpViaTransp>"
                     "<vAFRMM>1" + i + ".00</vAFRMM><tpIntermedio>2</tpIntermedio><CPF>123456789" + i +
                     "</CPF><adi><nAdicao>1</nAdicao><nSeqAdic>" + i + "</nSeqAdic><cFabricante>F" + i +
                     "</cFabricante><vDescDI>5.00</vDescDI></adi><adi><nAdicao>2</nAdicao>"
                     "<nDraw>2024" + i + "</nDraw></adi></DI>"
                     "<detExport><nDraw>D" + i + "</nDraw><exportInd><nRE>RE" + i + "</nRE><chNFe>CH" + i +
                     "</chNFe><qExport>" + i + ".5</qExport></exportInd></detExport>"
                     "<detExport><nDraw>E" + i + "</nDraw></detExport>"
                     "<rastro><nLote>R" + i + "</nLote><qLote>3.5</qLote><dFab>2024-02-01</dFab>"
                     "<dVal>2025-02-01</dVal><cAgreg>AG" + i + "</cAgreg></rastro>"
                     "<med><cProdANVISA>A" + i + "</cProdANVISA><nLote>L" + i + "</nLote><qLote>1" + i +
                     "</qLote><dFab>2024-01-15</dFab><dVal>2026-01-15</dVal><vPMC>19.90</vPMC></med>"
                     "<arma><tpArma>1</tpArma><nSerie>S" + i + "</nSerie><nCano>C" + i + "</nCano>"
                     "<descr>Carabina " + i + "</descr></arma>",
                 "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>" + i + ".00</vBC>"
                 "<pICMS>18.00</pICMS><vICMS>2." + i + "</vICMS></ICMS00></ICMS>"
                 "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>" + i + ".00</vBC><pIPI>5.00</pIPI>"
                 "<vIPI>0." + i + "</vIPI></IPITrib></IPI>"
                 "<PIS><PISAliq><CST>01</CST><vBC>1.00</vBC><pPIS>1.65</pPIS><vPIS>0." + i + "</vPIS>"
                 "</PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>1.00</vBC><pCOFINS>7.60</pCOFINS>"
                 "<vCOFINS>0." + i + "</vCOFINS></COFINSAliq></COFINS>");
    // The vehicle kind, with the substitution fields of ICMS10 and the groups II, PISST and
    // COFINSST, none of which occur in the other kinds.
    case 1:
      return det("<veicProd><tpOp>2</tpOp><chassi>9BW" + i + "</chassi><cCor>12</cCor><xCor>Prata</xCor>"
                 "<pot>150</pot><cilin>1998</cilin><pesoL>1500</pesoL><pesoB>1650</pesoB><nSerie>A" + i +
                 "</nSerie><tpComb>16</tpComb><nMotor>M" + i + "</nMotor><CMT>2100</CMT><dist>2700</dist>"
                 "<anoMod>2024</anoMod><anoFab>2023</anoFab><tpPint>M</tpPint><tpVeic>23</tpVeic>"
                 "<espVeic>3</espVeic><VIN>N</VIN><condVeic>3</condVeic><cMod>" + i + "</cMod>"
                 "<cCorDENATRAN>10</cCorDENATRAN><lota>5</lota><tpRest>1</tpRest></veicProd>",
                 "<ICMS><ICMS10><orig>1</orig><CST>10</CST><vBC>1.00</vBC><vICMS>0.18</vICMS>"
                 "<modBCST>4</modBCST><pMVAST>30.00</pMVAST><vBCST>" + i + ".30</vBCST><vICMSST>0." + i +
                 "</vICMSST><vBCFCPST>1.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>0.02</vFCPST></ICMS10></ICMS>"
                 "<II><vBC>" + i + ".00</vBC><vDespAdu>1.00</vDespAdu><vII>2.00</vII><vIOF>0.50</vIOF></II>"
                 "<PISST><vBC>" + i + ".00</vBC><pPIS>1.00</pPIS><vPIS>0.10</vPIS></PISST>"
                 "<COFINSST><vBC>" + i + ".00</vBC><pCOFINS>3.00</pCOFINS><vCOFINS>0.30</vCOFINS></COFINSST>");
    // The fuel kind has the deepest nesting, and the same tag at several levels: vBC stands in
    // gIBSCBS, vBCICMS in ICMSComb, CST in IBSCBS. It is also the one kind that uses resto, for
    // impostoDevol behind the taxes. In vIBSUF the first digit of i keeps two decimals: item 296
    // gives 0.02.
    case 2:
      return det("<comb><cProdANP>8201" + i + "</cProdANP><descANP>DIESEL " + i + "</descANP><pGLP>10.5</pGLP>"
                 "<CODIF>" + i + "</CODIF><qTemp>1000.1234</qTemp><UFCons>SP</UFCons>"
                 "<CIDE><qBCProd>" + i + ".0000</qBCProd><vAliqProd>0.0500</vAliqProd><vCIDE>5.00</vCIDE></CIDE>"
                 "<encerrante><nBico>" + i + "</nBico><nBomba>1</nBomba><nTanque>3</nTanque>"
                 "<vEncIni>1000.500</vEncIni><vEncFin>2000.750</vEncFin></encerrante>"
                 "<ICMSComb><vBCICMS>" + i + ".00</vBCICMS><vICMS>1.00</vICMS></ICMSComb>"
                 "<ICMSInter><vBCICMSSTDest>8.00</vBCICMSSTDest></ICMSInter>"
                 "<ICMSCons><vBCICMSSTCons>7.00</vBCICMSSTCons><UFcons>MG</UFcons></ICMSCons></comb>",
                 "<ICMS><ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.50</pCredSN>"
                 "<vCredICMSSN>0." + i + "</vCredICMSSN></ICMSSN101></ICMS>"
                 "<ICMSUFDest><vBCUFDest>" + i + ".00</vBCUFDest><pFCPUFDest>2.00</pFCPUFDest>"
                 "<pICMSUFDest>18.00</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
                 "<pICMSInterPart>100.00</pICMSInterPart><vICMSUFDest>0.60</vICMSUFDest></ICMSUFDest>"
                 "<IS><CSTIS>000</CSTIS><cClassTribIS>" + i + "</cClassTribIS><vBCIS>1.00</vBCIS>"
                 "<pIS>1.0000</pIS><vIS>0.01</vIS></IS>"
                 "<IBSCBS><CST>000</CST><cClassTrib>00000" + i + "</cClassTrib><gIBSCBS><vBC>" + i +
                 ".00</vBC><gIBSUF><pIBSUF>0.1000</pIBSUF><gRed><pRedAliq>50.0000</pRedAliq>"
                 "<pAliqEfet>0.0500</pAliqEfet></gRed><vIBSUF>0.0" + i.substr(0, 1) + "</vIBSUF></gIBSUF>"
                 "<gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.01</vIBS>"
                 "<gCBS><pCBS>0.9000</pCBS><vCBS>0." + i + "</vCBS></gCBS></gIBSCBS>"
                 "<gIBSCBSMono><vTotIBSMonoItem>1.00</vTotIBSMonoItem><vTotCBSMonoItem>2.00</vTotCBSMonoItem>"
                 "</gIBSCBSMono></IBSCBS>",
                 "<impostoDevol><pDevol>" + i + ".00</pDevol><IPI><vIPIDevol>1.00</vIPIDevol></IPI></impostoDevol>");
    // A service item: it has ISSQN and no ICMS, and its product group holds just the common
    // fields.
    case 3:
      return det("",
                 "<ISSQN><vBC>" + i + ".00</vBC><vAliq>5.00</vAliq><vISSQN>2.50</vISSQN><cMunFG>3550308</cMunFG>"
                 "<cListServ>14." + i + "</cListServ><vDeducao>10.00</vDeducao><indISS>5</indISS>"
                 "<cServico>" + i + "</cServico><cMun>3550308</cMun><cPais>1058</cPais><nProcesso>P" + i +
                 "</nProcesso><indIncentivo>2</indIncentivo></ISSQN>");
    // The replaced stretch ends before the closing quote, so the start of the tag changes from
    // nItem="5 to nItem="05 for n = 4 and the rest of the item stays. With a planted text the zero
    // comes first too: x4 becomes 0x4.
    case 4:
      // The start tag written "0n" is not the one searched: every field reads as absent.
      return det("", "<ICMS><ICMS40><orig>2</orig><CST>40</CST></ICMS40></ICMS>").replace(
          0, ("<det nItem=\"" + num).size(), "<det nItem=\"0" + num);
    // Remainder 5: the shared ICMS variant ICMSPart, with pBCOp and UFST, and the untaxed IPI
    // variant IPINT.
    default:
      return det("",
                 "<ICMS><ICMSPart><orig>0</orig><CST>90</CST><vBC>" + i + ".00</vBC><pBCOp>50.00</pBCOp>"
                 "<UFST>RJ</UFST></ICMSPart></ICMS><IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>");
  }
}

// How a note is laid out. Nota rewrites the items' quotes just when aspas is the apostrophe, so
// aspas must be either that or the double quote.
struct TLayout {
  const char* nome;
  const char* entreItens;  // between the det groups
  char aspas;              // of the versao attribute and the nItem attributes
};

// A note of `quantos` items; each item listed in `erradas` carries a
// conversion error: in its nItem attribute when `noNumero`, in a date of
// its product (after some of its fields are read) otherwise.
std::string Nota(int quantos, const TLayout& layout, const std::vector<int>& erradas = {}, bool noNumero = false) {
  // The same quote is used for versao and, further down, for nItem. The two must agree, because
  // the items are looked for with the quote that versao uses.
  const std::string q(1, layout.aspas);
  std::string xml = "<nfeProc><NFe><infNFe versao=" + q + "4.00" + q +
                    " Id=" + q + "NFe35240112345678000199550010000000421000000421" + q + ">"
                    "<ide><cUF>35</cUF><nNF>42</nNF><tpNF>1</tpNF></ide>"
                    "<emit><CNPJ>12345678000199</CNPJ><xNome>Ferragens Pedra Azul Ltda</xNome></emit>";
  // k counts from 0 and nItem from 1: the entry 47 in erradas is the item that would otherwise be
  // written as nItem="48".
  for (int k = 0; k < quantos; ++k) {
    const bool errada = std::find(erradas.begin(), erradas.end(), k) != erradas.end();
    // The planted text carries k and not k + 1, so the error message can be matched with the entry
    // in erradas: entry 47 gives x47.
    std::string item = Item(k, k + 1, errada && noNumero ? "x" + std::to_string(k) : "");
    // The 8 is the length of </xProd>, so the group lands right behind that tag. Month 13 makes
    // the date impossible, and in kind 0 this rastro comes before the valid one.
    if (errada && !noNumero) item.insert(item.find("</xProd>") + 8, "<rastro><dFab>2024-13-45</dFab></rastro>");
    if (layout.aspas == '\'')
      for (auto p = item.find("nItem=\""); p != std::string::npos; p = item.find("nItem=\"", p)) {
        // p stands on the n of nItem and the quote is six characters further. The opening quote
        // has to be changed first: only then does the search from p find the closing one. A
        // changed attribute no longer matches the search text, which ends the loop.
        item[p + 6] = '\'';
        item[item.find('"', p)] = '\'';
      }
    xml += layout.entreItens + item;
  }
  return xml +
         "<total><ICMSTot><vProd>10.00</vProd><vNF>1234.56</vNF></ICMSTot></total>"
         "<transp><modFrete>9</modFrete></transp><infAdic><infCpl>Obrigado &amp; volte</infCpl></infAdic>"
         "</infNFe></NFe></nfeProc>";
}

// The outcome of one reading: the note's description and the error raised.
struct TResultado {
  // Taken from the note after a failed reading too, so the items kept up to the error can be
  // compared.
  std::string descricao;
  std::string erro;  // the type and message; empty when nothing was raised
};

// Reads the note with its items on two threads (when `paralelo`) or on one.
TResultado Ler(const std::string& xml, bool decodificar, bool paralelo) {
  // The threshold is shared by the whole program. With 2, a note of 300 items is long enough for
  // two threads; with INT_MAX it stays below the limit and is read in order. The value found here
  // is kept so it can be put back.
  const int antes = ItensParaLeituraParalela.exchange(paralelo ? 2 : INT_MAX);
  TNFe nfe;
  TNFeR leitor(nfe);
  leitor.Leitor.DecodificarEntidades = decodificar;
  leitor.Leitor.Arquivo = xml;
  TResultado r;
  try {
    leitor.LerXml();
  } catch (const std::exception& e) {
    // The type name has a form that depends on the compiler, which does not matter here: it is
    // compared with the name from another reading in the same program. It tells apart two errors
    // that have the same message.
    r.erro = std::string(typeid(e).name()) + ": " + e.what();
  }
  // The handler above falls through to this line, so the old threshold returns after a failed
  // reading as well and the next test starts from it.
  ItensParaLeituraParalela = antes;
  r.descricao = Descricao(nfe);
  return r;
}

// The failure and observer tests use the first layout alone; the first test runs through them all.
constexpr TLayout LAYOUTS[] = {
    {"items side by side", "", '"'},
    {"items on lines of their own", "\r\n    ", '"'},
    {"nItem in single quotes", " ", '\''},
};

class ItensEmParalelo : public ::testing::Test {
 protected:
  // With one core both readings would take the same path and the comparison would prove nothing.
  // hardware_concurrency may also return 0 when the number is unknown, and the tests are skipped
  // then too.
  void SetUp() override {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: the items are read on one thread";
  }
};

TEST_F(ItensEmParalelo, ReadEveryFieldAsTheReadingInOrder) {
  for (const TLayout& layout : LAYOUTS) {
    for (const bool decodificar : {false, true}) {
      SCOPED_TRACE(std::string(layout.nome) + (decodificar ? ", entities decoded" : ""));
      // One text serves the reading in order and the three parallel ones, so any difference comes
      // from the reading.
      const std::string xml = Nota(300, layout);
      const TResultado emOrdem = Ler(xml, decodificar, false);
      ASSERT_EQ(emOrdem.erro, "");
      // The fixture reads every kind of item with values.
      ASSERT_NE(emOrdem.descricao.find("10:DIESEL 296"), std::string::npos);
      // Item 297 is of kind 3 and its nProcesso is P297, four characters long. Finding it, and the
      // fuel text of item 296, shows that the reference itself reached the end of the note; two
      // equally empty descriptions would otherwise pass.
      ASSERT_NE(emOrdem.descricao.find("4:P297"), std::string::npos);
      // Repeated because the timing of the threads changes from run to run.
      for (int vez = 0; vez < 3; ++vez) EXPECT_EQ(Ler(xml, decodificar, true).descricao, emOrdem.descricao);
    }
  }
}

// The error raised and the items kept are those of the reading in order,
// whichever thread reads the failing items and whichever fails first.
TEST_F(ItensEmParalelo, TheFirstFailingItemWins) {
  // The entries of erradas must be in ascending order: the checks below take the first one as the
  // item that fails first.
  struct TCaso {
    std::vector<int> erradas;
    bool noNumero;
  };
  // Every item from the k-th on fails: both threads fail, and which of them
  // reaches the first failing item depends on where it lies and on timing.
  auto desde = [](int k) {
    // Lists k up to 299, so desde(47) gives 253 failing entries.
    std::vector<int> itens;
    for (; k < 300; ++k) itens.push_back(k);
    return itens;
  };
  // None of the first entries has remainder 4 by six. Item writes such an item with a zero in
  // front of its number, so its fields read as absent and a planted number would be 0x and not x.
  // A new case has to respect this for the message check below to hold.
  const TCaso casos[] = {
      {desde(47), false},
      {desde(53), false},
      {desde(63), true},
      {desde(71), false},
      {desde(79), true},
      {desde(95), false},
      {{5, 251}, false},   // an early item and a late one
      {{38, 39}, false},   // neighbours
      {{17, 290}, true},   // in the nItem attribute: the failing item is not kept
      {{3}, true},
      {{281}, false},      // only a late item
      {{0}, false},
      {{299}, true},
      {{31, 200}, false},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE("item " + std::to_string(caso.erradas[0]) + " and " + std::to_string(caso.erradas.size() - 1) +
                 " more" + (caso.noNumero ? ", in nItem" : ", in a date"));
    const std::string xml = Nota(300, LAYOUTS[0], caso.erradas, caso.noNumero);
    const TResultado emOrdem = Ler(xml, true, false);
    ASSERT_NE(emOrdem.erro, "");
    // Checks the reference before it is used: the error must be the planted one. A bad number
    // names its item, as in x63, but the planted dates are all alike, so there the message cannot
    // tell which item failed; the comparison of the items kept does that.
    ASSERT_NE(emOrdem.erro.find(caso.noNumero ? "nItem: x" + std::to_string(caso.erradas[0]) : "dFab"),
              std::string::npos)
        << emOrdem.erro;
    // More rounds than in the first test, since the outcome at stake depends on which thread
    // reaches its failing item first.
    for (int vez = 0; vez < 10; ++vez) {
      const TResultado paralelo = Ler(xml, true, true);
      EXPECT_EQ(paralelo.erro, emOrdem.erro);
      EXPECT_EQ(paralelo.descricao, emOrdem.descricao);
    }
  }
}

// An observer sees every value in reading order: the items are then read on
// one thread, whatever their count.
TEST_F(ItensEmParalelo, AnObserverSeesEveryValueInOrder) {
  // Indexed by the flag of the loop: 0 for the reading in order, 1 for the one that allows two
  // threads.
  std::vector<std::string> vistos[2];
  for (const bool paralelo : {false, true}) {
    // The lambda captures nothing, so the list to fill travels through the context pointer. The
    // observer is shared state and must be set before the reading starts.
    ObservadorDeLeitura = {[](void* contexto, std::string_view tag, const TValorCampo& valor) {
                             static_cast<std::vector<std::string>*>(contexto)->push_back(std::string(tag) + "=" +
                                                                                         valor.AsString());
                           },
                           &vistos[paralelo]};
    Ler(Nota(300, LAYOUTS[0]), true, paralelo);
    // The observer holds a pointer into a local array, so it is removed before that array goes out
    // of scope and before other tests read.
    ObservadorDeLeitura = {};
  }
  // 300 items of over 50 values each on average, that is more than 15000. Without this limit two
  // empty lists would count as equal.
  EXPECT_GT(vistos[0].size(), 300u * 50);
  EXPECT_EQ(vistos[1], vistos[0]);
}

}  // namespace
}  // namespace velmora
