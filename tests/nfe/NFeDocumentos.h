// Small invented NF-e documents for the loading tests.
#pragma once

#include <string>

namespace velmora::test {

// The texts are pasted into the XML as they are, so a value with an ampersand or an angle bracket
// must be given already escaped.
struct Doc {
  int nNF = 101;
  std::string emitente = "Ferragens Lumiar Ltda";
  std::string produto = "Parafuso sextavado";
  std::string infCpl = "Entrega no balcao";
  // With 0 the document has no det element at all.
  int itens = 1;
  // Root element: "NFe", "nfeProc" or "procNFe" (the last two carry a protocol).
  std::string raiz = "NFe";
  // When false, infNFe has no Id attribute; the key then appears only in the protocol, if the root
  // carries one.
  bool comId = true;
  bool assinado = false;
  // Access key; empty: ChaveDoc(nNF).
  std::string chave = "";
  // Changing this or dhEmi does not change the key that ChaveDoc builds, which has its own fixed
  // CNPJ and month; set chave too when they must agree.
  std::string cnpjEmitente = "12345678000195";
  std::string natOp = "Venda";
  std::string dhEmi = "2024-01-15T10:30:00-03:00";
  // Written as given and not summed: each item says 75.00, whatever this total is.
  std::string vNF = "150.00";
};

// The 44-digit access key of a document with number nNF.
inline std::string ChaveDoc(int nNF) {
  // The 25 digits in front, nine for the number and ten behind make 44; 101 is padded to
  // 000000101. nNF must lie between 0 and 999999999, since the padding is an unsigned subtraction
  // from 9.
  std::string n = std::to_string(nNF);
  return "3524011234567800019555001" + std::string(9 - n.size(), '0') + n + "1000012340";
}

inline std::string DocumentoNFe(const Doc& d) {
  // The same key goes into the Id and the protocol's chNFe, so the two agree.
  const std::string chave = d.chave.empty() ? ChaveDoc(d.nNF) : d.chave;
  std::string itens;
  for (int i = 1; i <= d.itens; ++i)
    itens += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + std::to_string(i) +
             "</cProd><xProd>" + d.produto + "</xProd><qCom>2.0000</qCom><vProd>75.00</vProd>"
             "</prod><imposto><vTotTrib>0.00</vTotTrib></imposto></det>";
  const std::string id = d.comId ? " Id=\"NFe" + chave + "\"" : "";
  std::string nfe =
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\"" + id + ">"
      "<ide><cUF>35</cUF><natOp>" + d.natOp + "</natOp><mod>55</mod><serie>1</serie><nNF>" +
      std::to_string(d.nNF) +
      "</nNF><dhEmi>" + d.dhEmi + "</dhEmi><tpNF>1</tpNF><tpImp>1</tpImp>"
      "<tpEmis>1</tpEmis><tpAmb>2</tpAmb></ide>"
      "<emit><CNPJ>" + d.cnpjEmitente + "</CNPJ><xNome>" + d.emitente + "</xNome><enderEmit>"
      "<xLgr>Rua das Acacias</xLgr><nro>45</nro><cMun>3550308</cMun><UF>SP</UF></enderEmit></emit>"
      "<dest><CPF>12345678909</CPF><xNome>Marta Quintela</xNome></dest>" + itens +
      "<total><ICMSTot><vICMS>0.00</vICMS><vNF>" + d.vNF + "</vNF></ICMSTot></total>"
      "<infAdic><infCpl>" + d.infCpl + "</infCpl></infAdic></infNFe>" +
      (d.assinado ? "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/>"
                    "<SignatureValue>QUJD</SignatureValue></Signature>"
                  : "") +
      "</NFe>";
  // Any other root name wraps the note and adds a protocol with status 100.
  if (d.raiz == "NFe") return nfe;
  return "<" + d.raiz + " versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe +
         "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + chave +
         "</chNFe><nProt>135240000012345</nProt><cStat>100</cStat>"
         "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></" + d.raiz + ">";
}

// A registered event of the note with that key, as an event file holds it
// (procEventoNFe); tpEvento 110111 is a cancellation.
inline std::string EventoNFe(const std::string& chave, int cStat = 135,
                             const std::string& tpEvento = "110111") {
  // The event Id is "ID", the six-digit type, the key and sequence 01. cStat goes into the reply
  // (retEvento) only, and descEvento says Cancelamento for any tpEvento.
  return "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
         "<evento versao=\"1.00\"><infEvento Id=\"ID" + tpEvento + chave + "01\"><chNFe>" + chave +
         "</chNFe><tpEvento>" + tpEvento + "</tpEvento><detEvento versao=\"1.00\">"
         "<descEvento>Cancelamento</descEvento><nProt>135240000012345</nProt>"
         "<xJust>Pedido cancelado pelo cliente</xJust></detEvento></infEvento></evento>"
         "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>" + tpEvento + "</tpEvento><nProt>135240000099999</nProt></infEvento>"
         "</retEvento></procEventoNFe>";
}

// DocumentoNFe and EventoNFe write no XML declaration; a test that needs one puts this in front.
inline const std::string kDeclaracaoUTF8 = R"(<?xml version="1.0" encoding="UTF-8"?>)";

}  // namespace velmora::test
