// The IBS, CBS and IS totals of a note on the DANFE: the block
// "CÁLCULO DO IBS / CBS / IS" that a layout draws right below its
// "CÁLCULO DO IMPOSTO", in the same fonts and row height, and the one-line
// summary of the simplified layout. The design is this program's own until
// an official layout exists: every caption, column and row is decided here.
//
// A layout adds the block with one band after its tax band:
//
//   banda.SetVisible(TemTotaisIBSCBSIS(nfe));
//   if (banda.Visible())
//     MontarBlocoIBSCBSIS(banda, nfe, {left, width, AltLinhaComun,
//                                      &titleOfItsTaxBlock, &aCaption, &aValue});
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/Controls.h"

namespace velmora {

class TNFe;

// One field of the block: the caption over the value.
struct TCampoIBSCBSIS {
  std::string_view Legenda;
  std::string Valor;
  bool Destaque = false;  // grey background, as the note's total of the tax block
};

// Whether the note carries IBSCBSTot or ISTot: the block prints only then.
bool TemTotaisIBSCBSIS(const TNFe& ANFe);

// The block's rows: the totals (base, IBS of the state, of the municipality
// and in all, CBS, IS, the note's total with them: vNFTot, else vNF), then,
// when gMono has a value, the single-phase totals.
std::vector<std::vector<TCampoIBSCBSIS>> LinhasIBSCBSIS(const TNFe& ANFe);

// "IBS: 50,00 CBS: 87,29 IS: 1.000,00", the totals line of the simplified
// layout; empty when TemTotaisIBSCBSIS is false.
std::string ResumoIBSCBSIS(const TNFe& ANFe);

// Where the block goes in its band and whose look it copies.
struct TEstiloBlocoIBSCBSIS {
  int Left = 0;
  int Largura = 740;
  int AlturaLinha = 30;  // the layout's AltLinhaComun
  // Controls of the layout's own tax block: their fonts, role tags and
  // heights are copied (the title, a caption, a value).
  const report::Control* Titulo = nullptr;
  const report::Control* Legenda = nullptr;
  const report::Control* Valor = nullptr;
  // Above 0: no title line above the box; the box starts at the band's top
  // and its title is turned in a strip this wide at its left ("IBS / CBS"
  // and "/ IS", reading upwards), closed by a vertical line; the cells
  // start right of it. The title's font is Titulo's, made smaller where the
  // box is too short for it.
  int FaixaTitulo = 0;
};

// Builds the block into an empty band: the title, 11 above a box of one
// row of AlturaLinha per row of LinhasIBSCBSIS; each row split into equal
// columns by vertical lines, the captions 1 below the row's top line and
// the values right-aligned on its bottom line, all inside their columns.
// Sets the band's height (box top + rows + 3, as the tax block) and
// returns it.
int MontarBlocoIBSCBSIS(report::Band& ABanda, const TNFe& ANFe, const TEstiloBlocoIBSCBSIS& AEstilo);

}  // namespace velmora
