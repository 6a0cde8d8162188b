#include "util/VelArquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

namespace velmora {

namespace {

std::string Motivo(int erro) {
  switch (erro) {
    case ENOSPC: return "disco cheio";
    case EDQUOT: return "cota de disco esgotada";
    case EFBIG: return "arquivo grande demais";
    case EACCES:
    case EPERM: return "permissão negada";
    case ENOENT: return "pasta não encontrada";
    case EISDIR: return "o nome indica uma pasta";
    case EROFS: return "sistema de arquivos somente leitura";
    default: return std::strerror(erro);
  }
}

// The folder of `caminho` ("." for a bare name) and its last component.
void Separar(const std::string& caminho, std::string& pasta, std::string& nome) {
  const auto barra = caminho.find_last_of('/');
  if (barra == std::string::npos) {
    pasta = ".";
    nome = caminho;
  } else {
    pasta = barra == 0 ? "/" : caminho.substr(0, barra);
    nome = caminho.substr(barra + 1);
  }
}

bool GravarTudo(int fd, std::string_view dados) {
  while (!dados.empty()) {
    const ssize_t n = ::write(fd, dados.data(), dados.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    dados.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string GravarArquivoAtomico(const std::string& caminho, std::string_view dados) {
  std::string pasta, nome;
  Separar(caminho, pasta, nome);
  if (nome.empty()) return "nome de arquivo vazio";

  // A hidden name beside the final one, with a random part; O_EXCL makes
  // sure the file is ours and new, O_NOFOLLOW that no link is written through.
  std::random_device semente;
  std::mt19937_64 sorteio((static_cast<std::uint64_t>(semente()) << 32) ^ semente() ^
                          static_cast<std::uint64_t>(::getpid()));
  std::string temporario;
  int fd = -1;
  for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
    char sufixo[17];
    static const char* const kHex = "0123456789abcdef";
    std::uint64_t r = sorteio();
    for (int i = 0; i < 16; ++i, r >>= 4) sufixo[i] = kHex[r & 0xF];
    sufixo[16] = '\0';
    temporario = pasta + "/." + nome + "." + sufixo + ".tmp";
    fd = ::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Motivo(errno);
  }
  if (fd < 0) return Motivo(EEXIST);

  auto falha = [&](int erro) {
    ::close(fd);
    ::unlink(temporario.c_str());
    return Motivo(erro);
  };
  if (!GravarTudo(fd, dados)) return falha(errno);
  if (::fsync(fd) != 0) return falha(errno);
  if (::close(fd) != 0) {
    const int erro = errno;
    ::unlink(temporario.c_str());
    return Motivo(erro);
  }
  if (::rename(temporario.c_str(), caminho.c_str()) != 0) {
    const int erro = errno;
    ::unlink(temporario.c_str());
    return Motivo(erro);
  }
  // The new name itself lasts a power cut once the folder is on the disk.
  if (const int dir = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace velmora
