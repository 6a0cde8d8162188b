/*
 * Collects the event answers found in a text: a cheap search turns away texts without any, then a
 * reader walks the retEvento groups and copies their fields into records.
 */
#include "document/nfeEventoR.h"

#include <string>

#include "document/nfeLeitor.h"
#include "util/VelUtil.h"

namespace velmora {

std::vector<TRetEvento> LerRetEventos(std::string_view ATexto) {
  std::vector<TRetEvento> eventos;
  // Most texts are notes without events: no copy for them.
  if (FindText(ATexto, "<retEvento") == std::string_view::npos) return eventos;

  using enum TnfeTipoCampo;
  TLeitor leitor;
  leitor.Arquivo = std::string(ATexto);
  TPercursoGrupos percurso;
  // Each step leaves the group it found as the reader's current one, which the rCampo calls below
  // search.
  while (!leitor.rExtraiSeguinteVista(1, "retEvento", percurso).empty()) {
    TRetEvento& evento = eventos.emplace_back();
    evento.chNFe = leitor.rCampo(tcStr, "chNFe").AsString();
    evento.tpEvento = leitor.rCampo(tcStr, "tpEvento").AsString();
    evento.cStat = leitor.rCampo(tcInt, "cStat").AsInteger();
    evento.xMotivo = leitor.rCampo(tcStr, "xMotivo").AsString();
    evento.nProt = leitor.rCampo(tcStr, "nProt").AsString();
  }
  return eventos;
}

}  // namespace velmora
