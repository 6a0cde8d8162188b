// Enumerations of the NF-e alone (purpose, vehicle, weapon, scale, freight,
// layout version), their conversions, and the description texts the DANFE
// prints for freight, vehicles and weapons. Includes the shared enumerations.
#pragma once

#include <string>
#include <string_view>

#include "document/nfeConversao.h"

namespace velmora {

// fnCredito and fnDebito (5 and 6): credit and debit notes of the IBS/CBS rules.
enum class TnfeFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito };
enum class TnfeIndEscala { ieRelevante, ieNaoRelevante, ieNenhum };
enum class TnfeTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum class TnfeCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
enum class TnfeTipoArma { taUsoPermitido, taUsoRestrito };
enum class TnfeModalidadeFrete {
  mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
  mfProprioDestinatario, mfSemFrete
};
enum class TnfeVersaoDF { ve200, ve300, ve310, ve400 };

// ---------------------------------------------------------------------------
// Conversions (same rules as in nfeConversao.h)

TnfeFinalidadeNFe StrToFinNFe(bool& ok, std::string_view s);
std::string FinNFeToStr(TnfeFinalidadeNFe t);

// "" gives ieNenhum with ok true.
TnfeIndEscala StrToIndEscala(bool& ok, std::string_view s);
std::string IndEscalaToStr(TnfeIndEscala t);

TnfeTipoOperacao StrTotpOP(bool& ok, std::string_view s);
std::string tpOPToStr(TnfeTipoOperacao t);

TnfeCondicaoVeiculo StrTocondVeic(bool& ok, std::string_view s);
std::string condVeicToStr(TnfeCondicaoVeiculo t);

TnfeTipoArma StrTotpArma(bool& ok, std::string_view s);
std::string tpArmaToStr(TnfeTipoArma t);

TnfeModalidadeFrete StrTomodFrete(bool& ok, std::string_view s);
std::string modFreteToStr(TnfeModalidadeFrete t);

// ---------------------------------------------------------------------------
// Layout version

// <3.0 -> ve200; [3.0, 3.1) -> ve300; [3.1, 4.0) -> ve310; >=4.0 -> ve400.
// The 3.1 bound is taken in extended precision, so the double nearest 3.10
// (slightly above) gives ve310. NaN gives ve310 with ok false.
TnfeVersaoDF DblToVersaoDF(bool& ok, double versao);
// "2.00", "3.00", "3.10", "4.00"; empty for a value outside the enumeration.
std::string VersaoDFToStr(TnfeVersaoDF t);
// 2.0, 3.0, 3.1, 4.0; 0 for a value outside the enumeration.
double VersaoDFToDbl(TnfeVersaoDF t);

// ---------------------------------------------------------------------------
// Descriptions printed by the DANFE

// Freight text; the first two values read differently from layout 4.00 on
// ("0 - REMETENTE", "1 - DESTINATARIO").
std::string modFreteToDesStr(TnfeModalidadeFrete t, TnfeVersaoDF versao);

// Vehicle and weapon texts: the code, a hyphen and the words ("1-ACABADO").
// An unknown code gives the code followed directly by "NÃO DEFINIDO(A)" as
// each function notes.
std::string VeiculosRestricaoStr(int tpRest);                        // 5 -> "5NÃO DEFINIDO"
std::string VeiculosCorDENATRANStr(std::string_view cCorDENATRAN);   // "AB" -> "ABNÃO DEFINIDA"
std::string VeiculosCondicaoStr(TnfeCondicaoVeiculo condVeic);
std::string VeiculosVinStr(std::string_view VIN);                    // "R"/"N", else "NÃO DEFINIDA"
std::string VeiculosEspecieStr(int espVeic);                         // 9 -> "9NÃO DEFINIDA"
std::string VeiculosTipoStr(int tpVeic);                             // 99 -> "99NÃO DEFINIDO"
std::string VeiculosCombustivelStr(std::string_view tpComb);         // "X" -> "XNÃO DEFINIDO"
std::string VeiculosTipoOperStr(TnfeTipoOperacao tpOP);
std::string ArmaTipoStr(TnfeTipoArma tpArma);

}  // namespace velmora
