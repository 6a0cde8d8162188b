// The message a user reads when a file could not be read: in Portuguese,
// naming the file and, when known, the note and the field.
#pragma once

#include <exception>
#include <string>

namespace velmora {
class TNotasFiscais;
}

namespace velmora::app {

// The platform's conversion messages in Portuguese ("Invalid argument to
// date encode" is "data inválida", "'x' is not a valid integer value" is
// "\"x\" não é um número inteiro válido"...); any other text as it is.
std::string TraduzirErro(const std::string& mensagem);

// The error raised while a file was loaded into `notas`, which held `antes`
// notes before. A file that cannot be opened keeps its own message (it
// names the file); a reading error names the note being read, "NF-e nº <n>"
// (or "<k>ª NF-e do arquivo" while its number is unknown), before
// TraduzirErro of the message (which names the field of a conversion
// error): "NF-e nº 22: data inválida em dhEmi: 2024-02-30".
std::string ErroDeLeitura(const TNotasFiscais& notas, int antes, const std::exception& erro);

// The error as the window shows it: a reading error after "Erro ao ler o
// arquivo "<arquivo>": ", a file that cannot be opened as it is.
std::string ErroDeLeituraDoArquivo(const std::string& arquivo, const TNotasFiscais& notas, int antes,
                                   const std::exception& erro);

}  // namespace velmora::app
