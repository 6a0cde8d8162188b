// Shared by the landscape DANFE's blocks: font roles, design fonts, the
// rotated block titles and the row placing of the boxes built from rows of
// AltLinhaComun.
#pragma once

#include <string_view>

#include "danfe/DANFeControlTable.h"
#include "danfe/VelNFeDANFeRLClass.h"
#include "danfe/VelNFeDANFeRLRetratoLinhas.h"

namespace velmora::paisagem {

// Font roles (control tags) read by the font pass.
inline constexpr int kPapelCanhoto = 1;         // texts of the stub strip
inline constexpr int kPapelEndereco = 3;        // the emitter's address
inline constexpr int kPapelNomeEmitente = 4;    // the emitter's name
inline constexpr int kPapelLegenda = 10;        // captions inside the boxes
inline constexpr int kPapelInformacoes = 20;    // additional-information texts
inline constexpr int kPapelTitulo = 30;         // the item block's title
inline constexpr int kPapelValor = 70;          // value fields
inline constexpr int kPapelValorLocal = 703;    // values of the pick-up and delivery boxes
inline constexpr int kPapelItem = 705;          // item-line fields

inline constexpr TFonteControle kFonteValor = Negrito(9);
inline constexpr TFonteControle kFonteLegenda = Fonte(7);
inline constexpr TFonteControle kFonteTitulo = Negrito(8);

// Every block box starts at 0 and closes its title strip with a vertical
// line at 32; cells start right of it.
inline constexpr int kLinhaFaixaTitulo = 32;
// Left edges of the rotated titles in the strip: first and second label,
// and a single label.
inline constexpr int kTituloPrimeiro = 6;
inline constexpr int kTituloSegundo = 19;
inline constexpr int kTituloUnico = 13;
inline constexpr int kLarguraTitulo = 10;

// A rotated block title (reads from bottom to top, centred along its box).
constexpr TDefControle Titulo(std::string_view nome, int left, std::string_view texto,
                              TFonteControle fonte = kFonteTitulo) {
  return TDefControle{nome, TTipoControle::RotuloAngulo, left, 1, kLarguraTitulo, 60, fonte, 0, texto,
                      report::TextAlign::Center};
}

// Fits a rotated title to its box: from 1 below the box's top to 2 above
// its bottom, the text centred in it, its font made smaller (half a point
// at a time, not below 3 points) while the text is longer than that.
inline void AjustarTitulo(report::Control& ATitulo, const report::Control& ACaixa) {
  const int altura = ACaixa.Height() - 3;
  if (auto* label = dynamic_cast<report::AngleLabel*>(&ATitulo)) {
    label->SetAutoSize(true);
    while (label->Height() > altura && label->GetFont().size > 3) {
      report::Font f = label->GetFont();
      f.size -= 0.5;
      label->SetFont(f);
    }
    label->SetAutoSize(false);
  }
  ATitulo.SetTop(ACaixa.Top() + 1);
  ATitulo.SetHeight(altura);
}

using retrato::PosicionarDivisores;
using retrato::PosicionarLinha;

}  // namespace velmora::paisagem
