/*
 * Turns a table of control definitions into live report controls inside a container, in two
 * passes. The first pass walks the rows in order: Criar picks the class for the row's kind, then
 * Configurar applies its settings, with the box set late and auto-sizing last. The second pass
 * ties controls to their holders, which works only once every row has its control. An unknown kind
 * or holder name ends in std::logic_error.
 */
#include "danfe/DANFeControlTable.h"

#include <stdexcept>
#include <string>

namespace velmora {

using namespace report;

// Doesn't treat altura 0 specially: Configurar filters it out first, so that such a control keeps
// its parent's font.
report::Font FonteDoControle(const TFonteControle& f) {
  report::Font font;
  font.name = std::string(f.nome);
  font.size = PointsFromHeight(f.altura);
  font.bold = f.negrito;
  font.color = Color::Rgb(f.cor);
  return font;
}

namespace {

// Several kinds share one class (Rotulo, RotuloFixo and Preenchimento are all Label), so
// Configurar has to look at d.tipo again to tell them apart.
Control& Criar(Container& pai, const TDefControle& d) {
  const std::string nome(d.nome);
  switch (d.tipo) {
    case TTipoControle::Caixa:
      return pai.Add<Draw>(nome, DrawKind::Rectangle);
    case TTipoControle::LinhaH:
      return pai.Add<Draw>(nome, DrawKind::HorizontalLine);
    case TTipoControle::LinhaV:
      return pai.Add<Draw>(nome, DrawKind::VerticalLine);
    case TTipoControle::Rotulo:
    case TTipoControle::RotuloFixo:
    case TTipoControle::Preenchimento:
      return pai.Add<Label>(nome);
    case TTipoControle::RotuloAngulo:
      return pai.Add<AngleLabel>(nome);
    case TTipoControle::Memo:
    case TTipoControle::MemoFixo:
      return pai.Add<Memo>(nome);
    case TTipoControle::Imagem:
      return pai.Add<Image>(nome);
    case TTipoControle::CodigoBarras:
      return pai.Add<Barcode>(nome);
    case TTipoControle::NumPagina:
      return pai.Add<SystemInfo>(nome, SystemInfoKind::PageNumber);
    case TTipoControle::UltimaPagina:
      return pai.Add<SystemInfo>(nome, SystemInfoKind::LastPageNumber);
    case TTipoControle::Painel:
      return pai.Add<Panel>(nome);
  }
  throw std::logic_error("tipo de controle desconhecido");
}

// Settings that depend on the kind; the box is set afterwards, so that
// auto-sizing starts from the designed box and keeps its anchor.
void Configurar(Control& c, const TDefControle& d) {
  const bool fixo = d.tipo == TTipoControle::RotuloFixo || d.tipo == TTipoControle::MemoFixo ||
                    d.tipo == TTipoControle::Preenchimento || d.tipo == TTipoControle::NumPagina ||
                    d.tipo == TTipoControle::UltimaPagina;
  if (auto* draw = dynamic_cast<Draw*>(&c)) {
    if (d.opcoes & kOpPontilhado) draw->SetPenStyle(PenStyle::Dot);
  } else if (auto* label = dynamic_cast<Label*>(&c)) {
    label->SetAutoSize(false);  // while the box and font are set
    label->SetAlignment(d.alinhamento);
    label->SetText(std::string(d.texto));
    // A fundo given in the row is applied further down and replaces this grey.
    if (d.tipo == TTipoControle::Preenchimento) {
      label->SetTransparent(false);
      label->SetBackColor(Color::Rgb(kCinzaTitulo));
    }
  } else if (auto* memo = dynamic_cast<Memo*>(&c)) {
    memo->SetAutoSize(false);
    memo->SetAlignment(d.alinhamento);
    memo->SetText(d.texto);
    memo->SetExpandsSite((d.opcoes & kOpExpandeSite) != 0);
    memo->SetIntegralHeight((d.opcoes & kOpAlturaIntegral) != 0);
  } else if (auto* image = dynamic_cast<Image*>(&c)) {
    image->SetCenter((d.opcoes & kOpCentralizado) != 0);
    image->SetScaled((d.opcoes & kOpProporcional) != 0);
    image->SetStretch((d.opcoes & kOpEsticado) != 0);
  } else if (auto* barcode = dynamic_cast<Barcode*>(&c)) {
    barcode->SetAutoSize(false);
    barcode->SetAlignment(d.alinhamento);
    barcode->SetText(std::string(d.texto));
  }
  c.SetTag(d.papel);
  if (d.fonte.altura > 0) c.SetFont(FonteDoControle(d.fonte));
  // fundo is a signed 64-bit value, so -1 can't collide with a colour; black (0) still counts as a
  // background.
  if (d.fundo != kSemFundo) {
    c.SetTransparent(false);
    c.SetBackColor(Color::Rgb(static_cast<std::uint32_t>(d.fundo)));
  }
  c.SetBounds(d.left, d.top, d.width, d.height);
  if (d.opcoes & kOpOculto) c.SetVisible(false);
  // Kinds missing from `fixo` get auto-sizing back here, after text, font and box are in place. A
  // new kind that must keep its box has to be added to `fixo`.
  if (!fixo) {
    if (auto* label = dynamic_cast<Label*>(&c))
      label->SetAutoSize(true);
    else if (auto* memo = dynamic_cast<Memo*>(&c))
      memo->SetAutoSize(true);
    else if (auto* barcode = dynamic_cast<Barcode*>(&c))
      barcode->SetAutoSize(true);
  }
}

}  // namespace

void CriarControles(report::Container& pai, std::span<const TDefControle> tabela,
                    const report::Container& forma) {
  // criados[i] is the control of tabela[i]; the second loop relies on this pairing, so the first
  // must push exactly one pointer per row.
  std::vector<Control*> criados;
  criados.reserve(tabela.size());
  for (const TDefControle& d : tabela) {
    Control& c = Criar(pai, d);
    Configurar(c, d);
    criados.push_back(&c);
  }
  for (std::size_t i = 0; i < tabela.size(); ++i) {
    const TDefControle& d = tabela[i];
    if (d.holder.empty()) continue;
    // The search covers `forma`, not `pai`: for a row to follow a control of its own table, `pai`
    // must already belong to `forma`.
    Control* holder = forma.Find(d.holder);
    if (!holder)
      throw std::logic_error("DANFE: holder não encontrado: " + std::string(d.holder) + " (de " +
                             std::string(d.nome) + ")");
    criados[i]->SetHolder(holder, d.estilo);
  }
}

}  // namespace velmora
