// Portrait DANFE: recipient, pick-up and delivery places, invoice summary,
// duplicates and payments.
//
// The recipient box and the invoice summary are built from rows of the
// common height AltLinhaComun (H): the tables below hold the positions for
// the default H = 30, and AplicarParametros recomputes every top from H.
// The pick-up and delivery boxes have a fixed geometry. The duplicates and
// payments are fixed grids of numbered slots whose frame and band shrink to
// the rows actually filled.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "danfe/DANFeControlTable.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLRetratoLinhas.h"
#include "document/nfeNFe.h"
#include "util/VelUtil.h"
#include "util/VelValidador.h"

namespace velmora {

using namespace report;

namespace {

using namespace retrato;

// Shared by the slot labels of both grids, so changing it affects duplicates and payments alike.
// Weigh a larger size against kAltSlot and kAltLinhaGrade, which fix the height and pitch of the
// rows.
constexpr TFonteControle kFonteGrade = Fonte(9);

using TT = TTipoControle;

// ---------------------------------------------------------------- recipient

// Positions for H = 30 and a title 10 high (box top T = 11).
constexpr TDefControle kDestinatario[] = {
    {"RLDraw15", TT::Caixa, 0, 11, 740, 92},
    {"RLLabel18", TT::Rotulo, 0, 0, 116, 10, kFonteTitulo, kPapelTitulo, "DESTINATÁRIO / REMETENTE",
     kEsquerda, kOpNenhuma, "RLDraw15", HoldStyle::Relative},
    {"RLLabel32", TT::Rotulo, 3, 13, 80, 7, kFonteLegenda, kPapelLegenda, "NOME / RAZÃO SOCIAL"},
    {"rllDestNome", TT::RotuloFixo, 7, 28, 510, 14, kFonteValor, kPapelValor},
    {"RLLabel35", TT::Rotulo, 3, 43, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO"},
    {"rllDestEndereco", TT::RotuloFixo, 7, 58, 400, 14, kFonteValor, kPapelValor},
    {"RLLabel39", TT::Rotulo, 3, 73, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO"},
    {"rllDestCidade", TT::RotuloFixo, 7, 88, 298, 14, kFonteValor, kPapelValor},
    {"RLLabel40", TT::Rotulo, 319, 73, 41, 7, kFonteLegenda, kPapelLegenda, "FONE / FAX"},
    {"rllDestFone", TT::RotuloFixo, 323, 88, 146, 14, kFonteValor, kPapelValor},
    {"RLLabel36", TT::Rotulo, 413, 43, 69, 7, kFonteLegenda, kPapelLegenda, "BAIRRO / DISTRITO"},
    {"rllDestBairro", TT::RotuloFixo, 417, 58, 152, 14, kFonteValor, kPapelValor},
    {"RLLabel41", TT::Rotulo, 476, 73, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"rllDestUF", TT::RotuloFixo, 480, 88, 40, 14, kFonteValor, kPapelValor},
    {"RLLabel33", TT::Rotulo, 525, 13, 41, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF"},
    {"rllDestCNPJ", TT::RotuloFixo, 523, 28, 125, 14, kFonteValor, kPapelValor, {}, kCentro},
    {"RLLabel37", TT::Rotulo, 577, 43, 17, 7, kFonteLegenda, kPapelLegenda, "CEP"},
    {"rllDestCEP", TT::RotuloFixo, 575, 58, 73, 14, kFonteValor, kPapelValor, {}, kCentro},
    {"RLLabel42", TT::Rotulo, 525, 73, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"rllDestIE", TT::RotuloFixo, 529, 88, 116, 14, kFonteValor, kPapelValor},
    {"RLLabel34", TT::Rotulo, 650, 13, 68, 7, kFonteLegenda, kPapelLegenda, "DATA DA EMISSÃO"},
    {"rllEmissao", TT::RotuloFixo, 654, 28, 83, 14, kFonteValor, kPapelValor},
    {"RLLabel38", TT::Rotulo, 650, 43, 87, 7, kFonteLegenda, kPapelLegenda, "DATA SAÍDA / ENTRADA"},
    {"rllSaida", TT::RotuloFixo, 654, 58, 83, 14, kFonteValor, kPapelValor},
    {"RLLabel43", TT::Rotulo, 650, 73, 58, 7, kFonteLegenda, kPapelLegenda, "HORA DA SAÍDA"},
    {"rllHoraSaida", TT::RotuloFixo, 654, 88, 83, 14, kFonteValor, kPapelValor},
    {"RLDraw16", TT::LinhaH, 0, 42, 740, 1},
    {"RLDraw17", TT::LinhaH, 0, 72, 740, 1},
    {"RLDraw22", TT::LinhaV, 316, 72, 1, 31},
    {"RLDraw23", TT::LinhaV, 473, 72, 1, 31},
    {"RLDraw20", TT::LinhaV, 410, 42, 1, 31},
    {"RLDraw19", TT::LinhaV, 522, 12, 1, 31},
    {"RLDraw24", TT::LinhaV, 522, 72, 1, 31},
    {"RLDraw21", TT::LinhaV, 574, 42, 1, 31},
    {"RLDraw18", TT::LinhaV, 647, 12, 1, 91},
};

// Captions and values of each row of the recipient box, and the dividers
// that stand in the second and third rows only.
constexpr const char* kLegendasDestinatario1[] = {"RLLabel32", "RLLabel33", "RLLabel34"};
// The row lists matter to AplicarParametrosDestinatario alone: a label moved to another row of the
// box has to change list here too, or the recomputed tops put it back in its old row.
constexpr const char* kLegendasDestinatario2[] = {"RLLabel35", "RLLabel36", "RLLabel37", "RLLabel38"};
constexpr const char* kLegendasDestinatario3[] = {"RLLabel39", "RLLabel40", "RLLabel41", "RLLabel42",
                                                  "RLLabel43"};
// Named in the same column order as the captions of the row: name, document, issue date.
constexpr const char* kValoresDestinatario1[] = {"rllDestNome", "rllDestCNPJ", "rllEmissao"};
constexpr const char* kValoresDestinatario2[] = {"rllDestEndereco", "rllDestBairro", "rllDestCEP",
                                                 "rllSaida"};
constexpr const char* kValoresDestinatario3[] = {"rllDestCidade", "rllDestFone", "rllDestUF",
                                                 "rllDestIE", "rllHoraSaida"};
// These stand between the first and second inner lines, so their top follows H. RLDraw18 is in
// neither divider list because it crosses all three rows.
constexpr const char* kDivisoresDestinatario2[] = {"RLDraw20", "RLDraw21"};
constexpr const char* kDivisoresDestinatario3[] = {"RLDraw22", "RLDraw23", "RLDraw24"};
// RLDraw19 and RLDraw18 keep their design top: they start at the box's top
// line, 12 for the title's design height.
constexpr int kTopoDivisoresPrimeiraLinha = 12;

// ---------------------------------------------------------------- pick-up and delivery

constexpr TDefControle kRetirada[] = {
    {"RLDraw13", TT::Caixa, 1, 15, 740, 90},
    {"RLLabel3", TT::Rotulo, 0, 1, 159, 10, kFonteTitulo, kPapelTitulo,
     "INFORMAÇÕES DO LOCAL DE RETIRADA"},
    {"RLLabel5", TT::Rotulo, 4, 17, 80, 7, kFonteLegenda, kPapelLegenda, "NOME / RAZÃO SOCIAL", kCentro},
    {"RLLabel7", TT::Rotulo, 526, 17, 42, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF", kCentro},
    {"RLLabel6", TT::Rotulo, 650, 17, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL", kCentro},
    {"RLDraw14", TT::LinhaV, 523, 16, 1, 30},
    {"RLDraw28", TT::LinhaV, 647, 15, 1, 90},
    {"RLDraw36", TT::LinhaH, 2, 46, 740, 1},
    {"RLDraw42", TT::LinhaH, 2, 76, 740, 1},
    {"RLLabel8", TT::Rotulo, 3, 48, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO", kCentro},
    {"RLLabel15", TT::Rotulo, 482, 48, 68, 7, kFonteLegenda, kPapelLegenda, "BAIRRO / DISTRITO", kCentro},
    {"RLDraw43", TT::LinhaV, 480, 46, 1, 30},
    {"RLLabel17", TT::Rotulo, 650, 48, 17, 7, kFonteLegenda, kPapelLegenda, "CEP"},
    {"RLLabel46", TT::Rotulo, 5, 78, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO", kCentro},
    {"RLLabel47", TT::Rotulo, 612, 78, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"RLLabel57", TT::Rotulo, 650, 78, 60, 7, kFonteLegenda, kPapelLegenda, "TELEFONE / FAX", kCentro},
    {"RLDraw44", TT::LinhaV, 610, 76, 1, 30},
    {"RLLquadroRetiradaNome", TT::RotuloFixo, 7, 27, 513, 14, kFonteValor, kPapelValor},
    {"RLLquadroRetiradaDocumento", TT::RotuloFixo, 526, 27, 118, 14, kFonteValor, kPapelValor, {}, kCentro},
    {"RLLquadroRetiradaIE", TT::RotuloFixo, 650, 27, 87, 14, kFonteValor, kPapelValor},
    {"RLLquadroRetiradaEndereco", TT::RotuloFixo, 7, 58, 471, 14, kFonteValor, kPapelValor},
    {"RLLquadroRetiradaBairro", TT::RotuloFixo, 486, 58, 155, 14, kFonteValor, kPapelValor},
    {"RLLquadroRetiradaCEP", TT::RotuloFixo, 650, 58, 87, 14, kFonteValor, kPapelValor},
    {"RLLquadroRetiradaMunicipio", TT::RotuloFixo, 7, 88, 603, 14, kFonteValor, kPapelValor},
    {"RLLquadroRetiradaUF", TT::RotuloFixo, 617, 88, 31, 14, kFonteValor, kPapelValor},
    {"RLLquadroRetiradaTelefone", TT::RotuloFixo, 650, 88, 87, 14, kFonteValor, kPapelValor},
};

// The delivery box differs from the pick-up box by a few units, and its
// name caption is drawn last.
constexpr TDefControle kEntrega[] = {
    {"RLDraw37", TT::Caixa, 0, 16, 740, 90},
    {"RLLabel9", TT::Rotulo, 0, 1, 157, 10, kFonteTitulo, kPapelTitulo,
     "INFORMAÇÕES DO LOCAL DE ENTREGA"},
    {"RLLabel4", TT::Rotulo, 527, 17, 42, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF", kCentro},
    {"RLLabel11", TT::Rotulo, 650, 17, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL", kCentro},
    {"RLDraw27", TT::LinhaV, 522, 16, 3, 33},
    {"RLDraw31", TT::LinhaV, 647, 15, 1, 90},
    {"RLDraw25", TT::LinhaH, 0, 46, 740, 1},
    {"RLDraw32", TT::LinhaH, 0, 77, 740, 1},
    {"RLLabel13", TT::Rotulo, 3, 48, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO", kCentro},
    {"RLLabel14", TT::Rotulo, 482, 48, 68, 7, kFonteLegenda, kPapelLegenda, "BAIRRO / DISTRITO", kCentro},
    {"RLDraw26", TT::LinhaV, 480, 46, 1, 30},
    {"RLLabel22", TT::Rotulo, 650, 48, 17, 7, kFonteLegenda, kPapelLegenda, "CEP"},
    {"RLLabel27", TT::Rotulo, 5, 78, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO", kCentro},
    {"RLLabel44", TT::Rotulo, 612, 78, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"RLLabel45", TT::Rotulo, 650, 78, 60, 7, kFonteLegenda, kPapelLegenda, "TELEFONE / FAX", kCentro},
    {"RLDraw40", TT::LinhaV, 610, 76, 1, 30},
    {"RLLquadroEntregaNome", TT::RotuloFixo, 7, 27, 514, 14, kFonteValor, kPapelValor},
    {"RLLquadroEntregaDocumento", TT::RotuloFixo, 527, 27, 117, 14, kFonteValor, kPapelValor, {}, kCentro},
    {"RLLquadroEntregaIE", TT::RotuloFixo, 650, 27, 87, 14, kFonteValor, kPapelValor},
    {"RLLquadroEntregaEndereco", TT::RotuloFixo, 7, 58, 471, 14, kFonteValor, kPapelValor},
    {"RLLquadroEntregaBairro", TT::RotuloFixo, 486, 58, 155, 14, kFonteValor, kPapelValor},
    {"RLLquadroEntregaCep", TT::RotuloFixo, 650, 58, 87, 14, kFonteValor, kPapelValor},
    {"RLLquadroEntregaMunicipio", TT::RotuloFixo, 7, 88, 603, 14, kFonteValor, kPapelValor},
    {"RLLquadroEntregaUF", TT::RotuloFixo, 617, 88, 31, 14, kFonteValor, kPapelValor},
    {"RLLquadroEntregaTelefone", TT::RotuloFixo, 650, 88, 87, 14, kFonteValor, kPapelValor},
    {"RLLabel10", TT::Rotulo, 3, 17, 82, 7, kFonteLegenda, kPapelLegenda, "NOME / RAZÃO SOCIAL", kCentro},
};

// The value labels of a place box, in the order name, document,
// registration, street line, district, postal code, municipality, state,
// telephone.
struct TCamposLocal {
  // The position in the array is the only link between a label and its text: PreencherLocal writes
  // textos[i] into nomes[i]. Reordering one array without the other prints values in the wrong
  // fields.
  std::array<const char*, 9> nomes;
};
// Each name has to match a row of kRetirada, since the labels are looked up by name when the box
// is filled.
constexpr TCamposLocal kCamposRetirada{{"RLLquadroRetiradaNome", "RLLquadroRetiradaDocumento",
                                        "RLLquadroRetiradaIE", "RLLquadroRetiradaEndereco",
                                        "RLLquadroRetiradaBairro", "RLLquadroRetiradaCEP",
                                        "RLLquadroRetiradaMunicipio", "RLLquadroRetiradaUF",
                                        "RLLquadroRetiradaTelefone"}};
// The names are spelled out in full because the two boxes do not differ by prefix alone: the
// postal code label ends in "Cep" here and in "CEP" in the pick-up box.
constexpr TCamposLocal kCamposEntrega{{"RLLquadroEntregaNome", "RLLquadroEntregaDocumento",
                                       "RLLquadroEntregaIE", "RLLquadroEntregaEndereco",
                                       "RLLquadroEntregaBairro", "RLLquadroEntregaCep",
                                       "RLLquadroEntregaMunicipio", "RLLquadroEntregaUF",
                                       "RLLquadroEntregaTelefone"}};

// Fills a pick-up or delivery box; the band prints only for a place with a street.
void PreencherLocal(Band& ABanda, const TLocal& ALocal, const TCamposLocal& ACampos) {
  // The street decides for the whole box: a place with a name or document but no street stays
  // hidden. The early return then leaves the labels of the hidden band untouched.
  ABanda.SetVisible(!ALocal.xLgr.empty());
  if (!ABanda.Visible()) return;

  // Street, number and complement share one label. A number of "0" counts as no number, so "Rua
  // A", "0", "Sala 2" gives "Rua A - Sala 2", while number "10" gives "Rua A, 10 - Sala 2".
  std::string endereco = ALocal.xLgr;
  if (ALocal.nro != "0") endereco += ", " + ALocal.nro;
  if (!ALocal.xCpl.empty()) endereco += " - " + ALocal.xCpl;

  // Same order as TCamposLocal::nomes. Document, postal code and telephone are formatted here; the
  // other fields go in as the note holds them.
  const std::array<std::string, 9> textos = {
      ALocal.xNome,          FormatarCNPJouCPF(ALocal.CNPJCPF), ALocal.IE,
      endereco,              ALocal.xBairro,                    FormatarCEP(ALocal.CEP),
      ALocal.xMun,           ALocal.UF,                         FormatarFone(ALocal.fone)};
  for (std::size_t i = 0; i < textos.size(); ++i)
    TfrlDANFeRL::Ctl<Label>(ABanda, ACampos.nomes[i]).SetText(textos[i]);
}

// ---------------------------------------------------------------- invoice summary

constexpr int kTopoQuadroFatura = 12;  // C

// Positions for H = 30, before the invoice number moves the headings.
constexpr TDefControle kFaturaReal[] = {
    {"RLDraw12", TT::Caixa, 0, 12, 740, 31},
    {"RLLabel1", TT::Rotulo, 0, 1, 34, 10, kFonteTitulo, kPapelTitulo, "FATURA"},
    {"RlbDadoPagamento", TT::Rotulo, 7, 30, 13, 12, Fonte(9), kPapelValor, "01"},
    {"RlbDadoNumero", TT::Rotulo, 180, 30, 50, 12, Fonte(9), kPapelValor, {}, kCentro, kOpNenhuma,
     "RLLabelNUmero"},
    {"RlbDadoValorOriginal", TT::Rotulo, 264, 30, 57, 12, Fonte(9), kPapelValor, {}, kDireita,
     kOpNenhuma, "RLLabelValor"},
    {"RLLabel254", TT::Preenchimento, 1, 13, 737, 6},
    {"RLLabelPag", TT::Rotulo, 3, 13, 48, 7, kFonteLegenda, kPapelLegenda, "PAGAMENTO", kCentro},
    {"RLLabelNUmero", TT::Rotulo, 180, 13, 33, 7, kFonteLegenda, kPapelLegenda, "NÚMERO", kCentro},
    {"RLLabelValor", TT::Rotulo, 264, 13, 62, 7, kFonteLegenda, kPapelLegenda, "VALOR ORIGINAL", kCentro},
    {"RLLabelDupl", TT::Rotulo, 398, 13, 68, 7, kFonteLegenda, kPapelLegenda, "VALOR DESCONTO", kCentro},
    {"RLDraw7", TT::LinhaH, 0, 20, 740, 1},
    {"RlbDadoValorDesconto", TT::Rotulo, 398, 30, 57, 12, Fonte(9), kPapelValor, {}, kDireita,
     kOpNenhuma, "RLLabelDupl"},
    {"RLLabelLIQ", TT::Rotulo, 522, 13, 56, 7, kFonteLegenda, kPapelLegenda, "VALOR LÍQUIDO", kCentro},
    {"RlbDadoValorLiquido", TT::Rotulo, 522, 30, 57, 12, Fonte(9), kPapelValor, {}, kDireita,
     kOpNenhuma, "RLLabelLIQ"},
};

// The values that AplicarParametrosFaturaReal sets on one common top. They are listed apart from
// kColunasFatura because the payment text belongs to the row but has no heading that moves.
constexpr const char* kValoresFaturaReal[] = {"RlbDadoPagamento", "RlbDadoNumero",
                                              "RlbDadoValorOriginal", "RlbDadoValorDesconto",
                                              "RlbDadoValorLiquido"};
// Headings and values of the invoice number and amounts, with the lefts the
// headings take when the note has an invoice number.
struct TColunaFatura {
  // Heading whose left changes when there is an invoice number, and whose text is blanked when
  // there is none.
  const char* cabecalho;
  // Value under that heading. Its row in kFaturaReal names the heading as its holder, so
  // AdicionarFaturaReal sets a left on the heading alone.
  const char* valor;
  // Replaces the design left from kFaturaReal; the number heading, for example, goes from 180 to
  // 264.
  int leftComFatura;
};
// Left to right as printed. The four columns shift from 180, 264, 398 and 522 to 264, 439, 541 and
// 652, which widens the space beside the payment text at the left.
constexpr TColunaFatura kColunasFatura[] = {
    {"RLLabelNUmero", "RlbDadoNumero", 264},
    {"RLLabelValor", "RlbDadoValorOriginal", 439},
    {"RLLabelDupl", "RlbDadoValorDesconto", 541},
    {"RLLabelLIQ", "RlbDadoValorLiquido", 652},
};

// ---------------------------------------------------------------- grids

constexpr int kColunasGrade = 4;   // iColunas
// Distance from one row's top to the next. With slots 10 high it leaves 3 units between rows.
constexpr int kAltLinhaGrade = 13; // iAltLinha
// Space AjustaQuadro allows above the frame when it turns the frame's height into the band's
// height.
constexpr int kPosQuadro = 12;     // iPosQuadro
// Frame height for a single row, headings included: from top 12 it ends at 39, under slots that
// run from 26 to 36. Each further row adds kAltLinhaGrade.
constexpr int kAltQuadro1Linha = 27;
// Space kept in the band under the frame.
constexpr int kFolga = 5;
// First slot row, just below the heading line, which lies at 23 in the duplicates and 24 in the
// payments.
constexpr int kTopoPrimeiraLinhaGrade = 26;

// Fifteen rows of four. AjustaQuadro gives 14 * 13 + 27 = 209 for a full grid, the design height
// of rliFatura and its dividers, so a change here calls for new heights in the tables.
constexpr int kSlotsDuplicatas = 60;
// Four rows of four. A full grid needs 3 * 13 + 27 = 66, the design height of rliPagamentoReal and
// its dividers.
constexpr int kSlotsPagamentos = 16;

// Created before the slots. The frame's height here is that of a full grid; ManterDuplicatas cuts
// it down to the rows in use.
constexpr TDefControle kFaturaTopo[] = {
    {"rliFatura", TT::Caixa, 0, 12, 740, 209},
    {"RLLabel19", TT::Rotulo, 0, 1, 52, 10, kFonteTitulo, kPapelTitulo, "DUPLICATAS"},
};
// The vertical dividers are named after the frame plus a digit, rliFatura1 to rliFatura3.
// EsticarDivisores finds them by that pattern, so a divider named otherwise would keep its
// full-grid height.
constexpr TDefControle kFaturaCabecalho[] = {
    {"RLLabel12", TT::Preenchimento, 1, 13, 737, 10},
    {"rllCabFatura1", TT::Rotulo, 7, 14, 54, 7, kFonteLegenda, kPapelLegenda, "Nº DUPLICATA", kCentro},
    {"rllCabFatura4", TT::Rotulo, 191, 14, 54, 7, kFonteLegenda, kPapelLegenda, "Nº DUPLICATA", kCentro},
    {"rllCabFatura7", TT::Rotulo, 375, 14, 54, 7, kFonteLegenda, kPapelLegenda, "Nº DUPLICATA", kCentro},
    {"rllCabFatura10", TT::Rotulo, 559, 14, 54, 7, kFonteLegenda, kPapelLegenda, "Nº DUPLICATA", kCentro},
    {"rllCabFatura2", TT::Rotulo, 84, 14, 24, 7, kFonteLegenda, kPapelLegenda, "VENC.", kCentro},
    {"rllCabFatura5", TT::Rotulo, 268, 14, 24, 7, kFonteLegenda, kPapelLegenda, "VENC.", kCentro},
    {"rllCabFatura8", TT::Rotulo, 452, 14, 24, 7, kFonteLegenda, kPapelLegenda, "VENC.", kCentro},
    {"rllCabFatura11", TT::Rotulo, 636, 14, 24, 7, kFonteLegenda, kPapelLegenda, "VENC.", kCentro},
    {"rllCabFatura3", TT::Rotulo, 147, 14, 26, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"rllCabFatura6", TT::Rotulo, 331, 14, 26, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"rllCabFatura9", TT::Rotulo, 515, 14, 26, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"rllCabFatura12", TT::Rotulo, 699, 14, 26, 7, kFonteLegenda, kPapelLegenda, "VALOR", kCentro},
    {"RLDraw69", TT::LinhaH, 0, 23, 740, 1},
    {"rliFatura1", TT::LinhaV, 185, 12, 1, 209},
    {"rliFatura2", TT::LinhaV, 370, 12, 1, 209},
    {"rliFatura3", TT::LinhaV, 555, 12, 1, 209},
};

// The column headings here are the holders named by the payment slots, so this table is created
// before them.
constexpr TDefControle kPagamentoTopo[] = {
    {"rliPagamentoReal", TT::Caixa, 0, 11, 740, 66},
    {"RLLabel2", TT::Rotulo, 0, 1, 52, 10, kFonteTitulo, kPapelTitulo, "PAGAMENTO"},
    {"RLLabel81", TT::Preenchimento, 1, 12, 737, 13},
    {"RLDraw45", TT::LinhaH, 0, 24, 740, 1},
    {"RLLabelDescricao01", TT::Rotulo, 5, 14, 90, 7, kFonteLegenda, kPapelLegenda, "DESCRIÇÃO"},
    {"RLLabelDescricao02", TT::Rotulo, 192, 14, 90, 7, kFonteLegenda, kPapelLegenda, "DESCRIÇÃO"},
    {"RLLabelDescricao03", TT::Rotulo, 377, 14, 90, 7, kFonteLegenda, kPapelLegenda, "DESCRIÇÃO"},
    {"RLLabelDescricao04", TT::Rotulo, 562, 14, 90, 7, kFonteLegenda, kPapelLegenda, "DESCRIÇÃO"},
    {"RLLabelValor01", TT::RotuloFixo, 106, 14, 80, 7, kFonteLegenda, kPapelLegenda, "VALOR"},
    {"RLLabelValor02", TT::RotuloFixo, 289, 14, 80, 7, kFonteLegenda, kPapelLegenda, "VALOR"},
    {"RLLabelValor03", TT::RotuloFixo, 475, 14, 80, 7, kFonteLegenda, kPapelLegenda, "VALOR"},
    {"RLLabelValor04", TT::RotuloFixo, 656, 14, 80, 7, kFonteLegenda, kPapelLegenda, "VALOR"},
};
// Frame name plus a digit, as EsticarDivisores expects.
constexpr TDefControle kPagamentoDivisores[] = {
    {"rliPagamentoReal1", TT::LinhaV, 189, 11, 1, 66},
    {"rliPagamentoReal2", TT::LinhaV, 372, 11, 1, 66},
    {"rliPagamentoReal3", TT::LinhaV, 558, 11, 1, 66},
};

constexpr int kAltSlot = 10;

// Rows of numbered slots built from a pattern: the names are kept here so
// that the rows' views stay valid while the controls are created.
class TGradeSlots {
 public:
  // AQuantidade must cover every later Add. The rows hold views into the strings of FNomes, and a
  // reallocation would move those strings and leave earlier views dangling.
  explicit TGradeSlots(std::size_t AQuantidade) { FNomes.reserve(AQuantidade); }
  // Takes a row with an empty name and gives it ANome. The name is stored first, because the row
  // must point at the stored string and not at the parameter, which dies on return.
  void Add(std::string ANome, TDefControle ADef) {
    FNomes.push_back(std::move(ANome));
    ADef.nome = FNomes.back();
    FLinhas.push_back(ADef);
  }
  // The rows and the names they view live as long as this object. Passing Linhas() of a temporary
  // straight into a call is valid, as the temporary lasts until the call ends; keeping the
  // reference is not.
  const std::vector<TDefControle>& Linhas() const { return FLinhas; }

 private:
  // Owns the characters behind every nome in FLinhas. Moving the object keeps the vector's buffer
  // and so the views; a copy would hold rows that still point into the source's names.
  std::vector<std::string> FNomes;
  std::vector<TDefControle> FLinhas;
};

// Slot k (1 to 60) of the duplicates: number, due date and value.
TGradeSlots SlotsDuplicatas() {
  // Lefts by column, 0 to 3. Each slot is three labels side by side: number, due date, value.
  constexpr int kLeftNum[] = {3, 188, 373, 558};
  constexpr int kLeftData[] = {70, 255, 440, 624};
  constexpr int kLeftValor[] = {125, 310, 495, 679};
  // Three names per slot, 180 in all, which is exactly what the loop adds.
  TGradeSlots grade(3 * kSlotsDuplicatas);
  for (int k = 1; k <= kSlotsDuplicatas; ++k) {
    // Slots fill row by row, left to right. Slot 6 gives r = 5 / 4 = 1 and c = 5 % 4 = 1: second
    // row, second column.
    const int r = (k - 1) / kColunasGrade, c = (k - 1) % kColunasGrade;
    // Slot 6, in row 1, gets top 26 + 13 = 39; the last row, r = 14, gets 208 and ends at 218,
    // inside the full frame that ends at 221.
    const int top = kTopoPrimeiraLinhaGrade + kAltLinhaGrade * r;
    // These names count from 1, unlike the payment slots. ManterDuplicatas and limparLabels
    // rebuild them from the same number.
    const std::string n = std::to_string(k);
    // The design texts are samples; AdicionarFatura clears them.
    grade.Add("rllFatNum" + n, {{}, TT::RotuloFixo, kLeftNum[c], top, 66, kAltSlot, kFonteGrade, 0,
                                "000001-A", kEsquerda});
    grade.Add("rllFatData" + n, {{}, TT::RotuloFixo, kLeftData[c], top, 53, kAltSlot, kFonteGrade, 0,
                                 "01/01/2000", kDireita});
    grade.Add("rllFatValor" + n, {{}, TT::RotuloFixo, kLeftValor[c], top, 58, kAltSlot, kFonteGrade,
                                  0, "0,00", kDireita});
  }
  // Returned by move or built in place, either of which keeps the name views valid.
  return grade;
}

// Slot n (0 to 15) of the payments: description and value, each following
// its column's heading.
TGradeSlots SlotsPagamentos() {
  // Holder for each column's descriptions; the names must match the headings in kPagamentoTopo.
  constexpr std::string_view kCabDescricao[] = {"RLLabelDescricao01", "RLLabelDescricao02",
                                                "RLLabelDescricao03", "RLLabelDescricao04"};
  constexpr std::string_view kCabValor[] = {"RLLabelValor01", "RLLabelValor02", "RLLabelValor03",
                                            "RLLabelValor04"};
  // These lefts and those of the values repeat the lefts of the headings in kPagamentoTopo, so a
  // column that moves has to be changed in both places.
  constexpr int kLeftDescricao[] = {5, 192, 377, 562};
  constexpr int kLeftValor[] = {106, 289, 475, 656};
  // Two names per slot, 32 in all, as the loop adds.
  TGradeSlots grade(2 * kSlotsPagamentos);
  for (int n = 0; n < kSlotsPagamentos; ++n) {
    // Counting from 0, n needs no shift: slot 5 gives r = 1 and c = 1.
    const int r = n / kColunasGrade, c = n % kColunasGrade;
    const int top = kTopoPrimeiraLinhaGrade + kAltLinhaGrade * r;
    const std::string s = std::to_string(n);
    grade.Add("RLPagDescricao" + s, {{}, TT::Rotulo, kLeftDescricao[c], top, 90, kAltSlot,
                                     kFonteGrade, 0, "Dinheiro", kEsquerda, kOpNenhuma,
                                     kCabDescricao[c]});
    // The value of the first column sits one unit higher than the others.
    grade.Add("RLPagValor" + s, {{}, TT::RotuloFixo, kLeftValor[c], c == 0 ? top : top + 1, 80,
                                 kAltSlot, kFonteGrade, 0, "0,00", kEsquerda, kOpNenhuma,
                                 kCabValor[c]});
  }
  return grade;
}

}  // namespace

// ==================================================================== controls

void TfrlDANFeRLRetrato::CriarControlesDestinatario() {
  CriarControles(*rlbDestinatario, kDestinatario, RLNFe);
}

void TfrlDANFeRLRetrato::CriarControlesRetirada() { CriarControles(*rlbRetirada, kRetirada, RLNFe); }

void TfrlDANFeRLRetrato::CriarControlesEntrega() { CriarControles(*rlbEntrega, kEntrega, RLNFe); }

void TfrlDANFeRLRetrato::CriarControlesFaturaReal() {
  CriarControles(*rlbFaturaReal, kFaturaReal, RLNFe);
}

// The grids' bands take the height AjustaQuadro gives for the rows filled:
// their empty slots further down must not stretch them.
void TfrlDANFeRLRetrato::CriarControlesFatura() {
  rlbFatura->SetAutoSize(false);
  // The frame comes first, then the slots, then the headings with their background strip and the
  // dividers.
  CriarControles(*rlbFatura, kFaturaTopo, RLNFe);
  // The temporary grid lives until this call returns, so the names viewed by its rows are valid
  // throughout the creation.
  CriarControles(*rlbFatura, SlotsDuplicatas().Linhas(), RLNFe);
  CriarControles(*rlbFatura, kFaturaCabecalho, RLNFe);
}

void TfrlDANFeRLRetrato::CriarControlesPagamentoReal() {
  rlbPagamentoReal->SetAutoSize(false);
  // Has to precede the slots: each one names a heading from this table as its holder.
  CriarControles(*rlbPagamentoReal, kPagamentoTopo, RLNFe);
  CriarControles(*rlbPagamentoReal, SlotsPagamentos().Linhas(), RLNFe);
  // Kept in a table of their own so that the dividers are created after the slots they separate.
  CriarControles(*rlbPagamentoReal, kPagamentoDivisores, RLNFe);
}

// ==================================================================== row geometry

void TfrlDANFeRLRetrato::AplicarParametrosDestinatario() {
  // Every top below comes from H and the title's height, not from the current positions, so
  // running this again with the same values gives the same layout. With H = 30 and a title 10 high
  // it reproduces the table kDestinatario.
  const int H = fpDANFe->AltLinhaComun;
  Band& banda = *rlbDestinatario;

  Control& titulo = Ctl(banda, "RLLabel18");
  // The table ties the title to the box with a relative hold. It is released first because the
  // box's top is about to be derived from the title, and moving the box must not shift the title
  // in turn.
  titulo.SetHolder(nullptr);
  titulo.SetTop(0);
  // One unit below the title; a title 10 high gives T = 11.
  const int T = titulo.Height() + 1;

  Control& caixa = Ctl(banda, "RLDraw15");
  caixa.SetTop(T);
  // Three rows plus the border lines: 92 for H = 30.
  caixa.SetHeight(3 * H + 2);

  // Row k's top line lies at T + 1 + k H (the box's top line for row 0).
  PosicionarLinha(banda, T + 1, H, kLegendasDestinatario1, kValoresDestinatario1);
  // Second row, whose line lies at 42 for H = 30; the third row's lies at 72.
  PosicionarLinha(banda, T + 1 + H, H, kLegendasDestinatario2, kValoresDestinatario2);
  PosicionarLinha(banda, T + 1 + 2 * H, H, kLegendasDestinatario3, kValoresDestinatario3);
  Ctl(banda, "RLDraw16").SetTop(T + 1 + H);
  Ctl(banda, "RLDraw17").SetTop(T + 1 + 2 * H);
  // One unit more than the row, so that the divider touches the line above and the line below:
  // from 42, a height of 31 ends on the line at 72.
  PosicionarDivisores(banda, kDivisoresDestinatario2, T + 1 + H, H + 1);
  PosicionarDivisores(banda, kDivisoresDestinatario3, T + 1 + 2 * H, H + 1);
  Control& divisorCNPJ = Ctl(banda, "RLDraw19");
  // A constant and not T + 1: the two agree only while the title is 10 high.
  divisorCNPJ.SetTop(kTopoDivisoresPrimeiraLinha);
  divisorCNPJ.SetHeight(H + 1);
  Control& divisorDatas = Ctl(banda, "RLDraw18");
  divisorDatas.SetTop(kTopoDivisoresPrimeiraLinha);
  // Crosses the three rows: 91 units from 12 end at 102, the last unit of a box that starts at 11
  // and is 92 high.
  divisorDatas.SetHeight(3 * H + 1);

  // Two units are left under the box: 92 + 11 + 2 = 105 for H = 30.
  banda.SetHeight(caixa.Height() + caixa.Top() + 2);
}

void TfrlDANFeRLRetrato::AplicarParametrosFaturaReal() {
  // One row of the common height below the fixed top C. H = 30 gives a box 31 high, the heading
  // line at 20, the values at 30 and a band 45 high.
  const int H = fpDANFe->AltLinhaComun;
  const int C = kTopoQuadroFatura;
  Band& banda = *rlbFaturaReal;

  Control& caixa = Ctl(banda, "RLDraw12");
  caixa.SetTop(C);
  caixa.SetHeight(H + 1);

  // Stands for all five headings when the heading line is placed; they share the same design
  // height.
  Control& cabPagamento = Ctl(banda, "RLLabelPag");
  for (const char* nome : {"RLLabelPag", "RLLabelNUmero", "RLLabelValor", "RLLabelDupl", "RLLabelLIQ"})
    Ctl(banda, nome).SetTop(C + 1);
  Control& linhaCabecalho = Ctl(banda, "RLDraw7");
  // Uses the caption's height as it is now, not the design's 7, so the line stays under the
  // captions if that height has changed.
  linhaCabecalho.SetTop(C + 1 + cabPagamento.Height());
  // Ends the background strip one unit short of the heading line, so that it does not cover it:
  // with the line at 20 the height is 6, from 13 to 18.
  Ctl(banda, "RLLabel254").SetHeight(linhaCabecalho.Top() - C - 2);

  // Bottom-aligned on the row, but never above the heading line (a small H).
  int R = C + H - Ctl(banda, "RlbDadoPagamento").Height();
  // With H = 18 and a value 12 high, R would be 12 + 18 - 12 = 18, above the line at 20, so the
  // values go to 21 instead.
  if (R < linhaCabecalho.Top()) R = linhaCabecalho.Top() + 1;
  for (const char* nome : kValoresFaturaReal) Ctl(banda, nome).SetTop(R);

  // The box ends at C + H + 1, which leaves two units below it.
  banda.SetHeight(C + H + 3);
}

// ==================================================================== fillers

void TfrlDANFeRLA4::DefinirDestinatario() {
  const TDest& dest = fpNFe->Dest;
  const TenderDest& ender = dest.EnderDest;
  Band& banda = *rlbDestinatario;
  // Sets one label of the recipient band by name; the text is taken by value so that strings built
  // here can be moved in.
  auto texto = [&banda](std::string_view nome, std::string valor) {
    Ctl<Label>(banda, nome).SetText(std::move(valor));
  };

  // A foreign identification takes the place of the CNPJ or CPF and prints as given, without the
  // document mask.
  texto("rllDestCNPJ", dest.idEstrangeiro.empty() ? FormatarCNPJouCPF(dest.CNPJCPF) : dest.idEstrangeiro);
  texto("rllDestIE", dest.IE);
  texto("rllDestNome", dest.xNome);

  // Joined as in PreencherLocal except for the complement, which follows a plain space here: "Rua
  // A, 10 Sala 2". A number of "0" is dropped as there.
  std::string endereco = ender.xLgr;
  if (ender.nro != "0") endereco += ", " + ender.nro;
  if (!ender.xCpl.empty()) endereco += " " + ender.xCpl;
  texto("rllDestEndereco", std::move(endereco));
  texto("rllDestBairro", ender.xBairro);
  texto("rllDestCidade", ender.xMun);
  texto("rllDestUF", ender.UF);
  texto("rllDestCEP", FormatarCEP(ender.CEP));
  texto("rllDestFone", FormatarFone(ender.fone));

  DefinirDatasDestinatario();
}

void TfrlDANFeRLA4::DefinirDatasDestinatario() {
  const TIde& ide = fpNFe->Ide;
  Band& banda = *rlbDestinatario;
  // The time as the system's long time format prints it (Brazilian: hh:nn:ss).
  auto hora = [](TDateTime t) { return FormatDateTimeBr(t, "hh:nn:ss"); };

  Ctl<Label>(banda, "rllEmissao").SetText(FormatDateBr(ide.dEmi));
  // Zero means that no exit date was given; the field is left blank instead of showing the date
  // that zero encodes.
  Ctl<Label>(banda, "rllSaida").SetText(ide.dSaiEnt != 0 ? FormatDateBr(ide.dSaiEnt) : std::string());

  // Layout 2.00 keeps the exit time in its own field; later layouts carry it
  // inside the exit date-time, where midnight means "no time given".
  std::string horaSaida;
  // Tests for exactly 2.0: any other version, older ones included, takes the branch that reads the
  // time from dSaiEnt.
  if (fpNFe->infNFe.Versao() == 2.0) {
    if (ide.hSaiEnt != 0) horaSaida = hora(ide.hSaiEnt);
  } else {
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(ide.dSaiEnt, h, m, s, ms);
    // A missing dSaiEnt is zero, which decodes to midnight and so leaves the time blank as well.
    // An exit at 14:30 prints "14:30:00".
    if (h != 0 || m != 0 || s != 0 || ms != 0) horaSaida = hora(ide.dSaiEnt);
  }
  Ctl<Label>(banda, "rllHoraSaida").SetText(std::move(horaSaida));
}

void TfrlDANFeRLA4::DefinirEntrega() {
  PreencherLocal(*rlbEntrega, fpNFe->Entrega, kCamposEntrega);
}

void TfrlDANFeRLA4::DefinirRetirada() {
  PreencherLocal(*rlbRetirada, fpNFe->Retirada, kCamposRetirada);
}

// Decides whether the summary prints and fills it. The layout version governs the payment text and
// the visibility; the invoice number alone governs the columns.
void TfrlDANFeRLA4::AdicionarFaturaReal() {
  const TFat& fat = fpNFe->Cobr.Fat;
  const bool exibe = fpDANFe->ExibeCampoFatura;
  const bool temFatura = !fat.nFat.empty();
  Band& banda = *rlbFaturaReal;
  Label& pagamento = Ctl<Label>(banda, "RlbDadoPagamento");

  if (fpNFe->infNFe.Versao() < 4.0) {
    // Before layout 4.00 the payment indicator supplies the text, and soComFatura marks the kinds
    // that print only with an invoice number. For the others the band can show the payment text
    // alone.
    const TPagamentoFatura tipo = PagamentoFatura(fpNFe->Ide.indPag);
    pagamento.SetText(tipo.texto);
    banda.SetVisible(exibe && (temFatura || !tipo.soComFatura));
  } else {
    // From 4.00 on this column no longer shows a payment kind, so its heading is blanked and the
    // value serves as the title of the row.
    Ctl<Label>(banda, "RLLabelPag").SetText("");
    pagamento.SetText("DADOS DA FATURA");
    banda.SetVisible(exibe && temFatura);
  }

  if (temFatura) {
    // Moves the headings before their values are set; the values are tied to them as holders.
    for (const TColunaFatura& col : kColunasFatura) Ctl(banda, col.cabecalho).SetLeft(col.leftComFatura);
    Ctl<Label>(banda, "RlbDadoNumero").SetText(fat.nFat);
    Ctl<Label>(banda, "RlbDadoValorOriginal").SetText(FormatFloatBr(fat.vOrig));
    Ctl<Label>(banda, "RlbDadoValorDesconto").SetText(FormatFloatBr(fat.vDesc));
    Ctl<Label>(banda, "RlbDadoValorLiquido").SetText(FormatFloatBr(fat.vLiq));
  } else {
    // Needed even though the band may be visible: without an invoice number an older layout still
    // prints the payment text, and headings or zero amounts beside it would be misleading.
    for (const TColunaFatura& col : kColunasFatura) {
      Ctl<Label>(banda, col.cabecalho).SetText("");
      Ctl<Label>(banda, col.valor).SetText("");
    }
  }
}

void TfrlDANFeRLA4::AdicionarFatura() {
  // Without duplicates the band is hidden and the method ends before AjustaQuadro, whose formula
  // needs at least one filled slot.
  rlbFatura->SetVisible(fpNFe->Cobr.Dup.Count() > 0);
  if (!rlbFatura->Visible()) return;

  // Upper limit for both the clearing and the filling, so slots 1 to this number must exist in the
  // band.
  iQuantidadedeLabel = fSlotsDuplicatas;
  // Clears every slot first, because ManterDuplicatas writes only the slots it has data for and
  // the rest would print their sample texts.
  limparLabels(*rlbFatura, 1, iQuantidadedeLabel, "rllFatNum", "rllFatData", "rllFatValor");
  // Lets the first number label take the width of its text; the other slots are not changed here.
  Ctl<Label>(*rlbFatura, "rllFatNum1").SetAutoSize(true);
  ManterDuplicatas(iQuantidadedeLabel);
}

void TfrlDANFeRLA4::ManterDuplicatas(int AQuantidade) {
  const TDupCollection& dups = fpNFe->Cobr.Dup;
  // Duplicates beyond the number of slots are not printed: with 60 slots, 70 duplicates fill 60.
  const int n = std::min(dups.Count(), AQuantidade);
  for (int i = 0; i < n; ++i) {
    const TDupCollectionItem& dup = dups[i];
    // The collection counts from 0 and the slot names from 1.
    const std::string k = std::to_string(i + 1);
    Ctl<Label>(*rlbFatura, "rllFatNum" + k).SetText(dup.nDup);
    Ctl<Label>(*rlbFatura, "rllFatData" + k).SetText(FormatDateBr(dup.dVenc));
    Ctl<Label>(*rlbFatura, "rllFatValor" + k).SetText(FormatFloatBr(dup.vDup));
  }

  // Must run before the two heights are read. They are members shared with the payments grid, so
  // they hold the values of the last call. Six duplicates take two rows: frame 40, band 57.
  AjustaQuadro(n);
  rlbFatura->SetHeight(iAltBand);
  Control& quadro = Ctl(*rlbFatura, "rliFatura");
  quadro.SetHeight(iAltQuadro);
  // Comes after the frame has its final height, since the dividers copy it.
  EsticarDivisores(*rlbFatura, quadro, "rliFatura");
}

void TfrlDANFeRLA4::AdicionarInformacoesPagamento() {
  rlbPagamentoReal->SetVisible(fpDANFe->ExibeCampoDePagamento == TnfeInformacoesDePagamento::eipQuadro &&
                               fpNFe->pag.Count() > 0);
  if (!rlbPagamentoReal->Visible()) return;

  iQuantidadedeLabel = fSlotsPagamentos;
  // Payment slots count from 0, hence the last index one below the quantity. "VAZIO" tells
  // limparLabels that these slots have two labels and not three.
  limparLabels(*rlbPagamentoReal, 0, iQuantidadedeLabel - 1, "RLPagDescricao", "RLPagValor", "VAZIO");
  ManterInformacoesPagamento(iQuantidadedeLabel);
}

void TfrlDANFeRLA4::ManterInformacoesPagamento(int AQuantidade) {
  const TpagCollection& pags = fpNFe->pag;
  // As with the duplicates, entries beyond the available slots are left out.
  const int n = std::min(pags.Count(), AQuantidade);
  for (int i = 0; i < n; ++i) {
    // No shift is needed: slot names and the collection both start at 0.
    const std::string s = std::to_string(i);
    Ctl<Label>(*rlbPagamentoReal, "RLPagDescricao" + s).SetText(FormaPagamentoToDescricao(pags[i].tPag));
    Ctl<Label>(*rlbPagamentoReal, "RLPagValor" + s).SetText(FormatFloatBr(pags[i].vPag));
  }

  // Overwrites the heights left by the duplicates grid, so they are used right away. Nine payments
  // take three rows: frame 2 * 13 + 27 = 53, band 70.
  AjustaQuadro(n);
  rlbPagamentoReal->SetHeight(iAltBand);
  Control& quadro = Ctl(*rlbPagamentoReal, "rliPagamentoReal");
  quadro.SetHeight(iAltQuadro);
  EsticarDivisores(*rlbPagamentoReal, quadro, "rliPagamentoReal");
}

// ValueRepeticao is the last index cleared, not a count. Each name is a prefix plus the index, so
// the whole range must exist in the band.
void TfrlDANFeRLA4::limparLabels(const report::Container& ABanda, int ValueInicio, int ValueRepeticao,
                                  std::string_view ValueLbl1, std::string_view ValueLbl2,
                                  std::string_view ValueLbl3) {
  const bool terceiro = ValueLbl3 != "VAZIO";
  for (int i = ValueInicio; i <= ValueRepeticao; ++i) {
    const std::string n = std::to_string(i);
    Ctl<Label>(ABanda, std::string(ValueLbl1) + n).SetText("");
    Ctl<Label>(ABanda, std::string(ValueLbl2) + n).SetText("");
    if (terceiro) Ctl<Label>(ABanda, std::string(ValueLbl3) + n).SetText("");
  }
}

void TfrlDANFeRLA4::EsticarDivisores(const Band& ABanda, const Control& AQuadro,
                                     std::string_view APrefixo) {
  // Tries the prefix with every single digit and skips names that are not there, so a grid may
  // have fewer dividers. The frame itself has no digit and is not matched; a divider numbered 10
  // or above would be missed.
  for (int k = 0; k <= 9; ++k)
    if (Control* divisor = ABanda.Find(std::string(APrefixo) + std::to_string(k)))
      AtribuirDePara(AQuadro, {divisor});
}

// Turns a number of filled slots into iAltQuadro and iAltBand, which the caller applies to its
// frame and band. Expects at least 1, which both callers ensure by returning early on an empty
// collection.
void TfrlDANFeRLRetrato::AjustaQuadro(int iQuantlinhas) {
  int iLinhas = iQuantlinhas / kColunasGrade;
  // A partly filled row counts as a whole one: 4 slots take one row, 5 take two.
  if (iQuantlinhas % kColunasGrade != 0) ++iLinhas;
  // The height for one row already includes the headings, so only the rows after the first add
  // their pitch: 13 slots make four rows and 3 * 13 + 27 = 66.
  iAltQuadro = iLinhas == 1 ? kAltQuadro1Linha : (iLinhas - 1) * kAltLinhaGrade + kAltQuadro1Linha;
  // One row gives 27 + 12 + 5 = 44.
  iAltBand = iAltQuadro + kPosQuadro + kFolga;
}

// Copies top and height but leaves left and width alone, so each divider keeps its column. The
// pointers are dereferenced unchecked and must not be null; EsticarDivisores passes only controls
// it has found.
void TfrlDANFeRLA4::AtribuirDePara(const Control& ValueDe, std::initializer_list<Control*> ValuePara) {
  for (Control* c : ValuePara) {
    c->SetTop(ValueDe.Top());
    c->SetHeight(ValueDe.Height());
  }
}

}  // namespace velmora
