// Layout geometry as data: each block of a DANFE form declares its controls
// in one table, one row per control in drawing order, so that the table reads
// line by line against the form's design (name, kind, left, top, width,
// height, font, role, caption, alignment, options, holder).
//
// Positions and sizes are report units (1/96 inch) relative to the parent.
// Fonts are given as the forms store them, by character height in the same
// units (points = round(height * 72 / 96)); height 0 keeps the parent's font
// (the report's, for controls directly in a band).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "report/Controls.h"
#include "report/ReportTypes.h"

namespace velmora {

// What a row creates.
enum class TTipoControle {
  Caixa,         // rectangle filled white, black outline 1 unit wide
  LinhaH,        // horizontal line through the middle of the box
  LinhaV,        // vertical line through the middle of the box
  Rotulo,        // label sized to its text
  RotuloFixo,    // label keeping its box
  RotuloAngulo,  // label turned by 90 degrees, sized along its text
  Memo,          // memo whose height follows its wrapped text
  MemoFixo,      // memo keeping its box
  Imagem,        // picture
  CodigoBarras,  // Code 128, width following its content
  NumPagina,     // "caption" followed by the page number, keeping its box
  UltimaPagina,  // "caption" followed by the number of pages, keeping its box
  Preenchimento, // opaque grey area without text ($DDDDDD), keeping its box
  Painel         // container
};

// A font as a form stores it.
struct TFonteControle {
  int altura = 0;  // character height in units; 0: the parent's font
  bool negrito = false;
  std::string_view nome = "Arial";
  std::uint32_t cor = 0x000000;  // 0xRRGGBB
};

constexpr TFonteControle Fonte(int altura, std::string_view nome = "Arial") {
  return TFonteControle{altura, false, nome, 0x000000};
}
constexpr TFonteControle Negrito(int altura, std::string_view nome = "Arial") {
  return TFonteControle{altura, true, nome, 0x000000};
}
constexpr TFonteControle ComCor(TFonteControle f, std::uint32_t rgb) {
  f.cor = rgb;
  return f;
}
inline constexpr TFonteControle kSemFonte{};

// Options of a row (bits).
enum : unsigned {
  kOpNenhuma = 0,
  kOpExpandeSite = 1u << 0,   // memo: its growth makes the band grow
  kOpOculto = 1u << 1,        // created hidden
  kOpPontilhado = 1u << 2,    // line or box: dotted pen
  kOpCentralizado = 1u << 3,  // image: centred in its box
  kOpProporcional = 1u << 4,  // image: scaled to fit keeping its proportions
  kOpEsticado = 1u << 5,      // image: stretched to its box
  kOpAlturaIntegral = 1u << 6 // memo: prints only whole lines
};

// Background of a row: kSemFundo leaves the control transparent.
inline constexpr std::int64_t kSemFundo = -1;
inline constexpr std::uint32_t kCinzaTitulo = 0xDDDDDD;  // grey fills behind headings
inline constexpr std::uint32_t kclGray = 0x808080;
inline constexpr std::uint32_t kclRed = 0xFF0000;
inline constexpr std::uint32_t kclWhite = 0xFFFFFF;

inline constexpr report::TextAlign kEsquerda = report::TextAlign::Left;
inline constexpr report::TextAlign kCentro = report::TextAlign::Center;
inline constexpr report::TextAlign kDireita = report::TextAlign::Right;

// One control of a block.
struct TDefControle {
  std::string_view nome;
  TTipoControle tipo;
  int left, top, width, height;
  TFonteControle fonte = kSemFonte;
  int papel = 0;                 // role: the control's Tag, read by the font pass
  std::string_view texto = {};   // caption, first text, bar-code content
  report::TextAlign alinhamento = report::TextAlign::Left;
  unsigned opcoes = kOpNenhuma;
  std::string_view holder = {};  // name of the control it follows (found in the whole form)
  report::HoldStyle estilo = report::HoldStyle::Column;
  std::int64_t fundo = kSemFundo;  // opaque background 0xRRGGBB
};

// Creates the controls of `tabela` in `pai`, in the table's order (so in
// drawing order after whatever `pai` already holds). Holders are looked up
// by name in `forma` (usually the form's report) once the whole table
// exists, so a row may follow a control declared after it; a holder name
// that is not found throws std::logic_error (a design fault).
void CriarControles(report::Container& pai, std::span<const TDefControle> tabela,
                    const report::Container& forma);

// The font a row declares, in points.
report::Font FonteDoControle(const TFonteControle& f);

}  // namespace velmora
