// Shared by the portrait DANFE's blocks built from rows of the common height
// AltLinhaComun: the font roles and design fonts of their controls, and the
// placing of a row's captions, values and dividers.
#pragma once

#include <cstddef>

#include "danfe/DANFeControlTable.h"
#include "danfe/VelNFeDANFeRLRetrato.h"

namespace velmora::retrato {

// Font roles (control tags) read by the font pass.
inline constexpr int kPapelRecibo = 1;          // the receipt sentence of the stub
inline constexpr int kPapelNomeEmitente = 4;    // the emitter's name
inline constexpr int kPapelLegenda = 10;        // captions inside the boxes
inline constexpr int kPapelInformacoes = 20;    // additional-information texts
inline constexpr int kPapelTitulo = 30;         // block titles above the boxes
inline constexpr int kPapelValor = 703;         // value fields of the fixed blocks
inline constexpr int kPapelConsulta = 704;      // authenticity-consultation lines
inline constexpr int kPapelItem = 705;          // item-line fields

inline constexpr TFonteControle kFonteValor = Negrito(11);
inline constexpr TFonteControle kFonteLegenda = Fonte(7);
inline constexpr TFonteControle kFonteTitulo = Negrito(8);

// A row whose top line is at ATopoLinha: its captions 1 below that line, its
// values (tops set from their own heights) with their bottom on the row's
// bottom line, AAltura further down.
template <std::size_t NL, std::size_t NV>
void PosicionarLinha(const report::Container& ABanda, int ATopoLinha, int AAltura,
                     const char* const (&ALegendas)[NL], const char* const (&AValores)[NV]) {
  for (const char* nome : ALegendas) TfrlDANFeRLRetrato::Ctl(ABanda, nome).SetTop(ATopoLinha + 1);
  for (const char* nome : AValores) {
    report::Control& valor = TfrlDANFeRLRetrato::Ctl(ABanda, nome);
    valor.SetTop(ATopoLinha + AAltura - valor.Height());
  }
}

// Gives each named line the top ATopo and the height AAltura.
template <std::size_t N>
void PosicionarDivisores(const report::Container& ABanda, const char* const (&ANomes)[N], int ATopo,
                         int AAltura) {
  for (const char* nome : ANomes) {
    report::Control& linha = TfrlDANFeRLRetrato::Ctl(ABanda, nome);
    linha.SetTop(ATopo);
    linha.SetHeight(AAltura);
  }
}

}  // namespace velmora::retrato
