/*
 * Builds the text shown for a failed load: TraduzirErro rewrites known messages, ErroDeLeitura
 * puts the note before them and ErroDeLeituraDoArquivo the file.
 */
#include "app/ErroDeLeitura.h"

#include <regex>

#include "nfe/VelNFeNotasFiscais.h"
#include "util/VelExceptions.h"

namespace velmora::app {

std::string TraduzirErro(const std::string& mensagem) {
  struct Traducao {
    std::regex de;
    const char* para;
  };
  // Static, so the expressions are compiled once, on the first call.
  static const Traducao traducoes[] = {
      {std::regex("Invalid argument to date encode"), "data inválida"},
      {std::regex("Invalid argument to time encode"), "hora inválida"},
      {std::regex("'(.*)' is not a valid integer value"), "\"$1\" não é um número inteiro válido"},
      {std::regex("'(.*)' is not a valid floating point value"), "\"$1\" não é um número válido"},
      {std::regex("Could not convert variant of type \\((.*)\\) into type \\((.*)\\)"),
       "valor de tipo $1 onde se espera $2"},
  };
  for (const Traducao& t : traducoes)
    if (std::regex_match(mensagem, t.de)) return std::regex_replace(mensagem, t.de, t.para);
  return mensagem;
}

std::string ErroDeLeitura(const TNotasFiscais& notas, int antes, const std::exception& erro) {
  if (dynamic_cast<const EFileError*>(&erro)) return erro.what();
  std::string texto;
  // The note being read when the error came is the last one appended.
  if (notas.Count() > antes) {
    const NotaFiscal& nota = notas[notas.Count() - 1];
    if (nota.NFe.Ide.nNF > 0)
      texto = "NF-e nº " + std::to_string(nota.NFe.Ide.nNF);
    else
      texto = std::to_string(notas.Count() - antes) + "ª NF-e do arquivo";
    texto += ": ";
  }
  return texto + TraduzirErro(erro.what());
}

std::string ErroDeLeituraDoArquivo(const std::string& arquivo, const TNotasFiscais& notas, int antes,
                                   const std::exception& erro) {
  const std::string texto = ErroDeLeitura(notas, antes, erro);
  // This message names the file already, so no prefix is added.
  if (dynamic_cast<const EFileError*>(&erro)) return texto;
  return "Erro ao ler o arquivo \"" + arquivo + "\": " + texto;
}

}  // namespace velmora::app
