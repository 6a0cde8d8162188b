// Small invented NF-e documents for the loading tests.
#pragma once

#include <string>

namespace velmora::test {

struct Doc {
  int nNF = 101;
  std::string emitente = "Ferragens Lumiar Ltda";
  std::string produto = "Parafuso sextavado";
  std::string infCpl = "Entrega no balcao";
  int itens = 1;
  // Root element: "NFe", "nfeProc" or "procNFe" (the last two carry a protocol).
  std::string raiz = "NFe";
  bool comId = true;
  bool assinado = false;
};

// The 44-digit access key of a document with number nNF.
inline std::string ChaveDoc(int nNF) {
  std::string n = std::to_string(nNF);
  return "3524011234567800019555001" + std::string(9 - n.size(), '0') + n + "1000012340";
}

inline std::string DocumentoNFe(const Doc& d) {
  std::string itens;
  for (int i = 1; i <= d.itens; ++i)
    itens += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + std::to_string(i) +
             "</cProd><xProd>" + d.produto + "</xProd><qCom>2.0000</qCom><vProd>75.00</vProd>"
             "</prod><imposto><vTotTrib>0.00</vTotTrib></imposto></det>";
  const std::string id = d.comId ? " Id=\"NFe" + ChaveDoc(d.nNF) + "\"" : "";
  std::string nfe =
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\"" + id + ">"
      "<ide><cUF>35</cUF><natOp>Venda</natOp><mod>55</mod><serie>1</serie><nNF>" +
      std::to_string(d.nNF) +
      "</nNF><dhEmi>2024-01-15T10:30:00-03:00</dhEmi><tpNF>1</tpNF><tpImp>1</tpImp>"
      "<tpEmis>1</tpEmis><tpAmb>2</tpAmb></ide>"
      "<emit><CNPJ>12345678000195</CNPJ><xNome>" + d.emitente + "</xNome><enderEmit>"
      "<xLgr>Rua das Acacias</xLgr><nro>45</nro><cMun>3550308</cMun><UF>SP</UF></enderEmit></emit>"
      "<dest><CPF>12345678909</CPF><xNome>Marta Quintela</xNome></dest>" + itens +
      "<total><ICMSTot><vICMS>0.00</vICMS><vNF>150.00</vNF></ICMSTot></total>"
      "<infAdic><infCpl>" + d.infCpl + "</infCpl></infAdic></infNFe>" +
      (d.assinado ? "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo/>"
                    "<SignatureValue>QUJD</SignatureValue></Signature>"
                  : "") +
      "</NFe>";
  if (d.raiz == "NFe") return nfe;
  return "<" + d.raiz + " versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe +
         "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + ChaveDoc(d.nNF) +
         "</chNFe><nProt>135240000012345</nProt><cStat>100</cStat>"
         "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></" + d.raiz + ">";
}

inline const std::string kDeclaracaoUTF8 = R"(<?xml version="1.0" encoding="UTF-8"?>)";

}  // namespace velmora::test
