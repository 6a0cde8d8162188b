/*
 * Builds the IBS/CBS/IS totals block of the DANFE in a band, and a one-line text summary of the
 * same totals. LinhasIBSCBSIS turns the invoice's totals into rows of caption and value, and
 * MontarBlocoIBSCBSIS draws a box around them, splits each row into equal columns and sets the
 * band's height to match. Fonts and tags are copied from the model controls in the style, so the
 * block looks like the rest of the layout. A title strip width above zero puts turned titles
 * beside the cells; otherwise one title stands above the box.
 */
#include "danfe/DANFeIBSCBSIS.h"

#include <cmath>

#include "danfe/DANFeControlTable.h"
#include "document/nfeNFe.h"
#include "report/Report.h"
#include "util/VelUtil.h"

namespace velmora {

using namespace report;

namespace {

// As in the tax block: the title stands this far above the box; a caption
// starts 3 after its divider, a value 7 after it and ends 3 before the next.
constexpr int kDistanciaTitulo = 11;
constexpr int kRecuoLegenda = 3;
constexpr int kRecuoValor = 7;
// Taken off the column's width, not its right edge: 7 on the left plus 3 on the right. A column
// from 100 to 200 gets a value box from 107, 90 wide, ending at 197.
constexpr int kFolgaValor = 10;

// Each amount is tested by itself instead of their sum, so amounts of opposite sign can't cancel
// out and hide the row.
bool TemMonofasico(const TgMonoTot& m) {
  for (const Currency v : {m.vIBSMono, m.vCBSMono, m.vIBSMonoReten, m.vCBSMonoReten, m.vIBSMonoRet,
                           m.vCBSMonoRet})
    if (v != Currency()) return true;
  return false;
}

// The font, role tag and (for a fixed control) height of a control of the
// layout's tax block.
void CopiarEstilo(Control& ADestino, const Control* AModelo) {
  // Without a model the control keeps the font and tag it was created with.
  if (AModelo == nullptr) return;
  ADestino.SetFont(AModelo->GetFont());
  ADestino.SetTag(AModelo->Tag());
}

// The label comes back without bounds, which the caller must set. Auto-sizing is off, so neither
// font nor text changes that box later.
Label& NovoRotulo(Band& ABanda, std::string nome, const Control* AModelo, std::string texto,
                  TextAlign AAlinhamento) {
  Label& rotulo = ABanda.Add<Label>(std::move(nome));
  rotulo.SetAutoSize(false);
  rotulo.SetAlignment(AAlinhamento);
  CopiarEstilo(rotulo, AModelo);
  rotulo.SetText(std::move(texto));
  return rotulo;
}

// A title turned in the strip left of the box, centred along the box and
// made smaller until it fits it.
void TituloGirado(Band& ABanda, std::string nome, std::string texto, const TEstiloBlocoIBSCBSIS& AEstilo,
                  int ALeft, int AAlturaCaixa) {
  AngleLabel& titulo = ABanda.Add<AngleLabel>(std::move(nome));
  CopiarEstilo(titulo, AEstilo.Titulo);
  titulo.SetAlignment(TextAlign::Center);
  titulo.SetAutoSize(true);
  titulo.SetText(std::move(texto));
  titulo.SetBounds(ALeft, 1, 10, titulo.Height());
  // Auto-sizing must be on here, since Height() has to shrink with the font for the loop to make
  // progress. For a box 41 high the title must come down to 38. The size floor of 3 points ends
  // the loop even when the text is still too long.
  while (titulo.Height() > AAlturaCaixa - 3 && titulo.GetFont().size > 3) {
    Font f = titulo.GetFont();
    f.size -= 0.5;
    titulo.SetFont(f);
  }
  // Fixing the box at the full length lets the centred alignment place the text in the middle of
  // the strip.
  titulo.SetAutoSize(false);
  titulo.SetBounds(ALeft, 1, 10, AAlturaCaixa - 3);
}

}  // namespace

bool TemTotaisIBSCBSIS(const TNFe& ANFe) {
  return ANFe.Total.IBSCBSTot.Informado || ANFe.Total.ISTot.Informado;
}

std::vector<std::vector<TCampoIBSCBSIS>> LinhasIBSCBSIS(const TNFe& ANFe) {
  const TTotal& t = ANFe.Total;
  const TIBSCBSTot& ibscbs = t.IBSCBSTot;
  // A vNFTot of zero counts as not given, and the total from ICMSTot is shown instead.
  const Currency totalNota = t.vNFTot != Currency() ? t.vNFTot : t.ICMSTot.vNF;
  std::vector<std::vector<TCampoIBSCBSIS>> linhas;
  // This row is present even when all its amounts are zero, so the result is never empty. The
  // `true` on the last field sets Destaque, which gives that cell its grey fill.
  linhas.push_back({
      {"BASE DE CÁLCULO IBS/CBS", FormatFloatBr(ibscbs.vBCIBSCBS)},
      {"VALOR DO IBS UF", FormatFloatBr(ibscbs.gIBS.vIBSUF)},
      {"VALOR DO IBS MUNICIPAL", FormatFloatBr(ibscbs.gIBS.vIBSMun)},
      {"VALOR TOTAL DO IBS", FormatFloatBr(ibscbs.gIBS.vIBS)},
      {"VALOR DA CBS", FormatFloatBr(ibscbs.gCBS.vCBS)},
      {"VALOR DO IS", FormatFloatBr(t.ISTot.vIS)},
      {"VALOR TOTAL DA NOTA", FormatFloatBr(totalNota), true},
  });
  const TgMonoTot& mono = ibscbs.gMono;
  if (TemMonofasico(mono))
    linhas.push_back({
        {"VALOR DO IBS MONOFÁSICO", FormatFloatBr(mono.vIBSMono)},
        {"VALOR DA CBS MONOFÁSICA", FormatFloatBr(mono.vCBSMono)},
        {"IBS MONOFÁSICO RETENÇÃO", FormatFloatBr(mono.vIBSMonoReten)},
        {"CBS MONOFÁSICA RETENÇÃO", FormatFloatBr(mono.vCBSMonoReten)},
        {"IBS MONOFÁSICO RETIDO ANT.", FormatFloatBr(mono.vIBSMonoRet)},
        {"CBS MONOFÁSICA RETIDA ANT.", FormatFloatBr(mono.vCBSMonoRet)},
    });
  return linhas;
}

std::string ResumoIBSCBSIS(const TNFe& ANFe) {
  if (!TemTotaisIBSCBSIS(ANFe)) return {};
  const TTotal& t = ANFe.Total;
  return "IBS: " + FormatFloatBr(t.IBSCBSTot.gIBS.vIBS) + " CBS: " +
         FormatFloatBr(t.IBSCBSTot.gCBS.vCBS) + " IS: " + FormatFloatBr(t.ISTot.vIS);
}

// Draws without asking TemTotaisIBSCBSIS, so that decision rests with the caller. Controls are
// added to whatever the band holds; a second call on the same band would add a second set.
int MontarBlocoIBSCBSIS(Band& ABanda, const TNFe& ANFe, const TEstiloBlocoIBSCBSIS& AEstilo) {
  const auto linhas = LinhasIBSCBSIS(ANFe);
  const int H = AEstilo.AlturaLinha;
  const int left = AEstilo.Left;
  const int largura = AEstilo.Largura;
  const int alturaLegenda = AEstilo.Legenda ? AEstilo.Legenda->Height() : 7;
  const int alturaValor = AEstilo.Valor ? AEstilo.Valor->Height() : 14;

  const int nLinhas = static_cast<int>(linhas.size());
  const int faixa = AEstilo.FaixaTitulo;
  const int inicioCelulas = left + faixa;
  const int larguraCelulas = largura - faixa;
  int d = 0;  // top of the box
  // The extra unit in the box height makes room for the bottom border: with H = 20 and two rows,
  // the lines lie at 0, 20 and 40, so the box is 41 high.
  if (faixa > 0) {
    ABanda.Add<Draw>("rliIBSCBSIS", DrawKind::Rectangle).SetBounds(left, d, largura, nLinhas * H + 1);
    ABanda.Add<Draw>("rliFaixaIBSCBSIS", DrawKind::VerticalLine).SetBounds(left + faixa, d, 1, nLinhas * H + 1);
    // The product comes before the integer division, so small strips don't collapse to 0. A strip
    // of 32 puts the titles at 6 and 19; each is 10 wide, so they sit side by side without
    // touching.
    TituloGirado(ABanda, "rllTituloIBSCBSIS1", "IBS / CBS", AEstilo, left + faixa * 3 / 16, nLinhas * H + 1);
    TituloGirado(ABanda, "rllTituloIBSCBSIS2", "/ IS", AEstilo, left + faixa * 19 / 32, nLinhas * H + 1);
  } else {
    Label& titulo = NovoRotulo(ABanda, "rllTituloIBSCBSIS", AEstilo.Titulo, "CÁLCULO DO IBS / CBS / IS",
                               TextAlign::Left);
    titulo.SetBounds(left, 0, largura, AEstilo.Titulo ? AEstilo.Titulo->Height() : 10);
    d = titulo.Height() + 1;
    // The box position follows from the title's height, then the title's top is set 11 above it. A
    // height of 10 gives d = 11 and top 0; a height of 14 gives d = 15 and top 4.
    titulo.SetTop(d - kDistanciaTitulo);
    ABanda.Add<Draw>("rliIBSCBSIS", DrawKind::Rectangle).SetBounds(left, d, largura, nLinhas * H + 1);
  }

  for (int r = 0; r < nLinhas; ++r) {
    const std::string sufixo = std::to_string(r + 1) + "_";
    const int topo = d + r * H;
    if (r > 0) ABanda.Add<Draw>("rliLinhaIBSCBSIS" + std::to_string(r + 1), DrawKind::HorizontalLine)
                   .SetBounds(inicioCelulas, topo, larguraCelulas, 1);
    const auto& campos = linhas[static_cast<std::size_t>(r)];
    const int n = static_cast<int>(campos.size());
    // Column c runs from its divider x(c) to the next one; equal widths.
    auto x = [&](int c) {
      // Rounding each divider from the start, instead of adding up a rounded width, keeps the
      // error from growing and lands the last edge exactly on the box. 750 units in 7 columns give
      // 0, 107, 214, 321, 429, 536, 643, 750.
      return inicioCelulas + static_cast<int>(std::lround(1.0 * c * larguraCelulas / n));
    };
    for (int c = 0; c < n; ++c) {
      const TCampoIBSCBSIS& campo = campos[static_cast<std::size_t>(c)];
      const int inicio = x(c);
      const int fim = x(c + 1);
      const std::string coluna = sufixo + std::to_string(c + 1);
      // Added before the divider and the texts, because later controls are drawn over earlier ones
      // and this fill is opaque. The inset of one unit keeps it off the lines around the cell.
      if (campo.Destaque) {
        Label& fundo = ABanda.Add<Label>("rllFundoIBSCBSIS" + coluna);
        fundo.SetAutoSize(false);
        fundo.SetTransparent(false);
        fundo.SetBackColor(Color::Rgb(kCinzaTitulo));
        fundo.SetBounds(inicio + 1, topo + 1, fim - inicio - 2, H - 1);
      }
      if (c > 0)
        ABanda.Add<Draw>("rliDivIBSCBSIS" + coluna, DrawKind::VerticalLine).SetBounds(inicio, topo, 1, H);
      NovoRotulo(ABanda, "rllLegendaIBSCBSIS" + coluna, AEstilo.Legenda, std::string(campo.Legenda),
                 TextAlign::Left)
          .SetBounds(inicio + kRecuoLegenda, topo + 1, fim - inicio - 2 * kRecuoLegenda, alturaLegenda);
      // Placed from the row's lower edge up, so a taller value font grows towards the caption and
      // not over the next row.
      NovoRotulo(ABanda, "rllValorIBSCBSIS" + coluna, AEstilo.Valor, campo.Valor, TextAlign::Right)
          .SetBounds(inicio + kRecuoValor, topo + H - alturaValor, fim - inicio - kFolgaValor, alturaValor);
    }
  }

  // As the tax block: one unit under the box (two with a title strip, as
  // the landscape boxes are spaced).
  const int altura = faixa > 0 ? nLinhas * H + 2 : d + nLinhas * H + 3;
  // With H = 20 and one row this gives 22 with a strip, and 11 + 20 + 3 = 34 with a title 10 high
  // above the box.
  ABanda.SetHeight(altura);
  return altura;
}

}  // namespace velmora
