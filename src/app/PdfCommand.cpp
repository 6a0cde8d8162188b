#include "app/PdfCommand.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <ostream>
#include <utility>

#include "app/DANFeConfiguracao.h"
#include "app/ListCommand.h"
#include "danfe/VelNFeDANFeRL.h"
#include "nfe/VelNFe.h"
#include "report/Report.h"
#include "util/VelUtil.h"

namespace velmora::app {

namespace {

// Catches the engine's generation errors for the time of the command,
// instead of letting them go to the engine's default output.
class ErrosDeGeracao {
 public:
  ErrosDeGeracao() : anterior_(std::exchange(report::Hooks().showError, {})) {
    report::Hooks().showError = [this](const report::GenerationError& e) { erro_ = e.Text(); };
  }
  ~ErrosDeGeracao() { report::Hooks().showError = std::move(anterior_); }
  ErrosDeGeracao(const ErrosDeGeracao&) = delete;
  ErrosDeGeracao& operator=(const ErrosDeGeracao&) = delete;

  // The error of the last export, cleared by the reading.
  std::optional<std::string> Tomar() { return std::exchange(erro_, std::nullopt); }

 private:
  std::function<void(const report::GenerationError&)> anterior_;
  std::optional<std::string> erro_;
};

}  // namespace

int RunPdf(const std::string& pasta, const std::vector<std::string>& arquivos, std::ostream& out,
           std::ostream& err, const OpcoesDANFE& opcoes) {
  // The folder is checked as it will be written to, before anything is read.
  const std::string destino = Trim(pasta);
  if (destino.empty()) {
    err << "velmora: --pdf precisa de uma pasta: \"" << pasta << "\" está em branco\n";
    return kStatusUso;
  }
  std::error_code ec;
  std::filesystem::create_directories(destino, ec);
  if (!std::filesystem::is_directory(destino, ec)) {
    err << "velmora: Erro ao gerar PDF. Diretório: " << destino << " não pode ser criado\n";
    return kStatusUso;
  }

  TVelNFe nfe;
  TVelNFeDANFeRL danfe;
  AplicarConfiguracaoDANFE(danfe);
  AplicarOpcoesDANFE(opcoes, danfe);
  danfe.SetVelNFe(&nfe);
  // The trailing delimiter keeps a folder such as "notas.2024" from being
  // taken for a file name.
  danfe.SetPathPDF(PathWithDelim(destino));

  std::vector<std::pair<std::string, int>> notas;  // XML file, note index
  int status = CarregarArquivos(arquivos, nfe.NotasFiscais(), err,
                                [&](const std::string& arquivo, int primeira, int fim) {
                                  for (int i = primeira; i < fim; ++i)
                                    notas.emplace_back(arquivo, i);
                                });

  std::set<std::string> gravados;  // the PDF files written by this run
  ErrosDeGeracao erros;
  for (const auto& [arquivo, indice] : notas) {
    try {
      danfe.ImprimirDANFEPDF(&nfe.NotasFiscais()[indice].NFe);
      if (std::optional<std::string> erro = erros.Tomar()) {
        err << arquivo << ": " << *erro << '\n';
        status = 1;
        continue;
      }
      // Two notes with the same key make the same file: the later one wins.
      if (!gravados.insert(danfe.ArquivoPDF()).second)
        err << arquivo << ": a chave " << nfe.NotasFiscais()[indice].NumID()
            << " já apareceu antes nesta execução: o PDF " << danfe.ArquivoPDF()
            << " gravado antes foi substituído por este\n";
      out << danfe.ArquivoPDF() << '\n';
    } catch (const std::exception& e) {
      err << arquivo << ": " << e.what() << '\n';
      status = 1;
    }
  }
  out.flush();
  return status;
}

}  // namespace velmora::app
