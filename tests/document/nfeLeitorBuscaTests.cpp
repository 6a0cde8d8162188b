// The tag reader finds groups and fields through an index of the document's
// tags. Here its answers are compared with a reader that makes every search
// straight in the text (upper-cased for fields), over damaged variants of
// real notes: tags cut short, bytes turned into "<", ">", ":" or blanks,
// names in another case, tags doubled, moved or dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <iterator>
#include <string>
#include <vector>

#include "document/nfeLeitor.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

using enum TnfeTipoCampo;
constexpr auto npos = std::string_view::npos;

// Byte offset reached by moving n characters forward from `de`.
std::size_t Avanca(std::string_view s, std::size_t de, std::size_t n) {
  for (; n > 0 && de < s.size(); --n) {
    ++de;
    while (de < s.size() && (static_cast<unsigned char>(s[de]) & 0xC0) == 0x80) ++de;
  }
  return de;
}

// Groups cut from copies, fields searched with std::string::find.
class TLeitorDireto {
 public:
  std::string arquivo;

  std::string Extrai(int n, std::string_view S, std::string_view T, int item) {
    if (T.empty()) T = S;
    const std::string fim = "</" + std::string(T) + ">";
    const std::string fimPrefixado = "</" + std::string(T) + ":";
    const std::size_t tamT = Utf8Length(T);
    std::string_view texto = n == 1 ? std::string_view(arquivo) : std::string_view(nivel_[n - 1]);
    grupo_.clear();
    for (int i = 1; i < item && !texto.empty(); ++i) {
      const auto j = texto.find(fim);
      texto.remove_prefix(j == npos ? Avanca(texto, 0, tamT + 2) : j + fim.size());
    }
    auto j = texto.find(fim);
    if (j == npos) j = texto.find(fimPrefixado);
    texto = texto.substr(0, j == npos ? Avanca(texto, 0, tamT + 3) : Avanca(texto, j, tamT + 4));
    const std::string aberto = "<" + std::string(S);
    auto i = texto.find(aberto + ">");
    if (i == npos) i = texto.find(aberto + " ");
    if (i == npos) i = texto.find(aberto + ":");
    if (i == npos) return {};
    texto.remove_prefix(i);
    j = texto.find(fim);
    if (j == npos) j = texto.find(fimPrefixado);
    std::string grupo(texto.substr(0, j == npos ? Avanca(texto, 0, tamT + 2) : Avanca(texto, j, tamT + 3)));
    while (!grupo.empty() && static_cast<unsigned char>(grupo.back()) <= 32) grupo.pop_back();
    nivel_[static_cast<std::size_t>(n)] = grupo_ = grupo;
    return grupo;
  }

  // The content rCampo(tcEsp, tag, parada) reads; positions are 1-based.
  std::string Campo(std::string_view tag, std::string_view parada) const {
    const std::string G = UpperCaseAscii(grupo_);
    const std::string N = UpperCaseAscii(tag);
    auto pos = [&](const std::string& agulha) {
      const auto p = G.find(agulha);
      return p == npos ? 0 : p + 1;
    };
    const std::size_t inicio = pos("<" + N + ">");
    const std::size_t fim = pos("</" + N + ">");
    const std::size_t inicioParada = parada.empty() ? 0 : pos("<" + UpperCaseAscii(parada) + ">");
    if ((inicioParada > 0 && inicioParada < inicio) || fim == 0) return {};
    std::size_t comeco = inicio + N.size() + 2;
    if (inicio == 0) {
      const auto ultimo = grupo_.rfind('>', fim - 1);
      comeco = ultimo == npos ? 1 : ultimo + 2;
      if (inicioParada > 0 && inicioParada < comeco) return {};
    }
    return fim > comeco ? Trim(grupo_.substr(comeco - 1, fim - comeco)) : std::string();
  }

 private:
  std::array<std::string, 11> nivel_;
  std::string grupo_;
};

std::string Fixture(const char* nome) {
  std::ifstream in(std::string(VELMORA_FIXTURES_DIR) + "/" + nome, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Damage done to a text, chosen by a fixed sequence of numbers.
std::string Variante(std::string texto, std::uint64_t semente) {
  auto aleatorio = [&](std::size_t n) {
    semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(semente >> 33) % n;
  };
  const char trocas[] = {'<', '>', ':', ' ', '/', '"'};
  for (std::size_t vezes = 1 + aleatorio(4); vezes > 0 && !texto.empty(); --vezes) {
    const std::size_t i = aleatorio(texto.size());
    const std::size_t tag = texto.rfind('<', i);
    const std::size_t fimTag = tag == npos ? npos : texto.find('>', tag);
    switch (aleatorio(6)) {
      case 0: texto.resize(i); break;
      case 1: texto[i] = trocas[aleatorio(sizeof trocas)]; break;
      case 2:  // a name in another case
        for (std::size_t k = i; k < std::min(texto.size(), i + 6); ++k)
          texto[k] = static_cast<char>(std::isupper(static_cast<unsigned char>(texto[k])) ? std::tolower(texto[k]) : std::toupper(texto[k]));
        break;
      case 3:  // a tag doubled
        if (fimTag != npos) texto.insert(tag, texto.substr(tag, fimTag + 1 - tag));
        break;
      case 4:  // a tag dropped
        if (fimTag != npos) texto.erase(tag, fimTag + 1 - tag);
        break;
      default:  // a tag moved
        if (fimTag != npos) {
          const std::string t = texto.substr(tag, fimTag + 1 - tag);
          texto.erase(tag, t.size());
          texto.insert(aleatorio(texto.size() + 1), t);
        }
    }
  }
  return texto;
}

struct Passo {
  int nivel;
  const char* inicio;
  const char* fim;
  int item;
};
const Passo PASSOS[] = {
    {1, "infNFe", "", 1},  {2, "ide", "", 1},       {1, "emit", "", 1},      {2, "enderEmit", "", 1},
    {1, "dest", "", 1},    {1, "det", "", 2},       {2, "prod", "", 1},      {2, "imposto", "", 1},
    {3, "ICMS", "", 1},    {3, "PIS", "", 1},       {1, "det nItem=\"1\"", "det", 1},
    {2, "prod", "", 1},    {1, "total", "", 1},     {2, "ICMSTot", "", 1},   {1, "dup", "", 3},
    {1, "pag", "", 1},     {2, "detPag", "", 2},    {1, "protNFe", "", 1},   {2, "infProt", "", 1},
    {1, "NFe", "", 1},     {2, "Signature", "", 1}, {1, "ns:x", "", 1},      {1, "IDE", "", 1},
};
const std::pair<const char*, const char*> CAMPOS[] = {
    {"cProd", ""}, {"xProd", ""}, {"vProd", ""}, {"CNPJ", ""},   {"xnome", ""},  {"CNPJ", "enderEmit"},
    {"vBC", ""},   {"CST", ""},   {"nNF", ""},   {"dhEmi", ""},  {"chNFe", ""},  {"xMun", "xBairro"},
    {"vNF", ""},   {"IE", ""},    {"cStat", ""}, {"x:y", ""},    {"a b", ""},    {"DigestValue", ""},
};

TEST(TLeitorBusca, GroupsAndFieldsAsStraightSearchesFindThem) {
  const std::string notas[] = {Fixture("nfeproc-v400.xml"), Fixture("nfe-mei.xml"),
                               Fixture("nfeproc-reforma.xml")};
  for (const std::string& nota : notas) ASSERT_FALSE(nota.empty());
  for (std::uint64_t semente = 0; semente < 300; ++semente) {
    const std::string texto = semente < 3 ? notas[semente] : Variante(notas[semente % 3], semente);
    SCOPED_TRACE("variant " + std::to_string(semente));
    TLeitor leitor;
    TLeitorDireto direto;
    leitor.Arquivo = direto.arquivo = texto;
    for (const Passo& p : PASSOS) {
      ASSERT_EQ(leitor.rExtrai(p.nivel, p.inicio, p.fim, p.item), direto.Extrai(p.nivel, p.inicio, p.fim, p.item))
          << p.inicio;
      for (const auto& [tag, parada] : CAMPOS)
        ASSERT_EQ(leitor.rCampo(tcEsp, tag, parada).AsString(), direto.Campo(tag, parada)) << p.inicio << ' ' << tag;
    }
  }
}

TEST(TLeitorBusca, WalksGiveTheGroupsOfEachItemNumber) {
  const std::string nota = Fixture("nfeproc-v400.xml");
  for (std::uint64_t semente = 0; semente < 200; ++semente) {
    const std::string texto = semente == 0 ? nota : Variante(nota, semente);
    SCOPED_TRACE("variant " + std::to_string(semente));
    for (const char* tag : {"det", "dup", "detPag", "vol", "CST"}) {
      TLeitor leitor;
      TLeitorDireto direto;
      leitor.Arquivo = direto.arquivo = texto;
      TPercursoGrupos percurso;
      for (int item = 1; item <= 6; ++item)
        ASSERT_EQ(leitor.rExtraiSeguinte(1, tag, percurso), direto.Extrai(1, tag, "", item)) << tag << ' ' << item;
    }
  }
}

// A slice of a text (as each item of a note is read) reads as a text made of
// its bytes alone: nothing before or after it is found, whatever the index of
// the whole holds there.
TEST(TLeitorBusca, ASliceOfATextReadsAsItsBytesAlone) {
  const std::string nota = Fixture("nfeproc-v400.xml");
  ASSERT_FALSE(nota.empty());
  for (std::uint64_t semente = 0; semente < 60; ++semente) {
    const std::string texto = semente == 0 ? nota : Variante(nota, semente);
    SCOPED_TRACE("variant " + std::to_string(semente));
    TArquivoLeitor todo(texto);
    todo.Indexar();
    // Slices that cut tags in two at either end, down to the empty one.
    std::uint64_t x = semente * 0x9E3779B97F4A7C15ULL + 1;
    for (int corte = 0; corte < 8; ++corte) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      const std::size_t de = x % (texto.size() + 1);
      const std::size_t ate = corte == 0 ? de : de + (x >> 20) % (texto.size() - de + 1);
      TLeitor leitor;
      TLeitorDireto direto;
      leitor.Arquivo = todo.Trecho(de, ate);
      direto.arquivo = texto.substr(de, ate - de);
      ASSERT_EQ(leitor.Arquivo.Texto(), direto.arquivo);
      for (const Passo& p : PASSOS) {
        ASSERT_EQ(leitor.rExtrai(p.nivel, p.inicio, p.fim, p.item), direto.Extrai(p.nivel, p.inicio, p.fim, p.item))
            << de << ' ' << ate << ' ' << p.inicio;
        for (const auto& [tag, parada] : CAMPOS)
          ASSERT_EQ(leitor.rCampo(tcEsp, tag, parada).AsString(), direto.Campo(tag, parada))
              << de << ' ' << ate << ' ' << p.inicio << ' ' << tag;
      }
      // The slice as the group: as a copy of its bytes reads.
      TLeitor copia;
      copia.Arquivo = direto.arquivo;
      copia.SetGrupo(copia.Arquivo);
      leitor.SetGrupo(leitor.Arquivo);
      ASSERT_EQ(leitor.Grupo(), copia.Grupo());
      for (const auto& [tag, parada] : CAMPOS)
        ASSERT_EQ(leitor.rCampo(tcEsp, tag, parada).AsString(), copia.rCampo(tcEsp, tag, parada).AsString()) << tag;
    }
  }
}

// A long text's index is built in parts on two threads and merged: it reads
// as the index of one pass does, wherever the parts end (in a tag, in a
// name, past the last tag) and whatever the text's damage. Here every text
// is cut in up to sixteen parts.
TEST(TLeitorBusca, AnIndexBuiltInPartsReadsAsOnePass) {
  const std::string notas[] = {Fixture("nfeproc-v400.xml"), Fixture("nfe-mei.xml"),
                               Fixture("nfeproc-reforma.xml")};
  const std::size_t antes = BytesParaIndiceEmPartes.load();
  struct TRestaura {
    std::size_t valor;
    ~TRestaura() { BytesParaIndiceEmPartes = valor; }
  } restaura{antes};
  for (std::uint64_t semente = 0; semente < 240; ++semente) {
    std::string texto = semente < 3 ? notas[semente] : Variante(notas[semente % 3], semente);
    // Some texts cut short, so the parts end in many places of a note.
    if (semente % 4 == 3) texto.resize(texto.size() * (semente % 97) / 97);
    SCOPED_TRACE("variant " + std::to_string(semente));
    BytesParaIndiceEmPartes = static_cast<std::size_t>(-1);
    TArquivoLeitor umaPassada(texto);
    umaPassada.Indexar();
    BytesParaIndiceEmPartes = 0;
    TArquivoLeitor emPartes(texto);
    emPartes.Indexar();
    TLeitor a, b;
    TLeitorDireto direto;
    a.Arquivo = umaPassada;
    b.Arquivo = emPartes;
    direto.arquivo = texto;
    for (const Passo& p : PASSOS) {
      const std::string grupo = direto.Extrai(p.nivel, p.inicio, p.fim, p.item);
      ASSERT_EQ(a.rExtrai(p.nivel, p.inicio, p.fim, p.item), grupo) << p.inicio;
      ASSERT_EQ(b.rExtrai(p.nivel, p.inicio, p.fim, p.item), grupo) << p.inicio;
      for (const auto& [tag, parada] : CAMPOS) {
        const std::string campo = direto.Campo(tag, parada);
        ASSERT_EQ(a.rCampo(tcEsp, tag, parada).AsString(), campo) << p.inicio << ' ' << tag;
        ASSERT_EQ(b.rCampo(tcEsp, tag, parada).AsString(), campo) << p.inicio << ' ' << tag;
      }
    }
    for (const char* tag : {"det", "dup", "CST", "vBC"}) {
      TPercursoGrupos pa, pb;
      for (int item = 1; item <= 4; ++item)
        ASSERT_EQ(a.rExtraiSeguinte(1, tag, pa), b.rExtraiSeguinte(1, tag, pb)) << tag << ' ' << item;
    }
  }
}

// Field reads keep what they looked up by where the name lies: a name in the
// same place with other bytes, or the same name in another text, is looked
// up again.
TEST(TLeitorBusca, FieldNamesAreKeptByTheirBytesAndText) {
  TLeitor leitor;
  leitor.Arquivo = "<a><x>1</x><y>2</y></a>";
  leitor.SetGrupo(leitor.Arquivo);
  char nome[] = "x";
  EXPECT_EQ(leitor.rCampo(tcInt, nome).AsInteger(), 1);
  nome[0] = 'y';
  EXPECT_EQ(leitor.rCampo(tcInt, nome).AsInteger(), 2);
  nome[0] = 'z';
  EXPECT_EQ(leitor.rCampo(tcInt, nome).AsInteger(), 0);
  leitor.Arquivo = "<a><z>3</z><y>4</y></a>";
  leitor.SetGrupo(leitor.Arquivo);
  EXPECT_EQ(leitor.rCampo(tcInt, nome).AsInteger(), 3);
  nome[0] = 'y';
  EXPECT_EQ(leitor.rCampo(tcInt, nome).AsInteger(), 4);
  leitor.EsquecerNomes();
  EXPECT_EQ(leitor.rCampo(tcInt, nome).AsInteger(), 4);

  // Any byte of a longer name changed in place.
  for (const std::size_t n : {3, 4, 7, 8, 9, 16, 17, 24}) {
    for (std::size_t k = 0; k < n; ++k) {
      std::string longo(n, 'q');
      std::string outro = longo;
      outro[k] = 'r';
      leitor.Arquivo = "<a><" + longo + ">1</" + longo + "><" + outro + ">2</" + outro + "></a>";
      leitor.SetGrupo(leitor.Arquivo);
      ASSERT_EQ(leitor.rCampo(tcInt, longo).AsInteger(), 1) << n << ' ' << k;
      longo[k] = 'r';
      ASSERT_EQ(leitor.rCampo(tcInt, longo).AsInteger(), 2) << n << ' ' << k;
    }
  }
}

// Groups cut out of a text stay as they were when Arquivo gets another text,
// and a walk on level 1 starts again in the new text.
TEST(TLeitorBusca, GroupsOutliveTheTextTheyWereCutFrom) {
  TLeitor leitor;
  leitor.Arquivo = "<a><x>1</x><y>2</y></a>";
  ASSERT_EQ(leitor.rExtrai(1, "a"), "<a><x>1</x><y>2</y></a>");
  TPercursoGrupos percurso;
  EXPECT_EQ(leitor.rExtraiSeguinte(1, "a", percurso), "<a><x>1</x><y>2</y></a>");
  leitor.Arquivo = "<b><x>3</x></b><a><x>4</x></a>";
  EXPECT_EQ(leitor.rExtrai(2, "y"), "<y>2</y>");  // level 1 still holds the first <a>
  EXPECT_EQ(leitor.rCampo(tcInt, "Y").AsInteger(), 2);
  EXPECT_EQ(leitor.rExtraiSeguinte(1, "a", percurso), "");  // item 2 of the new text
  leitor.SetGrupo(leitor.Arquivo);
  EXPECT_EQ(leitor.rCampo(tcInt, "x").AsInteger(), 3);
}

// The typed reads (rCampoTexto, rCampoMoeda) give what converting the value
// of rCampo gives, for the numbers a note may hold and for every field name
// of every shared sample, in the whole text and in each item.
void EsperaOsMesmosValores(TLeitor& leitor, std::string_view tag) {
  for (const TnfeTipoCampo tipo : {tcStr, tcEsp, tcInt, tcDe2}) {
    const std::string esperado = leitor.rCampo(tipo, tag).AsString();
    ASSERT_EQ(leitor.rCampoTexto(tipo, tag), esperado) << tag << ' ' << static_cast<int>(tipo);
  }
  Currency esperado = Currency::FromRaw(-7), lido = Currency::FromRaw(-7);
  const bool cabe = Currency::TryFromDouble(leitor.rCampo(tcDe4, tag).AsFloat(), esperado);
  ASSERT_EQ(leitor.rCampoMoeda(tcDe4, tag, lido), cabe) << tag;
  ASSERT_EQ(lido.Raw(), esperado.Raw()) << tag << ' ' << leitor.rCampo(tcEsp, tag).AsString();
}

TEST(TLeitorBusca, TypedReadsGiveWhatTheValueGives) {
  std::vector<std::string> numeros = {
      "0", "-0", "+0", "12.50", "12,50", "1.005", "0.00005", "0.00015", "1.23450", "1.23456", "1.2345000000",
      "1.", ".5", "-.5", "+1,5", "1e5", "1.2.3", "--1", "", " 7.25 ", "12 50", "0x10", "&amp;1", "1&#x30;",
      "99999999999.9999", "225179981368.5247", "225179981368.5248", "922337203685477.5807",
      "922337203685477.5808", "9223372036854775807", "99999999999999999999", "000000000000000000012.5",
      "0.10000000000000000001", "-123456789.0123", "1,0000", "\xc2\xa0" "1"};
  std::uint64_t x = 12345;
  for (int i = 0; i < 4000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    std::string n = (x & 3) == 0 ? "-" : "";
    const int inteiros = 1 + static_cast<int>((x >> 2) % 16), decimais = static_cast<int>((x >> 8) % 9);
    for (int d = 0; d < inteiros; ++d) n += static_cast<char>('0' + (x >> (12 + 3 * d)) % 10);
    if (decimais > 0) n += (x >> 60) & 1 ? ',' : '.';
    for (int d = 0; d < decimais; ++d) n += static_cast<char>('0' + (x >> (20 + 5 * d)) % ((x >> 62) ? 10 : 2));
    numeros.push_back(n);
  }
  for (const bool decodificar : {false, true})
    for (const std::string& n : numeros) {
      TLeitor leitor;
      leitor.DecodificarEntidades = decodificar;
      leitor.Arquivo = "<a><v>" + n + "</v></a>";
      leitor.SetGrupo(leitor.Arquivo);
      EsperaOsMesmosValores(leitor, "v");
      EsperaOsMesmosValores(leitor, "w");
    }
}

TEST(TLeitorBusca, TypedReadsOfEverySampleFieldGiveWhatTheValueGives) {
  namespace fs = std::filesystem;
  const fs::path pasta(VELMORA_SAMPLES_DIR);
  if (!fs::is_directory(pasta)) GTEST_SKIP() << "sample folder " << pasta << " not found";
  for (const auto& entrada : fs::directory_iterator(pasta)) {
    if (entrada.path().extension() != ".xml") continue;
    std::ifstream in(entrada.path(), std::ios::binary);
    const std::string texto{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(entrada.path().filename().string());
    std::set<std::string> nomes;
    for (std::size_t p = texto.find('<'); p != npos; p = texto.find('<', p + 1)) {
      std::size_t f = p + 1;
      while (f < texto.size() && std::isalnum(static_cast<unsigned char>(texto[f]))) ++f;
      if (f > p + 1) nomes.insert(texto.substr(p + 1, f - p - 1));
    }
    TLeitor leitor;
    leitor.DecodificarEntidades = true;
    leitor.Arquivo = texto;
    leitor.SetGrupo(leitor.Arquivo);
    for (const std::string& nome : nomes) EsperaOsMesmosValores(leitor, nome);
    TPercursoGrupos percurso;
    for (int item = 0; item < 40 && !leitor.rExtraiSeguinteVista(1, "det", percurso).empty(); ++item)
      for (const std::string& nome : nomes) EsperaOsMesmosValores(leitor, nome);
  }
}

}  // namespace
}  // namespace velmora
