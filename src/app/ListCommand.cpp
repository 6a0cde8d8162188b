/*
 * Loads NF-e files into one collection and prints a tab-separated line per note. CarregarArquivos
 * does the loading, reports failures as it goes and tells its callback which indexes each file
 * added; RunList gathers those indexes and writes nothing until the last file is in.
 */
#include "app/ListCommand.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <string_view>
#include <ostream>

#include "app/ErroDeLeitura.h"
#include "nfe/VelNFe.h"
#include "util/VelUtil.h"

namespace velmora::app {

namespace {

// One line per note: a tab, CR or LF inside a text would break the line
// into fields or lines of its own.
std::string Campo(std::string_view texto) {
  // Each such character becomes one blank, so the number of columns stays fixed.
  std::string s(texto);
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return s;
}

void EscreverLinha(std::ostream& out, const NotaFiscal& nota) {
  const TNFe& n = nota.NFe;
  // An absent date would print as 30/12/1899.
  const std::string data = n.Ide.dEmi != 0 ? FormatDateBr(n.Ide.dEmi) : "";
  const std::string docDest = !n.Dest.CNPJCPF.empty() ? n.Dest.CNPJCPF : n.Dest.idEstrangeiro;
  // The value comes with a decimal comma, which is turned into a point: "1234,50" is written as
  // "1234.50".
  std::string total = FormatFloatBr(n.Total.ICMSTot.vNF, "0.00");
  std::replace(total.begin(), total.end(), ',', '.');
  // A cancellation event takes precedence over the note's own protocol status.
  const int situacao =
      EventoCancelaNFe(n.EventoCancelamento) ? n.EventoCancelamento.cStat : nota.cStat();
  out << nota.NumID() << '\t' << n.Ide.nNF << '\t' << n.Ide.serie << '\t' << data << '\t'
      << Campo(n.Emit.CNPJCPF) << '\t' << Campo(n.Emit.xNome) << '\t' << Campo(docDest) << '\t'
      << Campo(n.Dest.xNome) << '\t' << total << '\t' << n.Det.Count() << '\t' << situacao
      << '\n';
}

// A hint on why a file holds no NF-e, from its first bytes: empty, or
// UTF-16 text (which this program does not read).
std::string MotivoSemNFe(const std::string& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  char inicio[4] = {};
  in.read(inicio, sizeof inicio);
  // A file shorter than four bytes makes read fail, but gcount still tells how many arrived.
  const auto lidos = in.gcount();
  if (lidos == 0) return " (arquivo vazio)";
  const std::string_view b(inicio, static_cast<std::size_t>(lidos));
  // Without a byte order mark, the '<' that opens an XML text is 3C 00 or 00 3C in UTF-16, so a
  // zero in either of the first two bytes gives it away.
  const bool utf16 = b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF") ||
                     (lidos >= 2 && (b[0] == '\0' || b[1] == '\0'));
  return utf16 ? " (texto em UTF-16, que o programa não lê: salve o arquivo em UTF-8)" : "";
}

}  // namespace

int CarregarArquivos(const std::vector<std::string>& arquivos, TNotasFiscais& notas,
                     std::ostream& err,
                     const std::function<void(const std::string& arquivo, int primeira, int fim)>&
                         carregado) {
  int status = 0;
  for (const std::string& arquivo : arquivos) {
    const int antes = notas.Count();
    const int eventosAntes = notas.EventosLidos();
    std::vector<TFalhaNota> falhas;
    try {
      notas.LoadFromFile(arquivo, falhas);
    } catch (const std::exception& e) {
      err << arquivo << ": " << ErroDeLeitura(notas, antes, e) << '\n';
      status = 1;
      // Skips the callback: a note left half read by the exception stays in the collection, but
      // its index is not announced.
      continue;
    }
    for (const TFalhaNota& falha : falhas)
      err << arquivo << ": nota " << falha.Posicao << ": " << TraduzirErro(falha.Motivo) << '\n';
    if (!falhas.empty()) status = 1;
    // Both counts must be unchanged, since a file with only events adds no note; notes that failed
    // were already reported above.
    if (falhas.empty() && notas.Count() == antes && notas.EventosLidos() == eventosAntes) {
      err << arquivo << ": nenhuma NF-e encontrada no arquivo" << MotivoSemNFe(arquivo) << '\n';
      status = 1;
    }
    if (carregado) carregado(arquivo, antes, notas.Count());
  }
  return status;
}

int RunList(const std::vector<std::string>& arquivos, std::ostream& out, std::ostream& err) {
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  // Indexes of the notes read to the end. Walking the whole collection instead would also print
  // one that an exception cut short.
  std::vector<int> completas;
  const int status =
      CarregarArquivos(arquivos, notas, err, [&](const std::string&, int primeira, int fim) {
        for (int i = primeira; i < fim; ++i) completas.push_back(i);
      });
  for (const int i : completas) EscreverLinha(out, notas[i]);
  out.flush();
  return status;
}

}  // namespace velmora::app
