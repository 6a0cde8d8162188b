// Landscape DANFE: the blocks below the header, printed once on page 1:
// recipient, pick-up and delivery places, invoice summary, duplicates,
// payments, tax totals (with the IBS/CBS/IS block) and transport.
//
// Every block is one box from x 0 to 997 whose strip left of x 32 holds
// its title, turned. The recipient, invoice summary, tax and transport
// boxes are built from rows of AltLinhaComun (H): the tables hold the
// positions for H = 30 and AplicarParametros recomputes the tops from H.
// The pick-up and delivery boxes have a fixed geometry; the duplicates and
// payments are grids of 15 slots, five per row.
#include <algorithm>
#include <string>
#include <vector>

#include "danfe/DANFeControlTable.h"
#include "danfe/DANFeIBSCBSIS.h"
#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "danfe/VelNFeDANFeRLPaisagemLinhas.h"
#include "document/nfeNFe.h"
#include "util/VelUtil.h"

namespace velmora {

using namespace report;

namespace {

using namespace paisagem;
using enum TTipoControle;

// The x of the line that closes the title strip. The grid and invoice tables also use literal
// widths that rest on it, such as 965, so a change here must be carried into those rows.
constexpr int F = kLinhaFaixaTitulo;  // 32
// 997 - 32 = 965, so a horizontal line that starts at the strip ends on the right edge of the box.
constexpr int kLarguraCelulas = 997 - F;  // lines from the strip to the box's right edge

// ---------------------------------------------------------------- recipient

constexpr TDefControle kDestinatario[] = {
    {"quadroDestinatarioExterno", Caixa, 0, 0, 997, 91},
    {"RLDraw13", LinhaV, F, 0, 1, 91},
    {"RLDraw16", LinhaH, F, 30, kLarguraCelulas, 1},
    {"RLDraw17", LinhaH, F, 60, kLarguraCelulas, 1},
    Titulo("rllTituloDestinatario1", kTituloPrimeiro, "DESTINATÁRIO"),
    Titulo("rllTituloDestinatario2", kTituloSegundo, "/ REMETENTE"),
    {"RLLabel32", Rotulo, 35, 1, 80, 7, kFonteLegenda, kPapelLegenda, "NOME / RAZÃO SOCIAL"},
    {"rllDestNome", RotuloFixo, 39, 16, 689, 14, kFonteValor, kPapelValor},
    {"RLLabel33", Rotulo, 741, 1, 41, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF"},
    {"rllDestCNPJ", RotuloFixo, 745, 16, 132, 14, kFonteValor, kPapelValor},
    {"RLLabel34", Rotulo, 882, 1, 68, 7, kFonteLegenda, kPapelLegenda, "DATA DA EMISSÃO"},
    {"rllEmissao", RotuloFixo, 886, 16, 108, 14, kFonteValor, kPapelValor},
    {"RLLabel35", Rotulo, 35, 31, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO"},
    {"rllDestEndereco", RotuloFixo, 39, 46, 542, 14, kFonteValor, kPapelValor},
    {"RLLabel36", Rotulo, 589, 31, 69, 7, kFonteLegenda, kPapelLegenda, "BAIRRO / DISTRITO"},
    {"rllDestBairro", RotuloFixo, 593, 46, 194, 14, kFonteValor, kPapelValor},
    {"RLLabel37", Rotulo, 793, 31, 17, 7, kFonteLegenda, kPapelLegenda, "CEP"},
    {"rllDestCEP", RotuloFixo, 797, 46, 80, 14, kFonteValor, kPapelValor},
    {"RLLabel38", Rotulo, 882, 31, 87, 7, kFonteLegenda, kPapelLegenda, "DATA SAÍDA / ENTRADA"},
    {"rllSaida", RotuloFixo, 886, 46, 108, 14, kFonteValor, kPapelValor},
    {"RLLabel39", Rotulo, 35, 61, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO"},
    {"rllDestCidade", RotuloFixo, 39, 76, 457, 14, kFonteValor, kPapelValor},
    {"RLLabel40", Rotulo, 503, 61, 41, 7, kFonteLegenda, kPapelLegenda, "FONE / FAX"},
    {"rllDestFone", RotuloFixo, 507, 76, 171, 14, kFonteValor, kPapelValor},
    {"RLLabel41", Rotulo, 684, 61, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"rllDestUF", RotuloFixo, 688, 76, 47, 14, kFonteValor, kPapelValor},
    {"RLLabel42", Rotulo, 741, 61, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"rllDestIE", RotuloFixo, 745, 76, 132, 14, kFonteValor, kPapelValor},
    {"RLLabel43", Rotulo, 882, 61, 58, 7, kFonteLegenda, kPapelLegenda, "HORA DA SAÍDA"},
    {"rllHoraSaida", RotuloFixo, 886, 76, 108, 14, kFonteValor, kPapelValor},
    {"RLDraw19", LinhaV, 738, 0, 1, 30},
    {"RLDraw20", LinhaV, 586, 30, 1, 30},
    {"RLDraw21", LinhaV, 790, 30, 1, 30},
    {"RLDraw22", LinhaV, 500, 60, 1, 30},
    {"RLDraw23", LinhaV, 681, 60, 1, 30},
    {"RLDraw24", LinhaV, 738, 60, 1, 30},
    {"RLDraw18", LinhaV, 879, 0, 1, 91},
};

// The name lists split the recipient table into its three rows, so that
// AplicarParametrosDestinatario can place each row by H. A control added to the table must also go
// into one of these lists, or it keeps its top for H = 30 while its row moves.
constexpr const char* kLegendasDest1[] = {"RLLabel32", "RLLabel33", "RLLabel34"};
constexpr const char* kLegendasDest2[] = {"RLLabel35", "RLLabel36", "RLLabel37", "RLLabel38"};
constexpr const char* kLegendasDest3[] = {"RLLabel39", "RLLabel40", "RLLabel41", "RLLabel42", "RLLabel43"};
// Values stand in the same column order as the captions of their row: rllDestNome belongs under
// RLLabel32, rllDestCNPJ under RLLabel33 and rllEmissao under RLLabel34.
constexpr const char* kValoresDest1[] = {"rllDestNome", "rllDestCNPJ", "rllEmissao"};
constexpr const char* kValoresDest2[] = {"rllDestEndereco", "rllDestBairro", "rllDestCEP", "rllSaida"};
constexpr const char* kValoresDest3[] = {"rllDestCidade", "rllDestFone", "rllDestUF", "rllDestIE",
                                         "rllHoraSaida"};
// Dividers that span a single row. RLDraw18 is not listed because it crosses all three rows, and
// RLDraw13 because it closes the title strip; both get their height separately.
constexpr const char* kDivisoresDest1[] = {"RLDraw19"};
constexpr const char* kDivisoresDest2[] = {"RLDraw20", "RLDraw21"};
constexpr const char* kDivisoresDest3[] = {"RLDraw22", "RLDraw23", "RLDraw24"};

// ---------------------------------------------------------------- pick-up and delivery

// Fixed geometry: a box from 1 to 64, row line at 30. The strip line and
// the row-2 dividers end on the box's bottom line, and the row line on its
// right edge.
constexpr TDefControle kRetirada[] = {
    {"QuandoRetiradaExterno", Caixa, 0, 1, 998, 63},
    {"QuandoRetiradaColuna1", LinhaV, F, 1, 1, 63},
    {"QuandoRetiradaLinha", LinhaH, F, 30, 998 - F, 1},
    Titulo("rllTituloRetirada1", kTituloPrimeiro, "INFORMAÇÕES"),
    Titulo("rllTituloRetirada2", kTituloSegundo, "DE RETIRADA"),
    {"RLLabelRetiradaNome", Rotulo, 34, 3, 80, 7, kFonteLegenda, kPapelLegenda, "NOME / RAZÃO SOCIAL"},
    {"RLLabelRetiradaDocumento", Rotulo, 722, 3, 41, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF"},
    {"RLLabelRetiradaIE", Rotulo, 814, 3, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"RLLabelRetiradaTelefone", Rotulo, 910, 3, 60, 7, kFonteLegenda, kPapelLegenda, "TELEFONE / FAX"},
    {"RLLabelRetiradaEndereco", Rotulo, 35, 32, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO"},
    {"RLLabelRetiradaBairro", Rotulo, 482, 32, 69, 7, kFonteLegenda, kPapelLegenda, "BAIRRO / DISTRITO"},
    {"RLLabelRetiradaCEP", Rotulo, 650, 32, 17, 7, kFonteLegenda, kPapelLegenda, "CEP"},
    {"RLLabelRetiradaMunicipio", Rotulo, 716, 32, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO"},
    {"RLLabelRetiradaUF", Rotulo, 972, 32, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"RLLquadroRetiradaNome", RotuloFixo, 35, 13, 669, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaDocumento", RotuloFixo, 722, 13, 80, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaIE", RotuloFixo, 817, 13, 80, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaTelefone", RotuloFixo, 910, 10, 80, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaEndereco", RotuloFixo, 35, 45, 436, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaBairro", RotuloFixo, 486, 45, 155, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaCEP", RotuloFixo, 650, 45, 60, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaMunicipio", RotuloFixo, 717, 45, 244, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroRetiradaUF", RotuloFixo, 970, 45, 23, 14, kFonteValor, kPapelValorLocal},
    {"RLDrawRetirada1", LinhaV, 720, 1, 1, 29},
    {"RLDrawRetirada2", LinhaV, 810, 1, 1, 29},
    {"RLDrawRetirada3", LinhaV, 908, 1, 1, 29},
    {"RLDrawRetirada4", LinhaV, 480, 30, 1, 34},
    {"RLDrawRetirada5", LinhaV, 647, 30, 1, 34},
    {"RLDrawRetirada6", LinhaV, 710, 30, 1, 34},
    {"RLDrawRetirada7", LinhaV, 968, 30, 1, 34},
};

// Same geometry as the pick-up box: row 1 dividers run from 1 to 30 (1 + 29) and row 2 dividers
// from 30 to 64 (30 + 34), the bottom of the box. The postcode value is spelled
// RLLquadroEntregaCep here but RLLquadroRetiradaCEP there, so the names cannot be derived by
// swapping one word.
constexpr TDefControle kEntrega[] = {
    {"QuandoEntregaExterno", Caixa, 0, 1, 998, 63},
    {"QuandoEntregaColuna1", LinhaV, F, 1, 1, 63},
    {"QuandoEntregaLinha", LinhaH, F, 30, 998 - F, 1},
    Titulo("rllTituloEntrega1", kTituloPrimeiro, "INFORMAÇÕES", Negrito(7)),
    Titulo("rllTituloEntrega2", kTituloSegundo, "DE ENTREGA"),
    {"RLLabelEntregaNome", Rotulo, 35, 3, 80, 7, kFonteLegenda, kPapelLegenda, "NOME / RAZÃO SOCIAL"},
    {"RLLabelEntregaDocumento", Rotulo, 722, 3, 41, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF"},
    {"RLLabelEntregaIE", Rotulo, 814, 3, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"RLLabelEntregaTelefone", Rotulo, 910, 3, 60, 7, kFonteLegenda, kPapelLegenda, "TELEFONE / FAX"},
    {"RLLabelEntregaEndereco", Rotulo, 35, 32, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO"},
    {"RLLabelEntregaBairro", Rotulo, 482, 32, 69, 7, kFonteLegenda, kPapelLegenda, "BAIRRO / DISTRITO"},
    {"RLLabelEntregaCEP", Rotulo, 650, 32, 17, 7, kFonteLegenda, kPapelLegenda, "CEP"},
    {"RLLabelEntregaMunicipio", Rotulo, 716, 32, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO"},
    {"RLLabelEntregaUF", Rotulo, 970, 32, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"RLLquadroEntregaNome", RotuloFixo, 35, 13, 669, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaDocumento", RotuloFixo, 722, 13, 80, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaIE", RotuloFixo, 814, 13, 80, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaTelefone", RotuloFixo, 910, 13, 80, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaEndereco", RotuloFixo, 35, 45, 436, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaBairro", RotuloFixo, 486, 45, 155, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaCep", RotuloFixo, 650, 45, 60, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaMunicipio", RotuloFixo, 717, 45, 244, 14, kFonteValor, kPapelValorLocal},
    {"RLLquadroEntregaUF", RotuloFixo, 970, 45, 23, 14, kFonteValor, kPapelValorLocal},
    {"RLDrawEntrega1", LinhaV, 720, 1, 1, 29},
    {"RLDrawEntrega2", LinhaV, 810, 1, 1, 29},
    {"RLDrawEntrega3", LinhaV, 908, 1, 1, 29},
    {"RLDrawEntrega4", LinhaV, 480, 30, 1, 34},
    {"RLDrawEntrega5", LinhaV, 647, 30, 1, 34},
    {"RLDrawEntrega6", LinhaV, 710, 30, 1, 34},
    {"RLDrawEntrega7", LinhaV, 968, 30, 1, 34},
};

// ---------------------------------------------------------------- invoice summary

constexpr TDefControle kFaturaReal[] = {
    {"RLDrawFaturareal", Caixa, 0, 0, 997, 34},
    {"RLDraw8", LinhaV, F, 0, 1, 34},
    {"RLLabel5", Preenchimento, 33, 1, 962, 6},
    {"RLDraw27", LinhaH, F, 8, 965, 1},
    Titulo("rllTituloFatura", kTituloUnico, "FATURA"),
    {"RLLabelPag", Rotulo, 63, 1, 48, 7, kFonteLegenda, kPapelLegenda, "PAGAMENTO", kCentro},
    {"RLLabelNUmero", Rotulo, 300, 1, 33, 7, kFonteLegenda, kPapelLegenda, "NÚMERO", kCentro},
    {"RLLabelValor", Rotulo, 384, 1, 62, 7, kFonteLegenda, kPapelLegenda, "VALOR ORIGINAL", kCentro},
    {"RLLabelDupl", Rotulo, 518, 1, 68, 7, kFonteLegenda, kPapelLegenda, "VALOR DESCONTO", kCentro},
    {"RLLabelLIQ", Rotulo, 642, 1, 56, 7, kFonteLegenda, kPapelLegenda, "VALOR LÍQUIDO", kCentro},
    {"RlbDadoPagamento", Rotulo, 39, 18, 13, 12, Fonte(9), kPapelValor, "01"},
    {"RlbDadoNumero", Rotulo, 300, 18, 50, 12, Fonte(9), kPapelValor, {}, kCentro, kOpNenhuma,
     "RLLabelNUmero"},
    {"RlbDadoValorOriginal", Rotulo, 384, 18, 57, 12, Fonte(9), kPapelValor, {}, kDireita, kOpNenhuma,
     "RLLabelValor"},
    {"RlbDadoValorDesconto", Rotulo, 518, 18, 57, 12, Fonte(9), kPapelValor, {}, kDireita, kOpNenhuma,
     "RLLabelDupl"},
    {"RlbDadoValorLiquido", Rotulo, 642, 18, 57, 12, Fonte(9), kPapelValor, {}, kDireita, kOpNenhuma,
     "RLLabelLIQ"},
};

// Headings and values are moved as two groups, each to one common top. The value labels other than
// the payment one also name their heading as holder in the table.
constexpr const char* kCabecalhosFaturaReal[] = {"RLLabelPag", "RLLabelNUmero", "RLLabelValor",
                                                 "RLLabelDupl", "RLLabelLIQ"};
constexpr const char* kValoresFaturaReal[] = {"RlbDadoPagamento", "RlbDadoNumero", "RlbDadoValorOriginal",
                                              "RlbDadoValorDesconto", "RlbDadoValorLiquido"};

// ---------------------------------------------------------------- grids

constexpr int kColunasGrade = 5;
// Five steps of 193 from the strip at 32 end at 997, the right edge of the box: 32 + 5 * 193 =
// 997.
constexpr int kPassoColuna = 193;
// Height of one slot row, and also what AjustaQuadro adds to the frame for each row after the
// first.
constexpr int kAltLinhaGrade = 12;
// Frame height with one row of slots: the first row starts at 15 and takes 12, which makes 27. The
// three constants have to change together.
constexpr int kAltQuadro1Linha = 27;
// Leaves room above the slots for the headings and for the line under them, drawn at 12.
constexpr int kTopoPrimeiraLinhaGrade = 15;
// Each entry is 32 plus a multiple of the column step: 32, 225, 418, 611, 804. The first one
// doubles as the line of the title strip.
constexpr int kDivisoresGrade[] = {F, 225, 418, 611, 804};

// Rows built from a pattern keep their names here while the table lives.
class TTabela {
 public:
  // The name is stored apart from the row because a row merely refers to its text, and names put
  // together at run time need an owner.
  void Add(std::string ANome, TDefControle ADef) {
    FNomes.push_back(std::move(ANome));
    FLinhas.push_back(ADef);
  }
  // The rows, each named (valid while the table lives and is not changed).
  const std::vector<TDefControle>& Linhas() {
    // The names are linked here and not in Add, because a growing vector moves its strings and a
    // short text lives inside the string object itself. A link made earlier could point to freed
    // memory. Calling this twice just links the rows again.
    for (std::size_t i = 0; i < FLinhas.size(); ++i) FLinhas[i].nome = FNomes[i];
    return FLinhas;
  }

 private:
  std::vector<std::string> FNomes;
  std::vector<TDefControle> FLinhas;
};

// Duplicates: frame, dividers, headings of the five columns, then the 15 slots.
TTabela TabelaFatura() {
  // Gives 69 rows in all: the frame, five dividers, the heading background, the heading line, the
  // title, 15 headings and three fields for each of the 15 slots.
  TTabela t;
  t.Add("rliFatura", {{}, Caixa, 0, 0, 997, kAltQuadro1Linha});
  for (int i = 0; i < kColunasGrade; ++i)
    t.Add("rliFatura" + std::to_string(i + 1), {{}, LinhaV, kDivisoresGrade[i], 0, 1, kAltQuadro1Linha});
  t.Add("RLLabel12", {{}, Preenchimento, 33, 1, 962, 11});
  t.Add("RLDraw69", {{}, LinhaH, F, 12, 965, 1});
  t.Add("rllFatura", Titulo({}, 16, "DUPLICATA"));
  constexpr std::string_view kCabecalhos[] = {"Nº DUPLICATA", "VENC.", "VALOR"};
  constexpr int kLeftCabecalho[] = {39, 124, 187};
  // Headings are numbered through all the columns, three to each. The "VENC." of the third column
  // (c = 2, j = 1) is the eighth, so it is rllCabFatura8, at x 124 + 386 = 510.
  int n = 0;
  for (int c = 0; c < kColunasGrade; ++c)
    for (int j = 0; j < 3; ++j)
      t.Add("rllCabFatura" + std::to_string(++n),
            {{}, Rotulo, kLeftCabecalho[j] + kPassoColuna * c, 3, 40, 7, kFonteLegenda, kPapelLegenda,
             kCabecalhos[j], kCentro});
  for (int k = 1; k <= 15; ++k) {
    // Slots are numbered from 1, so 1 is taken off before dividing. Slot 8 gives row 7 / 5 = 1 and
    // column 7 % 5 = 2, which puts it at top 15 + 12 = 27 with an offset of 386.
    const int r = (k - 1) / kColunasGrade, c = (k - 1) % kColunasGrade;
    const int top = kTopoPrimeiraLinhaGrade + kAltLinhaGrade * r;
    const int x = kPassoColuna * c;
    const std::string s = std::to_string(k);
    // In the first column the three fields run from 35 to 222, inside the dividers at 32 and 225;
    // the other columns repeat this with the offset x.
    t.Add("rllFatNum" + s, {{}, RotuloFixo, 35 + x, top, 70, 10, Fonte(9), 0, {}, kEsquerda});
    t.Add("rllFatData" + s, {{}, RotuloFixo, 106 + x, top, 57, 10, Fonte(9), 0, {}, kDireita});
    t.Add("rllFatValor" + s, {{}, RotuloFixo, 162 + x, top, 60, 10, Fonte(9), 0, {}, kDireita});
  }
  return t;
}

// Payments: the same frame; each slot follows its column's headings.
TTabela TabelaPagamento() {
  // Numbering differs from the duplicates: dividers and slots start at 0 here. The horizontal line
  // takes the next name, rliPagamentoReal5, so a sixth divider would clash with it.
  TTabela t;
  t.Add("rliPagamentoReal", {{}, Caixa, 0, 0, 997, kAltQuadro1Linha});
  for (int i = 0; i < kColunasGrade; ++i)
    t.Add("rliPagamentoReal" + std::to_string(i),
          {{}, LinhaV, kDivisoresGrade[i], 0, 1, kAltQuadro1Linha});
  t.Add("RLLabel108", {{}, Preenchimento, 33, 1, 962, 11});
  t.Add("rliPagamentoReal5", {{}, LinhaH, F, 12, 965, 1});
  t.Add("rllPagamento", Titulo({}, 16, "PAGAMENTO", Negrito(7)));
  // The lefts are listed one by one because they do not follow the 193 step exactly: the third is
  // 422, where 39 + 2 * 193 would give 425.
  constexpr int kLeftDescricao[] = {39, 232, 422, 616, 810};
  constexpr int kLeftValor[] = {140, 329, 520, 710, 904};
  for (int c = 0; c < kColunasGrade; ++c) {
    // Headings are numbered 01 to 05 by column, unlike the slots below, which count from 0.
    // AncorarPagamentos relies on this same spelling.
    const std::string s = "0" + std::to_string(c + 1);
    t.Add("RLLabelDescricao" + s,
          {{}, Rotulo, kLeftDescricao[c], 3, 40, 7, kFonteLegenda, kPapelLegenda, "DESCRIÇÃO"});
    t.Add("RLLabelValor" + s,
          {{}, RotuloFixo, kLeftValor[c], 3, 80, 7, kFonteLegenda, kPapelLegenda, "VALOR"});
  }
  for (int n = 0; n < 15; ++n) {
    // Slot 7 falls in row 1, column 2, so RLPagDescricao7 stands at x 422 and top 27, and
    // RLPagValor7 at x 520 on the same top.
    const int r = n / kColunasGrade, c = n % kColunasGrade;
    const int top = kTopoPrimeiraLinhaGrade + kAltLinhaGrade * r;
    const std::string s = std::to_string(n);
    t.Add("RLPagDescricao" + s, {{}, Rotulo, kLeftDescricao[c], top, 90, 10, Fonte(9), 0, {}, kEsquerda});
    // In the last two columns the value stands one unit below its description: slot 8 is in column
    // 3, so its value is at top 28 and its description at 27.
    t.Add("RLPagValor" + s,
          {{}, RotuloFixo, kLeftValor[c], c >= 3 ? top + 1 : top, 80, 10, Fonte(9), 0, {}, kEsquerda});
  }
  return t;
}

// Each payment slot follows its column's headings.
void AncorarPagamentos(Band& ABanda) {
  // Runs after CriarControles, because both the slot and its heading must exist to be found by
  // name.
  for (int n = 0; n < 15; ++n) {
    // Turns the slot number, which starts at 0, into the heading number, which starts at 1: slot 7
    // gives 7 % 5 + 1 = 3, so it is held by RLLabelDescricao03 and RLLabelValor03.
    const std::string coluna = "0" + std::to_string(n % kColunasGrade + 1);
    const std::string s = std::to_string(n);
    TfrlDANFeRL::Ctl(ABanda, "RLPagDescricao" + s)
        .SetHolder(&TfrlDANFeRL::Ctl(ABanda, "RLLabelDescricao" + coluna));
    TfrlDANFeRL::Ctl(ABanda, "RLPagValor" + s).SetHolder(&TfrlDANFeRL::Ctl(ABanda, "RLLabelValor" + coluna));
  }
}

// A grid's turned title: the short text when fewer than six slots are
// filled, in a font small enough for the frame, centred on the band.
void TituloGrade(Band& ABanda, AngleLabel& ATitulo, const Control& AQuadro, int AFilled,
                 std::string_view ALongo, std::string_view ACurto) {
  // Auto-size is switched on first, so that the label's height follows its text and font; the loop
  // below depends on that to see the effect of each smaller size.
  ATitulo.SetAutoSize(true);
  // Up to five filled slots take one row and leave a frame of 27, too low for the long word at a
  // readable size. The sixth slot opens a second row, and the long text is used.
  ATitulo.SetText(std::string(AFilled < 6 ? ACurto : ALongo));
  // The turned text needs its length in height and keeps 3 units clear of the frame: in a frame of
  // 27 it may be 24 high. The font goes down by half a point at a time and the loop ends once it
  // is at 4 or less, even if the text is still too long.
  while (ATitulo.Height() > AQuadro.Height() - 3 && ATitulo.GetFont().size > 4) {
    Font f = ATitulo.GetFont();
    f.size -= 0.5;
    ATitulo.SetFont(f);
  }
  // Uses the band's height, so the band must already have its final height when this is called;
  // that is why the callers run the shared filler first.
  ATitulo.SetTop((ABanda.Height() - ATitulo.Height()) / 2);
}

// ---------------------------------------------------------------- tax totals

constexpr TDefControle kImposto[] = {
    {"RLDraw29", Caixa, 0, 0, 997, 61},
    {"rliDivImposto0", LinhaV, F, 0, 1, 61},
    {"RLDraw30", LinhaH, F, 30, kLarguraCelulas, 1},
    {"RLLabel25", Preenchimento, 790, 30, 205, 29},
    Titulo("rllTituloImposto1", kTituloPrimeiro, "CÁLCULO"),
    Titulo("rllTituloImposto2", kTituloSegundo, "DO IMPOSTO"),
    {"rllTituloBaseICMS", Rotulo, 35, 1, 100, 7, kFonteLegenda, kPapelLegenda, "BASE DE CÁLCULO DO ICMS"},
    {"rllBaseICMS", RotuloFixo, 39, 16, 140, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllTituloValorICMS", Rotulo, 185, 1, 60, 7, kFonteLegenda, kPapelLegenda, "VALOR DO ICMS"},
    {"rllValorICMS", RotuloFixo, 189, 16, 142, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllTituloBaseICMSST", Rotulo, 337, 1, 120, 7, kFonteLegenda, kPapelLegenda,
     "BASE CÁLC. ICMS SUBSTITUIÇÃO"},
    {"rllBaseICMSST", RotuloFixo, 341, 16, 142, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllTituloValorICMSST", Rotulo, 489, 1, 115, 7, kFonteLegenda, kPapelLegenda,
     "VALOR DO ICMS SUBSTITUIÇÃO"},
    {"rllValorICMSST", RotuloFixo, 493, 16, 142, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rllTituloTotalTributos", Rotulo, 641, 1, 125, 7, kFonteLegenda, kPapelLegenda,
     "VALOR APROXIMADO DOS TRIBUTOS"},
    {"rllTotalTributos", RotuloFixo, 645, 16, 141, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel48", Rotulo, 792, 1, 110, 7, kFonteLegenda, kPapelLegenda, "VALOR TOTAL DOS PRODUTOS"},
    {"rllTotalProdutos", RotuloFixo, 796, 16, 194, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel49", Rotulo, 35, 31, 65, 7, kFonteLegenda, kPapelLegenda, "VALOR DO FRETE"},
    {"rllValorFrete", RotuloFixo, 39, 46, 138, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel50", Rotulo, 187, 31, 72, 7, kFonteLegenda, kPapelLegenda, "VALOR DO SEGURO"},
    {"rllValorSeguro", RotuloFixo, 191, 46, 137, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel51", Rotulo, 342, 31, 40, 7, kFonteLegenda, kPapelLegenda, "DESCONTO"},
    {"rllDescontos", RotuloFixo, 345, 46, 136, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel52", Rotulo, 490, 31, 120, 7, kFonteLegenda, kPapelLegenda, "OUTRAS DESPESAS ACESSÓRIAS"},
    {"rllAcessorias", RotuloFixo, 494, 46, 140, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel53", Rotulo, 641, 31, 55, 7, kFonteLegenda, kPapelLegenda, "VALOR DO IPI"},
    {"rllValorIPI", RotuloFixo, 646, 46, 141, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel54", Rotulo, 792, 31, 90, 7, kFonteLegenda, kPapelLegenda, "VALOR TOTAL DA NOTA"},
    {"rllTotalNF", RotuloFixo, 796, 46, 194, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"rliDivImposto1", LinhaV, 182, 0, 1, 30},
    {"rliDivImposto2", LinhaV, 334, 0, 1, 30},
    {"rliDivImposto3", LinhaV, 486, 0, 1, 30},
    {"rliDivImposto4", LinhaV, 638, 0, 1, 30},
    {"rliDivImposto5", LinhaV, 789, 0, 1, 30},
    {"RLDraw33", LinhaV, 182, 30, 1, 30},
    {"RLDraw34", LinhaV, 334, 30, 1, 30},
    {"RLDraw35", LinhaV, 486, 30, 1, 30},
    {"RLDraw6", LinhaV, 638, 30, 1, 30},
    {"RLDraw12", LinhaV, 789, 30, 1, 30},
};

// Captions of the first tax row, in the column order of kValoresImposto1. The same rule holds as
// for the recipient: a control left out of these lists stays at its design top.
constexpr const char* kLegendasImposto1[] = {"rllTituloBaseICMS", "rllTituloValorICMS",
                                             "rllTituloBaseICMSST", "rllTituloValorICMSST",
                                             "rllTituloTotalTributos", "RLLabel48"};
constexpr const char* kValoresImposto1[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST",
                                            "rllValorICMSST", "rllTotalTributos", "rllTotalProdutos"};
// Second tax row, with the freight, insurance, discount, other expenses, IPI and the note's total.
constexpr const char* kLegendasImposto2[] = {"RLLabel49", "RLLabel50", "RLLabel51",
                                             "RLLabel52", "RLLabel53", "RLLabel54"};
constexpr const char* kValoresImposto2[] = {"rllValorFrete", "rllValorSeguro", "rllDescontos",
                                            "rllAcessorias", "rllValorIPI", "rllTotalNF"};
// The first row has its own dividers, separate from those of the second although both sets start
// at the same x (182, 334, 486, 638, 789), so one row can be laid out anew without touching the
// other. rliDivImposto0 spans both rows and is sized on its own.
constexpr const char* kDivisoresImposto1[] = {"rliDivImposto1", "rliDivImposto2", "rliDivImposto3",
                                              "rliDivImposto4", "rliDivImposto5"};
// Second-row dividers. They start at c + H, right where those of the first row end.
constexpr const char* kDivisoresImposto2[] = {"RLDraw33", "RLDraw34", "RLDraw35", "RLDraw6", "RLDraw12"};

// ---------------------------------------------------------------- transport

constexpr TDefControle kTransporte[] = {
    {"rliTransp", Caixa, 0, 0, 997, 92},
    {"rliTransp6", LinhaV, F, 0, 1, 92},
    {"RLDraw38", LinhaH, F, 30, kLarguraCelulas, 1},
    {"RLDraw39", LinhaH, F, 60, kLarguraCelulas, 1},
    Titulo("rllTituloTransp1", kTituloPrimeiro, "TRANSPORTADOR"),
    Titulo("rllTituloTransp2", kTituloSegundo, "VOL. TRANSP."),
    {"RLLabel55", Rotulo, 35, 1, 55, 7, kFonteLegenda, kPapelLegenda, "RAZÃO SOCIAL"},
    {"rllTransNome", RotuloFixo, 39, 16, 460, 14, kFonteValor, kPapelValor},
    {"RLLabel56", Rotulo, 503, 1, 70, 7, kFonteLegenda, kPapelLegenda, "FRETE POR CONTA"},
    {"rllTransModFrete", RotuloFixo, 507, 16, 106, 14, kFonteValor, kPapelValor},
    {"RLLabel59", Rotulo, 619, 1, 50, 7, kFonteLegenda, kPapelLegenda, "CÓDIGO ANTT"},
    {"rllTransCodigoANTT", RotuloFixo, 623, 16, 67, 14, kFonteValor, kPapelValor},
    {"RLLabel60", Rotulo, 696, 1, 70, 7, kFonteLegenda, kPapelLegenda, "PLACA DO VEÍCULO"},
    {"rllTransPlaca", RotuloFixo, 700, 16, 71, 14, kFonteValor, kPapelValor},
    {"RLLabel61", Rotulo, 776, 1, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"rllTransUFPlaca", RotuloFixo, 780, 16, 25, 14, kFonteValor, kPapelValor},
    {"RLLabel62", Rotulo, 810, 1, 41, 7, kFonteLegenda, kPapelLegenda, "CNPJ / CPF"},
    {"rllTransCNPJ", RotuloFixo, 812, 16, 183, 14, kFonteValor, kPapelValor},
    {"RLLabel63", Rotulo, 35, 31, 42, 7, kFonteLegenda, kPapelLegenda, "ENDEREÇO"},
    {"rllTransEndereco", RotuloFixo, 39, 46, 460, 14, kFonteValor, kPapelValor},
    {"RLLabel64", Rotulo, 503, 31, 38, 7, kFonteLegenda, kPapelLegenda, "MUNICÍPIO"},
    {"rllTransCidade", RotuloFixo, 507, 46, 265, 14, kFonteValor, kPapelValor},
    {"RLLabel65", Rotulo, 776, 31, 11, 7, kFonteLegenda, kPapelLegenda, "UF"},
    {"rllTransUF", RotuloFixo, 780, 46, 25, 14, kFonteValor, kPapelValor},
    {"RLLabel66", Rotulo, 810, 31, 82, 7, kFonteLegenda, kPapelLegenda, "INSCRIÇÃO ESTADUAL"},
    {"rllTransIE", RotuloFixo, 812, 46, 183, 14, kFonteValor, kPapelValor},
    {"RLLabel67", Rotulo, 35, 61, 50, 7, kFonteLegenda, kPapelLegenda, "QUANTIDADE"},
    {"rllTransQTDE", RotuloFixo, 39, 76, 79, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel68", Rotulo, 126, 61, 35, 7, kFonteLegenda, kPapelLegenda, "ESPÉCIE"},
    {"rllTransEspecie", RotuloFixo, 130, 76, 158, 14, kFonteValor, kPapelValor},
    {"RLLabel69", Rotulo, 293, 61, 30, 7, kFonteLegenda, kPapelLegenda, "MARCA"},
    {"rllTransMarca", RotuloFixo, 297, 76, 202, 14, kFonteValor, kPapelValor},
    {"RLLabel70", Rotulo, 503, 61, 45, 7, kFonteLegenda, kPapelLegenda, "NUMERAÇÃO"},
    {"rllTransNumeracao", RotuloFixo, 507, 76, 102, 14, kFonteValor, kPapelValor},
    {"RLLabel71", Rotulo, 618, 61, 45, 7, kFonteLegenda, kPapelLegenda, "PESO BRUTO"},
    {"rllTransPesoBruto", RotuloFixo, 623, 76, 178, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLLabel72", Rotulo, 810, 61, 50, 7, kFonteLegenda, kPapelLegenda, "PESO LÍQUIDO"},
    {"rllTransPesoLiq", RotuloFixo, 812, 76, 178, 14, kFonteValor, kPapelValor, {}, kDireita},
    {"RLDraw41", LinhaV, 500, 0, 1, 30},
    {"RLDraw47", LinhaV, 616, 0, 1, 30},
    {"RLDraw48", LinhaV, 693, 0, 1, 30},
    {"RLDraw49", LinhaV, 773, 0, 1, 60},
    {"RLDraw70", LinhaV, 500, 30, 1, 30},
    {"rliTransp1", LinhaV, 123, 60, 1, 32},
    {"rliTransp2", LinhaV, 290, 60, 1, 32},
    {"rliTransp3", LinhaV, 500, 60, 1, 32},
    {"rliTransp4", LinhaV, 615, 60, 1, 32},
    {"rliTransp5", LinhaV, 806, 0, 1, 92},
};

// First transport row: carrier, freight mode, ANTT code, plate, state and tax number.
constexpr const char* kLegendasTransp1[] = {"RLLabel55", "RLLabel56", "RLLabel59",
                                            "RLLabel60", "RLLabel61", "RLLabel62"};
constexpr const char* kValoresTransp1[] = {"rllTransNome",  "rllTransModFrete", "rllTransCodigoANTT",
                                           "rllTransPlaca", "rllTransUFPlaca",  "rllTransCNPJ"};
// The second row has four fields, fewer than its neighbours, because the address and the town are
// wider.
constexpr const char* kLegendasTransp2[] = {"RLLabel63", "RLLabel64", "RLLabel65", "RLLabel66"};
constexpr const char* kValoresTransp2[] = {"rllTransEndereco", "rllTransCidade", "rllTransUF",
                                           "rllTransIE"};
// Third row, with the volumes. These captions and values are placed as for a single line; the box
// and its dividers grow below them when the note has more volumes.
constexpr const char* kLegendasTransp3[] = {"RLLabel67", "RLLabel68", "RLLabel69",
                                            "RLLabel70", "RLLabel71", "RLLabel72"};
constexpr const char* kValoresTransp3[] = {"rllTransQTDE",      "rllTransEspecie",   "rllTransMarca",
                                           "rllTransNumeracao", "rllTransPesoBruto", "rllTransPesoLiq"};
// Just the lines confined to row 1. RLDraw49 crosses two rows, RLDraw70 belongs to row 2 and the
// rliTransp lines reach the bottom of the box, so AplicarParametrosTransporte sizes those one by
// one.
constexpr const char* kDivisoresTransp1[] = {"RLDraw41", "RLDraw47", "RLDraw48"};

// The turned titles of a block built from rows, fitted to its box.
void AjustarTitulos(const Band& ABanda, const Control& ACaixa, std::initializer_list<const char*> ANomes) {
  // Fits each title against the box as it is now, so callers must set the height of the box first.
  for (const char* nome : ANomes) AjustarTitulo(TfrlDANFeRL::Ctl(ABanda, nome), ACaixa);
}

}  // namespace

// ==================================================================== controls

void TfrlDANFeRLPaisagem::CriarControlesDestinatario() {
  // The titles are not fitted here, since the height of the box still depends on AltLinhaComun;
  // AplicarParametrosDestinatario fits them once it is known.
  CriarControles(*rlbDestinatario, kDestinatario, RLNFe);
}

void TfrlDANFeRLPaisagem::CriarControlesRetirada() {
  CriarControles(*rlbRetirada, kRetirada, RLNFe);
  // The box has a fixed height, so its titles can be fitted as soon as the controls exist.
  // AplicarParametrosRetirada later changes just the fonts of the values.
  AjustarTitulos(*rlbRetirada, Ctl(*rlbRetirada, "QuandoRetiradaExterno"),
                 {"rllTituloRetirada1", "rllTituloRetirada2"});
}

void TfrlDANFeRLPaisagem::CriarControlesEntrega() {
  CriarControles(*rlbEntrega, kEntrega, RLNFe);
  // Fitted at creation for the same reason as the pick-up titles: no later step changes the height
  // of this box.
  AjustarTitulos(*rlbEntrega, Ctl(*rlbEntrega, "QuandoEntregaExterno"),
                 {"rllTituloEntrega1", "rllTituloEntrega2"});
}

void TfrlDANFeRLPaisagem::CriarControlesFaturaReal() {
  CriarControles(*rlbFaturaReal, kFaturaReal, RLNFe);
}

void TfrlDANFeRLPaisagem::CriarControlesFatura() {
  // The temporary table lives until the end of this statement, so the names its rows refer to are
  // valid for the whole call. Keeping the result of Linhas() in a variable without the table would
  // leave them dangling.
  CriarControles(*rlbFatura, TabelaFatura().Linhas(), RLNFe);
}

void TfrlDANFeRLPaisagem::CriarControlesPagamentoReal() {
  // The table must last for the call here too; the slots are tied to their headings afterwards,
  // when all of them have been created.
  CriarControles(*rlbPagamentoReal, TabelaPagamento().Linhas(), RLNFe);
  AncorarPagamentos(*rlbPagamentoReal);
}

void TfrlDANFeRLPaisagem::CriarControlesImposto() { CriarControles(*rlbImposto, kImposto, RLNFe); }

void TfrlDANFeRLPaisagem::CriarControlesTransporte() {
  CriarControles(*rlbTransp, kTransporte, RLNFe);
}

// ==================================================================== row geometry

void TfrlDANFeRLPaisagem::AplicarParametrosDestinatario() {
  // Recomputes the tops from the row height H. With H = 24 the box is 73 high, the row lines stand
  // at 24 and 48 and the band is 75 high; H = 30 gives back the design figures 91, 30, 60 and 93.
  const int H = fpDANFe->AltLinhaComun;
  Band& banda = *rlbDestinatario;
  Control& caixa = Ctl(banda, "quadroDestinatarioExterno");
  const int b = caixa.Top();

  // Three rows plus one unit for the closing line at the bottom.
  caixa.SetHeight(3 * H + 1);
  Ctl(banda, "RLDraw13").SetHeight(3 * H + 1);
  Ctl(banda, "RLDraw16").SetTop(b + H);
  Ctl(banda, "RLDraw17").SetTop(b + 2 * H);
  Control& datas = Ctl(banda, "RLDraw18");
  // This divider separates the date column in all three rows, so it takes the full height of the
  // box and not one row.
  datas.SetTop(b);
  datas.SetHeight(3 * H + 1);
  PosicionarDivisores(banda, kDivisoresDest1, b, H);
  PosicionarDivisores(banda, kDivisoresDest2, b + H, H);
  PosicionarDivisores(banda, kDivisoresDest3, b + 2 * H, H);
  PosicionarLinha(banda, b, H, kLegendasDest1, kValoresDest1);
  PosicionarLinha(banda, b + H, H, kLegendasDest2, kValoresDest2);
  PosicionarLinha(banda, b + 2 * H, H, kLegendasDest3, kValoresDest3);
  // Has to follow the new box height, which the titles are fitted to.
  AjustarTitulos(banda, caixa, {"rllTituloDestinatario1", "rllTituloDestinatario2"});

  banda.SetHeight(caixa.Height() + 2);
}

// The values of the place boxes take the recipient's value font (set by
// the font pass).
void TfrlDANFeRLPaisagem::AplicarParametrosRetirada() {
  // The font pass gives its value size to the kPapelValor fields, while the values here carry
  // kPapelValorLocal. They copy the finished font from rllDestNome, which requires
  // AjustaFontesReport to have run.
  const Font& fonte = Ctl(*rlbDestinatario, "rllDestNome").GetFont();
  for (const auto& c : rlbRetirada->Children())
    if (c->Tag() == kPapelValorLocal) c->SetFont(fonte);
}

void TfrlDANFeRLPaisagem::AplicarParametrosEntrega() {
  // Same source as the pick-up box, so both places and the recipient show their values in one
  // font.
  const Font& fonte = Ctl(*rlbDestinatario, "rllDestNome").GetFont();
  for (const auto& c : rlbEntrega->Children())
    if (c->Tag() == kPapelValorLocal) c->SetFont(fonte);
}

void TfrlDANFeRLPaisagem::AplicarParametrosFaturaReal() {
  // The box is one row plus 4 units for the heading: H = 30 gives a box of 34 and a band of 36.
  const int H = fpDANFe->AltLinhaComun;
  Band& banda = *rlbFaturaReal;
  Control& caixa = Ctl(banda, "RLDrawFaturareal");
  const int c = caixa.Top();

  caixa.SetHeight(H + 4);
  Ctl(banda, "RLDraw8").SetHeight(H + 4);
  for (const char* nome : kCabecalhosFaturaReal) Ctl(banda, nome).SetTop(c + 1);
  Control& linha = Ctl(banda, "RLDraw27");
  // The line follows the heading label's actual bottom, which the font pass may have changed. At
  // the design size it stands at 1 + 7 = 8.
  linha.SetTop(Ctl(banda, "RLLabelPag").Bottom());
  Control& fundo = Ctl(banda, "RLLabel5");
  fundo.SetTop(1);
  // Fills the space between the top border and the heading line: with the line at 8 and the box at
  // 0, the background is 6 high.
  fundo.SetHeight(linha.Top() - c - 2);
  // Bottom-aligned on the row, but never above the heading line (a small H).
  int topo = H + c - Ctl(banda, "RlbDadoPagamento").Height();
  // With labels 12 high, H = 30 gives top 18 and leaves it alone. H = 18 would give 6, above the
  // heading line at 8, so the values start at 9 instead.
  if (topo < linha.Top()) topo = linha.Top() + 1;
  for (const char* nome : kValoresFaturaReal) Ctl(banda, nome).SetTop(topo);
  AjustarTitulos(banda, caixa, {"rllTituloFatura"});

  banda.SetHeight(caixa.Top() + caixa.Height() + 2);
}

void TfrlDANFeRLPaisagem::AplicarParametrosImposto() {
  // Two rows: H = 30 gives a box of 61 and a band of 62, and H = 24 gives 49 and 50.
  const int H = fpDANFe->AltLinhaComun;
  Band& banda = *rlbImposto;
  Control& caixa = Ctl(banda, "RLDraw29");
  const int c = caixa.Top();

  caixa.SetHeight(2 * H + 1);
  Ctl(banda, "rliDivImposto0").SetHeight(2 * H + 1);
  Ctl(banda, "RLDraw30").SetTop(c + H);
  PosicionarDivisores(banda, kDivisoresImposto1, c, H);
  PosicionarDivisores(banda, kDivisoresImposto2, c + H, H);
  PosicionarLinha(banda, c, H, kLegendasImposto1, kValoresImposto1);
  PosicionarLinha(banda, c + H, H, kLegendasImposto2, kValoresImposto2);
  Control& fundo = Ctl(banda, "RLLabel25");
  fundo.SetTop(c + H);
  // The background lies behind the note's total in the last cell of row 2. One unit less than the
  // row keeps it off the bottom line: for H = 30 it covers 30 to 58 and the line is at 60.
  fundo.SetHeight(H - 1);
  // Runs after the box has its new height, which sets the limit for the turned titles.
  AjustarTitulos(banda, caixa, {"rllTituloImposto1", "rllTituloImposto2"});

  banda.SetHeight(2 * H + 2);
}

void TfrlDANFeRLPaisagem::AplicarParametrosTransporte() {
  const int H = fpDANFe->AltLinhaComun;
  Band& banda = *rlbTransp;
  Control& caixa = Ctl(banda, "rliTransp");
  // Mind the case: h is the top of the box, H the height of a row, and V the number of volumes in
  // the note.
  const int h = caixa.Top();
  const int V = fpNFe->Transp.Vol.Count();

  // Each volume after the first adds one line as high as the quantity field. With H = 30, three
  // volumes and a field 14 high, the box is 92 + 28 = 120; with no volume or one it stays at 92.
  caixa.SetHeight(3 * H + 2 + (V > 1 ? (V - 1) * Ctl(banda, "rllTransQTDE").Height() : 0));
  Ctl(banda, "RLDraw38").SetTop(h + H);
  Ctl(banda, "RLDraw39").SetTop(h + 2 * H);
  PosicionarDivisores(banda, kDivisoresTransp1, h, H);
  // Separates the state column from the fields to its left in rows 1 and 2, and stops where the
  // volume row begins.
  Control& duasLinhas = Ctl(banda, "RLDraw49");
  duasLinhas.SetTop(h);
  duasLinhas.SetHeight(2 * H);
  // These two lines cross the whole box, so they take its height after the extra volume lines have
  // been added.
  for (const char* nome : {"rliTransp5", "rliTransp6"}) {
    Control& linha = Ctl(banda, nome);
    linha.SetTop(h);
    linha.SetHeight(caixa.Height());
  }
  Control& linha2 = Ctl(banda, "RLDraw70");
  linha2.SetTop(h + H);
  linha2.SetHeight(H);
  for (const char* nome : {"rliTransp1", "rliTransp2", "rliTransp3", "rliTransp4"}) {
    Control& linha = Ctl(banda, nome);
    linha.SetTop(h + 2 * H);
    // The volume dividers reach the bottom of the box whatever the number of volumes: in the
    // example of 120 they run from 60 for another 60 units.
    linha.SetHeight(caixa.Bottom() - (h + 2 * H));
  }
  PosicionarLinha(banda, h, H, kLegendasTransp1, kValoresTransp1);
  PosicionarLinha(banda, h + H, H, kLegendasTransp2, kValoresTransp2);
  // The third row is placed with the height of one row, so its first volume line sits where a
  // single volume would.
  PosicionarLinha(banda, h + 2 * H, H, kLegendasTransp3, kValoresTransp3);
  AjustarTitulos(banda, caixa, {"rllTituloTransp1", "rllTituloTransp2"});

  // Taken from the box, so the band grows with the volumes and pushes what follows further down.
  banda.SetHeight(caixa.Height() + 2);
}

// ==================================================================== fillers

void TfrlDANFeRLPaisagem::AdicionarFaturaReal() {
  // The shared filler runs first; the text below then replaces whatever it put into the payment
  // field.
  TfrlDANFeRLA4::AdicionarFaturaReal();
  // Applies to notes with a layout version below 4.0 that are marked as paid at sight. For version
  // 4.0 and later the text of the shared filler stands.
  if (fpNFe->infNFe.Versao() < 4.0 && fpNFe->Ide.indPag == TnfeIndicadorPagamento::ipVista)
    Ctl<Label>(*rlbFaturaReal, "RlbDadoPagamento").SetText("PAGAMENTO À VISTA");
}

void TfrlDANFeRLPaisagem::AdicionarFatura() {
  TfrlDANFeRLA4::AdicionarFatura();
  // A hidden band will not print, so its title needs no fitting.
  if (!rlbFatura->Visible()) return;
  // A note may have more duplicates than the grid has slots: 20 duplicates count as 15 here, which
  // is what the frame can show.
  const int n = std::min(fpNFe->Cobr.Dup.Count(), fSlotsDuplicatas);
  TituloGrade(*rlbFatura, Ctl<AngleLabel>(*rlbFatura, "rllFatura"), Ctl(*rlbFatura, "rliFatura"), n,
              "DUPLICATA", "DUPL");
}

void TfrlDANFeRLPaisagem::AdicionarInformacoesPagamento() {
  // Besides the texts, this decides whether the band is visible, which is tested next; the title
  // is centred on the band's height as it stands after this call.
  TfrlDANFeRLA4::AdicionarInformacoesPagamento();
  if (!rlbPagamentoReal->Visible()) return;
  // Capped like the duplicates, so that the choice between the short and the long title rests on
  // filled slots and not on the payments in the note.
  const int n = std::min(fpNFe->pag.Count(), fSlotsPagamentos);
  TituloGrade(*rlbPagamentoReal, Ctl<AngleLabel>(*rlbPagamentoReal, "rllPagamento"),
              Ctl(*rlbPagamentoReal, "rliPagamentoReal"), n, "PAGAMENTO", "PAGT");
}

void TfrlDANFeRLPaisagem::AjustaQuadro(int iQuantlinhas) {
  // Rounds up to whole rows of five: 5 slots give one row, 6 give two and 15 give three.
  int iLinhas = iQuantlinhas / kColunasGrade;
  if (iQuantlinhas % kColunasGrade != 0) ++iLinhas;
  // One row gives 27, two give 39 and three give 51. No slots at all gives the same 27 as one row,
  // so the frame does not shrink below its headings.
  iAltQuadro = iLinhas <= 1 ? kAltQuadro1Linha : (iLinhas - 1) * kAltLinhaGrade + kAltQuadro1Linha;
  // The band is one unit higher than the frame: 28 for one row, the same as the design height in
  // the band table.
  iAltBand = iAltQuadro + 1;
}

void TfrlDANFeRLPaisagem::DefinirIBSCBSIS() {
  // The visibility is set each time from the note's totals, and a hidden band gets no controls
  // built.
  rlbIBSCBSIS->SetVisible(TemTotaisIBSCBSIS(*fpNFe));
  if (!rlbIBSCBSIS->Visible()) return;
  const Band& imposto = *rlbImposto;
  // The block borrows its look from the tax band: the width of the box and a title, a caption and
  // a value as models. It must therefore run after the font pass and AplicarParametrosImposto, or
  // it would copy the design fonts.
  TEstiloBlocoIBSCBSIS estilo{0, Ctl(imposto, "RLDraw29").Width(), fpDANFe->AltLinhaComun,
                              &Ctl(imposto, "rllTituloImposto1"), &Ctl(imposto, "rllTituloBaseICMS"),
                              &Ctl(imposto, "rllBaseICMS")};
  // Gives the block the same title strip of 32 units as the other blocks of this layout.
  estilo.FaixaTitulo = kLinhaFaixaTitulo;
  MontarBlocoIBSCBSIS(*rlbIBSCBSIS, *fpNFe, estilo);
}

void TfrlDANFeRLPaisagem::DefinirTransporte() {
  TfrlDANFeRLA4::DefinirTransporte();
  // With a blank document number the field is emptied after the shared filler, so that nothing it
  // wrote there is printed.
  if (Trim(fpNFe->Transp.Transporta.CNPJCPF).empty()) Ctl<Label>(*rlbTransp, "rllTransCNPJ").SetText("");
}

}  // namespace velmora
