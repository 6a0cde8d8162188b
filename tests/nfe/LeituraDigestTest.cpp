// Every value the reader gives for every real sample file, compared with a
// digest taken by this same test: a change to the reader that alters any
// field of any sample shows here. The digest file is written by running the
// test with VELMORA_GRAVAR_DIGESTS=1 (after checking that the change of
// reading results is wanted).
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "document/nfeLeitor.h"
#include "nfe/VelNFe.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// FNV-1a over every value read, in reading order, with its tag and kind.
struct Digest {
  std::uint64_t h = 1469598103934665603ULL;
  int valores = 0;
  void Soma(std::string_view s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ULL;
    }
    h ^= 0xFF;  // separator
    h *= 1099511628211ULL;
  }
  static void Observar(void* contexto, std::string_view tag, const TValorCampo& valor) {
    auto& d = *static_cast<Digest*>(contexto);
    d.Soma(tag);
    d.Soma(std::to_string(static_cast<int>(valor.Tipo())));
    if (valor.Tipo() == TValorCampo::TTipoValor::vtTexto) {
      d.Soma(valor.AsString());
    } else {
      char buf[64];
      const auto r = std::to_chars(buf, buf + sizeof buf, valor.AsFloat());
      d.Soma(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    }
    ++d.valores;
  }
  std::string Texto() const {
    std::ostringstream s;
    s << std::hex << h << std::dec << ' ' << valores;
    return s.str();
  }
};

// "<notes read> <digest> <values read>" of one file.
std::string LeituraDe(const fs::path& arquivo) {
  Digest d;
  ObservadorDeLeitura = {&Digest::Observar, &d};
  TVelNFe nfe;
  std::string erro;
  try {
    nfe.NotasFiscais().LoadFromFile(arquivo.string());
  } catch (const std::exception& e) {
    erro = std::string(" erro: ") + e.what();
  }
  ObservadorDeLeitura = {};
  return std::to_string(nfe.NotasFiscais().Count()) + ' ' + d.Texto() + erro;
}

TEST(LeituraDasAmostras, EveryValueReadStaysTheSame) {
  const fs::path pasta(VELMORA_SAMPLES_DIR);
  if (!fs::is_directory(pasta))
    GTEST_SKIP() << "sample folder " << pasta << " not found: the corpus test was not run";
  const fs::path arquivoDigest = fs::path(VELMORA_FIXTURES_DIR) / "leitura-amostras.txt";

  std::map<std::string, std::string> atual;
  for (const auto& entrada : fs::directory_iterator(pasta))
    if (entrada.path().extension() == ".xml")
      atual[entrada.path().filename().string()] = LeituraDe(entrada.path());
  ASSERT_FALSE(atual.empty());

  if (std::getenv("VELMORA_GRAVAR_DIGESTS")) {
    std::ofstream out(arquivoDigest);
    for (const auto& [nome, leitura] : atual) out << nome << '\t' << leitura << '\n';
    GTEST_SKIP() << "digests written to " << arquivoDigest;
  }

  std::map<std::string, std::string> esperado;
  std::ifstream in(arquivoDigest);
  ASSERT_TRUE(in) << arquivoDigest;
  for (std::string linha; std::getline(in, linha);) {
    const auto tab = linha.find('\t');
    if (tab != std::string::npos) esperado[linha.substr(0, tab)] = linha.substr(tab + 1);
  }
  for (const auto& [nome, leitura] : atual) {
    const auto e = esperado.find(nome);
    if (e == esperado.end()) continue;  // a sample added after the digests were taken
    EXPECT_EQ(leitura, e->second) << nome;
  }
  EXPECT_GE(esperado.size(), 30u);
}

}  // namespace
}  // namespace velmora
