#include "document/nfeLeitor.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "document/nfeAuxiliar.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {

namespace {

constexpr auto npos = std::string_view::npos;

bool EhBranco(char c) { return static_cast<unsigned char>(c) <= 32; }

// Byte offset reached by moving n characters (code points) forward from the
// byte offset `de`; stops at `limite`.
std::size_t Avanca(std::string_view s, std::size_t de, std::size_t limite, std::size_t n) {
  for (; n > 0 && de < limite; --n) {
    ++de;
    while (de < limite && (static_cast<unsigned char>(s[de]) & 0xC0) == 0x80) ++de;
  }
  return de;
}

// Avanca from the offset j of an end tag ("</" + a name of tamT characters +
// its terminator) over the tag and `alem` characters after it. A name
// without continuation bytes (tamT is then its size) spans as many bytes as
// characters, so the tag is passed at once.
std::size_t PassaFim(std::string_view s, std::size_t j, std::size_t limite, std::size_t tamT,
                     std::size_t tamanhoNome, std::size_t alem) {
  if (tamT != tamanhoNome) return Avanca(s, j, limite, tamT + 3 + alem);
  std::size_t de = std::min(j + tamT + 3, limite);
  while (de < limite && (static_cast<unsigned char>(s[de]) & 0xC0) == 0x80) ++de;
  return alem == 0 ? de : Avanca(s, de, limite, alem);
}

// 1-based byte position of `agulha` in s from the 0-based offset `de`; 0 when
// absent. The searched texts are tags, so comparing byte positions orders
// them exactly as character positions would.
std::size_t Pos(std::string_view agulha, std::string_view s, std::size_t de = 0) {
  const auto p = FindText(s, agulha, de);
  return p == npos ? 0 : p + 1;
}

[[noreturn]] void ErroVariant(std::string_view de, std::string_view para) {
  throw EConvertError("Could not convert variant of type (" + std::string(de) + ") into type (" +
                      std::string(para) + ")");
}

const char* NomeTipo(TValorCampo::TTipoValor t) {
  switch (t) {
    case TValorCampo::TTipoValor::vtTexto: return "String";
    case TValorCampo::TTipoValor::vtInteiro: return "Integer";
    case TValorCampo::TTipoValor::vtReal: return "Double";
    case TValorCampo::TTipoValor::vtDataHora: return "Date";
  }
  return "";
}

// A piece of a date or time: characters inicio..inicio+n-1 of the content,
// read by the strict integer conversion.
int Peca(std::string_view conteudo, int inicio, int n) { return StrToInt(Copy(conteudo, inicio, n)); }

TDateTime Data(std::string_view c, int pAno, int pMes, int pDia) {
  const int ano = Peca(c, pAno, 4);
  const int mes = Peca(c, pMes, 2);
  const int dia = Peca(c, pDia, 2);
  return EncodeDate(ano, mes, dia);
}

TDateTime Hora(std::string_view c, int pHora, int pMin, int pSeg) {
  const int hora = Peca(c, pHora, 2);
  const int min = Peca(c, pMin, 2);
  const int seg = Peca(c, pSeg, 2);
  return EncodeTime(hora, min, seg, 0);
}

// Date plus time of day; before 30/12/1899 the day count is negative and the
// time is subtracted, so the fraction still reads as the time of day.
TDateTime Junta(TDateTime data, TDateTime hora) { return data < 0 ? data - hora : data + hora; }

// File or stream bytes to text: UTF-8 (with or without its byte-order mark)
// when the bytes are valid UTF-8, Windows-1252 otherwise.
std::string DecodificaTexto(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return IsValidUtf8(bytes) ? std::string(bytes) : AnsiToNativeString(bytes);
}

// Every line break (CR LF, CR or LF) becomes CR LF, and the last line gets
// one too, as when the text is split into lines and joined again.
std::string JuntaLinhas(std::string_view s) {
  std::string r;
  r.reserve(s.size() + s.size() / 32 + 2);
  std::size_t i = 0;
  while (i < s.size()) {
    const auto j = s.find_first_of("\r\n", i);
    if (j == npos) {
      r.append(s.substr(i));
      r += "\r\n";
      break;
    }
    r.append(s.substr(i, j - i));
    r += "\r\n";
    i = j + 1;
    if (s[j] == '\r' && i < s.size() && s[i] == '\n') ++i;
  }
  return r;
}


// ---------------------------------------------------------------- the document and its index

// The bytes that end the name of a tag: after "<" a name runs up to the first
// of them. A start tag is "<" name followed by ">", " " or ":", an end tag
// the same with a name that starts with "/".
constexpr unsigned char FIM_DE_NOME = 1, MINUSCULA = 2;
constexpr std::array<unsigned char, 256> CLASSE = [] {
  std::array<unsigned char, 256> c{};
  for (const char f : {'<', '>', ' ', ':'}) c[static_cast<unsigned char>(f)] = FIM_DE_NOME;
  for (int l = 'a'; l <= 'z'; ++l) c[static_cast<std::size_t>(l)] = MINUSCULA;
  return c;
}();
unsigned char Classe(char c) { return CLASSE[static_cast<unsigned char>(c)]; }
bool Terminador(char c) { return c == '>' || c == ' ' || c == ':'; }

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A tag name upper-cased as its key: the first sixteen bytes packed in two
// words, and the length. Names that differ in those bytes or in length
// differ; longer names compare the rest of their bytes too.
struct TNomePacote {
  std::uint64_t w[2] = {0, 0};
  std::uint32_t tamanho = 0;

  void Soma(char maiuscula) {
    if (tamanho < 16)
      w[tamanho / 8] |= std::uint64_t{static_cast<unsigned char>(maiuscula)} << (8 * (tamanho % 8));
    ++tamanho;
  }
  // Every byte of the key moves the low bits (which pick the slot).
  std::uint32_t Hash() const {
    std::uint64_t h = (w[0] * 0x9E3779B97F4A7C15ULL) ^ (w[1] * 0xC2B2AE3D27D4EB4FULL) ^ tamanho;
    h ^= h >> 32;
    h *= 0xFF51AFD7ED558CCDULL;
    return static_cast<std::uint32_t>(h >> 32);
  }
  bool operator==(const TNomePacote&) const = default;
};

// Eight bytes with their ASCII small letters made capitals.
std::uint64_t Maiusculas(std::uint64_t x) {
  constexpr std::uint64_t ALTO = 0x8080808080808080ULL;
  const std::uint64_t baixo = x & ~ALTO;  // the low seven bits of each byte
  // The high bit set where those bits are at least 'a', and where above 'z'.
  const std::uint64_t desdeA = baixo + 0x1F1F1F1F1F1F1F1FULL;
  const std::uint64_t depoisZ = baixo + 0x0505050505050505ULL;
  const std::uint64_t minusculas = desdeA & ~depoisZ & ~x & ALTO;
  return x - (minusculas >> 2);  // 'a' - 'A' is 0x20, the high bit moved two places down
}

// The high bit of each byte of x equal to c, exact up to the first such
// byte (enough to find the first).
std::uint64_t Bytes(std::uint64_t x, char c) {
  const std::uint64_t y = x ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
  return (y - 0x0101010101010101ULL) & ~y & 0x8080808080808080ULL;
}

// Reads the tag name that starts at s[i] (up to the first byte that ends a
// name, or n) into `nome`; returns where it ends. Eight bytes at a time.
std::size_t LeNome(const char* s, std::size_t i, std::size_t n, TNomePacote& nome) {
  if constexpr (std::endian::native == std::endian::little) {
    for (int palavra = 0; i + 8 <= n; ++palavra, i += 8) {
      std::uint64_t x;
      std::memcpy(&x, s + i, 8);
      const std::uint64_t fim = Bytes(x, '<') | Bytes(x, '>') | Bytes(x, ' ') | Bytes(x, ':');
      const unsigned k = fim ? static_cast<unsigned>(std::countr_zero(fim)) / 8 : 8;
      if (k < 8) x &= k == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * k);
      if (palavra < 2) nome.w[palavra] = Maiusculas(x);
      nome.tamanho += k;
      if (k < 8) return i + k;
    }
  }
  for (; i < n && !(Classe(s[i]) & FIM_DE_NOME); ++i) nome.Soma(Maiuscula(s[i]));
  return i;
}

// LeNome for a name shorter than sixteen bytes with sixteen bytes to read
// from s[i]: the same name and end, sixteen bytes at a time. npos (and
// `nome` untouched) otherwise.
std::size_t LeNomeCurto(const char* s, std::size_t i, std::size_t n, TNomePacote& nome) {
#if defined(__SSE2__)
  if (n - i < 16) return npos;
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
  const __m128i fim = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('<')), _mm_cmpeq_epi8(x, _mm_set1_epi8('>'))),
                                   _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(x, _mm_set1_epi8(':'))));
  const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(fim));
  if (bits == 0) return npos;
  const unsigned k = static_cast<unsigned>(std::countr_zero(bits));
  // Small letters made capitals (bytes from 0x80 compare as negative, so
  // only 'a' to 'z' are), then the bytes from the name's end cleared.
  const __m128i minuscula = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('a' - 1)),
                                          _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), x));
  __m128i u = _mm_sub_epi8(x, _mm_and_si128(minuscula, _mm_set1_epi8(0x20)));
  alignas(16) static constexpr signed char MANTER[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                         -1, -1, -1, -1, -1};
  u = _mm_and_si128(u, _mm_loadu_si128(reinterpret_cast<const __m128i*>(MANTER + 16 - k)));
  nome.w[0] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(u));
  nome.w[1] = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(u, u)));
  nome.tamanho = k;
  return i + k;
#else
  (void)s, (void)i, (void)n, (void)nome;
  return npos;
#endif
}

// Calls f(p) for each offset p of a "<" in s[i, n), in order, while f
// returns true.
template <class F>
void ParaCadaMenor(const char* s, std::size_t i, std::size_t n, F&& f) {
#if defined(__SSE2__)
  const __m128i menor = _mm_set1_epi8('<');
  for (; i + 16 <= n; i += 16) {
    unsigned bits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), menor)));
    for (; bits != 0; bits &= bits - 1)
      if (!f(i + static_cast<std::size_t>(std::countr_zero(bits)))) return;
  }
#endif
  for (; i < n; ++i)
    if (s[i] == '<' && !f(i)) return;
}

// The first n bytes of a and b are the same; n is at most 24. Words that
// overlap cover them without reading past either.
__attribute__((always_inline)) inline bool MesmosBytes(const char* a, const char* b, std::size_t n) {
  auto palavra = [](const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
  };
  auto meia = [](const char* p) {
    std::uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
  };
  if (n >= 8)
    return palavra(a) == palavra(b) && palavra(a + n - 8) == palavra(b + n - 8) &&
           (n <= 16 || palavra(a + 8) == palavra(b + 8));
  if (n >= 4) return meia(a) == meia(b) && meia(a + n - 4) == meia(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool MesmoFim(const char* a, const char* b, std::size_t tamanho) {
  for (std::size_t i = 16; i < tamanho; ++i)
    if (Maiuscula(a[i]) != Maiuscula(b[i])) return false;
  return true;
}

}  // namespace

// One text the reader searches, never changed once made. Its tags are
// indexed once enough of it has been searched byte by byte to pay for the
// index: for each tag name (upper-cased) the ascending positions of its "<",
// each with the byte that ends the name. The first "<" + name + terminator
// at or after an offset is then a binary search away, with exactly the
// answer a search of the text would give.
class TDocumentoLeitor {
  struct TChave;
  struct TIndice;

 public:
  explicit TDocumentoLeitor(std::string texto) : FTexto(std::move(texto)), FSerie(++Contador) {}

  const std::string& Texto() const { return FTexto; }
  // Builds the index now (when the text is not too long for one).
  void IndexarJa() const {
    if (FTexto.size() < MAXIMO_INDEXADO) std::call_once(FIndexar, [this] { Indexar(); });
  }
  // Tells documents apart for as long as the program runs.
  std::uint64_t Serie() const { return FSerie; }

  // What TNome(*this, nome, true, chave).Primeira('>', de, ate) gives for a
  // name of `tamanho` bytes whose key an indexed lookup gave (null: absent).
  std::size_t PrimeiraPorChave(const void* chave, std::size_t tamanho, std::size_t de, std::size_t ate) const;

  // A tag name looked up once, for the searches of "<" + nome + terminator
  // that one reading step makes. With ignorarCaixa the text is compared
  // upper-cased (ASCII letters only) and nome must be upper-case.
  class TNome {
   public:
    TNome(const TDocumentoLeitor& documento, std::string_view nome, bool ignorarCaixa);
    // The name with the key an earlier lookup of it in the same indexed
    // document found (null: absent).
    TNome(const TDocumentoLeitor& documento, std::string_view nome, bool ignorarCaixa, const void* chave)
        : FDocumento(documento), FNome(nome), FTamanho(nome.size()), FIgnorarCaixa(ignorarCaixa),
          FAusente(!chave), FChave(static_cast<const TChave*>(chave)) {}
    // The same, upper-cased, for a name of `tamanho` bytes whose bytes the
    // key alone stands for.
    TNome(const TDocumentoLeitor& documento, std::size_t tamanho, const void* chave)
        : FDocumento(documento), FTamanho(tamanho), FIgnorarCaixa(true), FAusente(!chave),
          FChave(static_cast<const TChave*>(chave)) {}
    // Searched through the index: Chave() is then what the lookup found.
    bool PeloIndice() const { return !FVarrer; }
    const void* Chave() const { return FChave; }
    // Offset of the first "<" + nome + terminador in bytes [de, ate) of the
    // text, npos when there is none.
    std::size_t Primeira(char terminador, std::size_t de, std::size_t ate) const;
    // The name is nowhere in the text as a tag name.
    bool Ausente() const { return FAusente; }
    std::size_t Tamanho() const { return FTamanho; }

   private:
    const TDocumentoLeitor& FDocumento;
    std::string_view FNome;
    std::size_t FTamanho;  // of the name
    bool FIgnorarCaixa;
    bool FAusente = false;
    bool FVarrer = false;  // searched in the text: no index yet, or a name no key can hold
    const TChave* FChave = nullptr;
  };

 private:
  static inline std::atomic<std::uint64_t> Contador{0};
  // Longer texts are searched without an index: its entries hold an offset
  // in 30 bits.
  static constexpr std::size_t MAXIMO_INDEXADO = std::size_t{1} << 30;

  // A tag found by the index: its key and its entry in the positions.
  struct TMarca {
    std::uint32_t chave, entrada;
  };
  void Indexar() const;
  void IndexarParte(TIndice& indice, std::vector<TMarca>& lista, std::size_t de, std::size_t ate) const;
  bool Indexado() const;
  std::size_t Varre(std::string_view nome, char terminador, std::size_t de, std::size_t ate,
                    bool ignorarCaixa) const;

  std::string FTexto;
  std::uint64_t FSerie;
  // Bytes searched without the index so far; the index is built when they
  // reach twice the text.
  mutable std::atomic<std::size_t> FVarridos{0};
  mutable std::atomic<bool> FIndexado{false};
  mutable std::once_flag FIndexar;
  mutable std::unique_ptr<TIndice> FIndice;
};

struct TDocumentoLeitor::TChave {
  TNomePacote nome;
  std::uint32_t hash = 0;
  std::uint32_t exemplo = 0;   // offset in the text of a name of this key
  std::uint32_t primeira = 0;  // its tags: [primeira, primeira + quantas) of the lists
  std::uint32_t quantas = 0;
};

struct TDocumentoLeitor::TIndice {
  std::vector<TChave> chaves;
  std::vector<std::uint32_t> tabela;  // open addressing: key + 1, 0 when free
  std::uint32_t mascara = 0;
  // Each "<", by key and then ascending: its offset times four plus the
  // code of the byte after the name (CODIGO), so that an offset and the
  // terminators are read together and the entries still sort by offset.
  std::vector<std::uint32_t> posicoes;
  static std::uint32_t Codigo(char terminador) { return terminador == '>' ? 0 : terminador == ' ' ? 1 : 2; }
  static std::size_t Offset(std::uint32_t entrada) { return entrada >> 2; }
  // For each key (by its number, modulo DICAS), where in its positions the
  // last search of this thread ended: a reading moves forward through the
  // text, so the next search of the name mostly ends a few positions on.
  // Any value is a valid place to start from (LimiteInferior keeps it within
  // the key's positions), so a hint need not come from the text searched: a
  // thread that turns to another text only searches a little longer at
  // first. The hints are kept by thread rather than by text because two
  // threads that read one text at different places (the items of a long
  // note) would otherwise keep moving each other's hints, and the memory
  // they lie in, at every search.
  static constexpr std::size_t DICAS = 1024;
  static inline thread_local std::uint32_t Dicas[DICAS];

  // The first of the key's positions at or after `de` (its count when none).
  std::uint32_t LimiteInferior(const TChave& chave, std::size_t offset) const {
    // An entry is at or after the offset when it is at least offset * 4.
    const std::uint64_t de = std::uint64_t{offset} << 2;
    const std::uint32_t* const p = posicoes.data() + chave.primeira;
    const std::uint32_t n = chave.quantas;
    std::uint32_t& dica = Dicas[static_cast<std::size_t>(&chave - chaves.data()) % DICAS];
    std::uint32_t h = std::min(dica, n);
    std::uint32_t r;
    if (h == n || p[h] >= de) {
      // At the hint or behind it. Behind it is mostly a hint left by another
      // text, and then the answer is mostly the key's first position (a text
      // is read from its start).
      r = h == 0 || p[h - 1] < de ? h
          : p[0] >= de            ? 0
                                  : static_cast<std::uint32_t>(std::lower_bound(p + 1, p + h - 1, de) - p);
    } else {
      // p[h] < de: the next few one by one (a reading mostly moves on by one
      // or two), then gallop forward and search the last step.
      const std::uint32_t poucos = std::min(n, h + 8);
      r = h + 1;
      while (r < poucos && p[r] < de) ++r;
      if (r < poucos || r == n) {
        dica = r;
        return r;
      }
      h = r - 1;  // p[h] < de still
      std::uint32_t passo = 1, alto = h + 1;
      while (alto < n && p[alto] < de) {
        h = alto;
        passo *= 2;
        alto = h + passo;
      }
      alto = std::min(alto, n);
      r = static_cast<std::uint32_t>(std::lower_bound(p + h + 1, p + alto, de) - p);
    }
    dica = r;
    return r;
  }

  const TChave* Procura(const TNomePacote& nome, std::uint32_t hash, const char* texto,
                        const char* bytes) const {
    for (std::uint32_t i = hash & mascara;; i = (i + 1) & mascara) {
      const std::uint32_t k = tabela[i];
      if (k == 0) return nullptr;
      const TChave& chave = chaves[k - 1];
      if (chave.hash == hash && chave.nome == nome &&
          (nome.tamanho <= 16 || MesmoFim(texto + chave.exemplo, bytes, nome.tamanho)))
        return &chave;
    }
  }
  void Guarda(std::uint32_t k) {
    std::uint32_t i = chaves[k].hash & mascara;
    while (tabela[i] != 0) i = (i + 1) & mascara;
    tabela[i] = k + 1;
  }
  // Adds a key (with the count it holds) and returns its number; the table
  // is kept at most half full.
  std::uint32_t Nova(const TChave& chave) {
    const auto k = static_cast<std::uint32_t>(chaves.size());
    chaves.push_back(chave);
    if (2 * chaves.size() > tabela.size()) {
      tabela.assign(2 * tabela.size(), 0);
      mascara = static_cast<std::uint32_t>(tabela.size() - 1);
      for (std::uint32_t j = 0; j < chaves.size(); ++j) Guarda(j);
    } else {
      Guarda(k);
    }
    return k;
  }
};

inline std::size_t TDocumentoLeitor::PrimeiraPorChave(const void* chave, std::size_t tamanho, std::size_t de,
                                                      std::size_t ate) const {
  ate = std::min(ate, FTexto.size());
  if (!chave || de > ate || ate - de < tamanho + 2) return npos;
  const TIndice& indice = *FIndice;
  const TChave& k = *static_cast<const TChave*>(chave);
  const std::uint32_t* const posicoes = indice.posicoes.data();
  const std::uint32_t* const fim = posicoes + k.primeira + k.quantas;
  for (const std::uint32_t* p = posicoes + k.primeira + indice.LimiteInferior(k, de); p != fim; ++p) {
    if (TIndice::Offset(*p) + tamanho + 2 > ate) return npos;
    if ((*p & 3) == 0) return TIndice::Offset(*p);  // ">"
  }
  return npos;
}

// Indexes the tags whose "<" lies in bytes [de, ate) of the text (their
// names may run on after ate) into the keys and table of `indice`, in text
// order: each tag as its key and the entry it gets in the positions, and
// the count of each key. The keys are numbered in the order they first
// appear.
void TDocumentoLeitor::IndexarParte(TIndice& indice, std::vector<TMarca>& lista, std::size_t de,
                                    std::size_t ate) const {
  const char* const s = FTexto.data();
  const std::size_t n = FTexto.size();

  // A document has few names however long it is: the table grows with them.
  indice.tabela.assign(64, 0);
  indice.mascara = 63;
  indice.chaves.reserve(32);
  lista.reserve((ate - de) / 8);  // about one tag in ten bytes in a note

  // Each "<" in turn: a name never holds one, so the tag that starts at one
  // ends before the next.
  // A note repeats its groups, so the tag after a tag of a key is mostly the
  // tag that followed it last time: that key is compared before the table
  // is searched.
  constexpr std::uint32_t NENHUMA = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> seguinte;  // by key: the key of the tag that followed it last
  std::uint32_t anterior = 0;
  seguinte.push_back(NENHUMA);  // before the first tag: key 0 stands for "none yet"
  ParaCadaMenor(s, de, ate, [&](std::size_t p) __attribute__((always_inline)) {
    TNomePacote nome;
    std::size_t q = LeNomeCurto(s, p + 1, n, nome);
    if (q == npos) q = LeNome(s, p + 1, n, nome);
    if (q == n) return false;  // a name up to the end: no tag from here on
    if (!Terminador(s[q])) return true;  // another "<": it starts the next tag
    std::uint32_t k = seguinte[anterior];
    if (k == NENHUMA || !(indice.chaves[k].nome == nome &&
                          (nome.tamanho <= 16 || MesmoFim(s + indice.chaves[k].exemplo, s + p + 1, nome.tamanho)))) {
      const std::uint32_t h = nome.Hash();
      if (const TChave* chave = indice.Procura(nome, h, s, s + p + 1)) {
        k = static_cast<std::uint32_t>(chave - indice.chaves.data());
      } else {
        k = indice.Nova({nome, h, static_cast<std::uint32_t>(p + 1)});
        seguinte.push_back(NENHUMA);
      }
      seguinte[anterior] = k;
    }
    anterior = k + 1;
    ++indice.chaves[k].quantas;
    lista.push_back({k, static_cast<std::uint32_t>(p << 2) | TIndice::Codigo(s[q])});
    return true;
  });
}

void TDocumentoLeitor::Indexar() const {
  const char* const s = FTexto.data();
  const std::size_t n = FTexto.size();

  // A long text is indexed in parts, each from a "<" up to the next part's,
  // which this thread and a second one take in turn; then the parts' keys
  // are taken into the first part's index in text order, each new key in
  // the order it first appears in its part. A key new to the index first
  // appears in that part, so the merged index is the one a single pass
  // gives: the same keys, numbered alike, and the positions of each
  // ascending. A part's names all end by the next part's "<". The two
  // threads then put the parts' positions in place the same way. Should the
  // second thread get no processor, this one takes every part but the one
  // the other has begun.
  static const unsigned nucleos = std::thread::hardware_concurrency();
  std::vector<std::size_t> cortes{0};  // where each part starts
  const std::size_t limiar = BytesParaIndiceEmPartes.load(std::memory_order_relaxed);
  if (n >= limiar && nucleos > 1) {
    const std::size_t partes = std::clamp<std::size_t>(n / std::max<std::size_t>(limiar / 2, 1), 2, 16);
    for (std::size_t k = 1; k < partes; ++k) {
      const std::size_t alvo = std::max(n / partes * k, cortes.back() + 1);
      if (alvo >= n) break;
      const void* m = std::memchr(s + alvo, '<', n - alvo);
      if (!m) break;
      cortes.push_back(static_cast<std::size_t>(static_cast<const char*>(m) - s));
    }
  }
  cortes.push_back(n);
  const std::size_t quantasPartes = cortes.size() - 1;

  struct TParte {
    TIndice indice;
    std::vector<TMarca> lista;
    std::exception_ptr erro;
    std::atomic<bool> feita{false};   // indexed
    std::vector<std::uint32_t> cursor;  // by key of the part: the entry of its next position
    std::atomic<bool> posta{false};   // its positions put in place
  };
  const std::unique_ptr<TParte[]> partes(new TParte[quantasPartes]);
  std::uint32_t* destino = nullptr;  // the index's positions, once the keys are merged
  // Two rounds, each taking the parts in turn: indexing them, then (once
  // `pronto` is set) putting their positions in place.
  std::atomic<std::size_t> proxima{0}, proximaPosta{0};
  std::atomic<int> pronto{0};  // 1: the keys are merged; 2: given up
  auto indexar = [&]() noexcept {
    for (std::size_t i; (i = proxima.fetch_add(1, std::memory_order_relaxed)) < quantasPartes;) {
      TParte& parte = partes[i];
      try {
        IndexarParte(parte.indice, parte.lista, cortes[i], cortes[i + 1]);
      } catch (...) {
        parte.erro = std::current_exception();
      }
      parte.feita.store(true, std::memory_order_release);
      parte.feita.notify_one();
    }
  };
  auto por = [&]() noexcept {
    for (std::size_t i; (i = proximaPosta.fetch_add(1, std::memory_order_relaxed)) < quantasPartes;) {
      TParte& parte = partes[i];
      for (const TMarca& m : parte.lista) destino[parte.cursor[m.chave]++] = m.entrada;
      parte.posta.store(true, std::memory_order_release);
      parte.posta.notify_one();
    }
  };
  // Whatever way Indexar is left, the second thread takes no more parts
  // and is done with them first.
  struct TSegunda {
    std::atomic<std::size_t>& proxima;
    std::atomic<int>& pronto;
    std::size_t fim;
    std::thread linha;
    ~TSegunda() {
      proxima.store(fim, std::memory_order_relaxed);
      if (pronto.load(std::memory_order_acquire) == 0) {
        pronto.store(2, std::memory_order_release);
        pronto.notify_all();
      }
      if (linha.joinable()) linha.join();
    }
  } segunda{proxima, pronto, quantasPartes, {}};
  if (quantasPartes > 1) {
    try {
      segunda.linha = std::thread([&] {
        indexar();
        pronto.wait(0, std::memory_order_acquire);
        if (pronto.load(std::memory_order_acquire) == 1) por();
      });
    } catch (const std::system_error&) {
      // No thread to be had: this one takes every part.
    }
  }
  indexar();
  for (std::size_t i = 0; i < quantasPartes; ++i) {
    while (!partes[i].feita.load(std::memory_order_acquire)) partes[i].feita.wait(false, std::memory_order_acquire);
    if (partes[i].erro) std::rethrow_exception(partes[i].erro);
  }

  // The first part's index takes the keys of the others: for each part, the
  // number in the whole index of each of its keys.
  auto indice = std::make_unique<TIndice>(std::move(partes[0].indice));
  std::vector<std::vector<std::uint32_t>> mapas(quantasPartes);
  mapas[0].resize(indice->chaves.size());
  for (std::uint32_t j = 0; j < mapas[0].size(); ++j) mapas[0][j] = j;
  std::vector<std::uint32_t> quantas;  // of each key of the first part, in it
  for (const TChave& k : indice->chaves) quantas.push_back(k.quantas);
  for (std::size_t i = 1; i < quantasPartes; ++i) {
    const std::vector<TChave>& chaves = partes[i].indice.chaves;
    mapas[i].resize(chaves.size());
    for (std::size_t j = 0; j < chaves.size(); ++j) {
      const TChave& c = chaves[j];
      if (const TChave* k = indice->Procura(c.nome, c.hash, s, s + c.exemplo)) {
        mapas[i][j] = static_cast<std::uint32_t>(k - indice->chaves.data());
        indice->chaves[mapas[i][j]].quantas += c.quantas;
      } else {
        mapas[i][j] = indice->Nova(c);  // with its count
      }
    }
  }

  // Each key's positions: those of the first part, then of the second and
  // so on, so that each part puts its own in place.
  std::uint32_t soma = 0;
  std::vector<std::uint32_t> seguinte;  // by key: where the next part's positions go
  seguinte.reserve(indice->chaves.size());
  for (TChave& k : indice->chaves) {
    k.primeira = soma;
    seguinte.push_back(soma);
    soma += k.quantas;
  }
  for (std::size_t i = 0; i < quantasPartes; ++i) {
    const std::vector<TChave>& chaves = i == 0 ? indice->chaves : partes[i].indice.chaves;
    partes[i].cursor.resize(mapas[i].size());
    for (std::size_t j = 0; j < mapas[i].size(); ++j) {
      partes[i].cursor[j] = seguinte[mapas[i][j]];
      seguinte[mapas[i][j]] += i == 0 ? quantas[j] : chaves[j].quantas;
    }
  }
  indice->posicoes.resize(soma);
  destino = indice->posicoes.data();
  pronto.store(1, std::memory_order_release);
  pronto.notify_all();
  por();
  for (std::size_t i = 0; i < quantasPartes; ++i)
    while (!partes[i].posta.load(std::memory_order_acquire)) partes[i].posta.wait(false, std::memory_order_acquire);
  FIndice = std::move(indice);
  FIndexado.store(true, std::memory_order_release);
}

// The search without the index: memmem for the exact tag; the upper-cased
// comparison at each "<".
std::size_t TDocumentoLeitor::Varre(std::string_view nome, char terminador, std::size_t de,
                                    std::size_t ate, bool ignorarCaixa) const {
  const std::size_t tamanho = nome.size() + 2;
  const char* const s = FTexto.data();
  std::size_t achado = npos;
  if (!ignorarCaixa) {
    std::string agulha;
    agulha.reserve(tamanho);
    agulha += '<';
    agulha += nome;
    agulha += terminador;
    achado = FindText(std::string_view(s, ate), agulha, de);
  } else {
    const std::size_t ultimo = ate - tamanho;  // last offset where the tag fits
    for (std::size_t p = de; p <= ultimo;) {
      const void* m = std::memchr(s + p, '<', ultimo - p + 1);
      if (!m) break;
      p = static_cast<std::size_t>(static_cast<const char*>(m) - s);
      std::size_t i = 0;
      while (i < nome.size() && Maiuscula(s[p + 1 + i]) == nome[i]) ++i;
      if (i == nome.size() && s[p + 1 + i] == terminador) {
        achado = p;
        break;
      }
      ++p;
    }
  }
  // Once the text is indexed the count is of no more use: it is left alone,
  // so that threads reading one text do not keep taking its line from each
  // other.
  const std::size_t varridos = achado == npos ? ate - de : achado + tamanho - de;
  if (!FIndexado.load(std::memory_order_relaxed) &&
      FVarridos.fetch_add(varridos, std::memory_order_relaxed) + varridos >= 2 * FTexto.size() &&
      FTexto.size() < MAXIMO_INDEXADO)
    std::call_once(FIndexar, [this] { Indexar(); });
  return achado;
}

TDocumentoLeitor::TNome::TNome(const TDocumentoLeitor& documento, std::string_view nome, bool ignorarCaixa)
    : FDocumento(documento), FNome(nome), FTamanho(nome.size()), FIgnorarCaixa(ignorarCaixa) {
  TNomePacote pacote;
  if (LeNome(nome.data(), 0, nome.size(), pacote) < nome.size() || !documento.Indexado()) {
    FVarrer = true;  // a byte that ends a name can only be searched in the text
  } else {
    FChave = documento.FIndice->Procura(pacote, pacote.Hash(), documento.FTexto.data(), nome.data());
    FAusente = !FChave;
  }
}

bool TDocumentoLeitor::Indexado() const {
  // A short text (an item, a group) is indexed at once: it is searched for
  // many tags, and the index costs less than a few of those searches.
  if (!FIndexado.load(std::memory_order_acquire) && FTexto.size() <= 4096)
    std::call_once(FIndexar, [this] { Indexar(); });
  return FIndexado.load(std::memory_order_acquire);
}

std::size_t TDocumentoLeitor::TNome::Primeira(char terminador, std::size_t de, std::size_t ate) const {
  ate = std::min(ate, FDocumento.FTexto.size());
  if (FAusente || de > ate || ate - de < FTamanho + 2) return npos;
  if (FVarrer || !Terminador(terminador)) return FDocumento.Varre(FNome, terminador, de, ate, FIgnorarCaixa);

  // Indexed: "<" + nome + terminador stands at p exactly when the name of the
  // tag at p is nome and the byte after it is the terminator, since nome holds
  // none of the bytes that end a name.
  const TIndice& indice = *FDocumento.FIndice;
  const std::uint32_t* const inicio = indice.posicoes.data() + FChave->primeira;
  const std::uint32_t* const fim = inicio + FChave->quantas;
  const std::uint32_t codigo = TIndice::Codigo(terminador);
  for (const std::uint32_t* p = inicio + indice.LimiteInferior(*FChave, de); p != fim; ++p) {
    const std::size_t offset = TIndice::Offset(*p);
    if (offset + FTamanho + 2 > ate) return npos;
    if ((*p & 3) != codigo) continue;
    // The key holds every case of the name: the exact search checks its bytes.
    if (FIgnorarCaixa) return offset;
    const char* const bytes = FDocumento.FTexto.data() + offset + 1;  // the tag fits in the text
    if (FNome.size() <= 24 ? MesmosBytes(bytes, FNome.data(), FNome.size())
                           : std::memcmp(bytes, FNome.data(), FNome.size()) == 0)
      return offset;
  }
  return npos;
}

// ---------------------------------------------------------------- TArquivoLeitor

TArquivoLeitor::TArquivoLeitor(std::string texto)
    : FDocumento(std::make_shared<const TDocumentoLeitor>(std::move(texto))) {}

TArquivoLeitor& TArquivoLeitor::operator=(std::string texto) {
  FDocumento = std::make_shared<const TDocumentoLeitor>(std::move(texto));
  FInicio = 0;
  FFim = TUDO;
  FCopia.reset();
  return *this;
}

void TArquivoLeitor::Indexar() const {
  if (FDocumento) FDocumento->IndexarJa();
}

TArquivoLeitor TArquivoLeitor::Trecho(std::size_t inicio, std::size_t fim) const {
  TArquivoLeitor parte;
  parte.FDocumento = FDocumento;
  parte.FInicio = std::min(Inicio() + inicio, Fim());
  parte.FFim = std::clamp(Inicio() + fim, parte.FInicio, Fim());
  return parte;
}

const std::shared_ptr<const TDocumentoLeitor>& TArquivoLeitor::Documento() const {
  // One empty text serves every reader without one.
  static const auto vazio = std::make_shared<const TDocumentoLeitor>(std::string());
  return FDocumento ? FDocumento : vazio;
}

std::size_t TArquivoLeitor::Fim() const {
  const std::size_t tamanho = Documento()->Texto().size();
  return FFim == TUDO ? tamanho : std::min(FFim, tamanho);
}

const std::string& TArquivoLeitor::Texto() const {
  const std::string& todo = Documento()->Texto();
  if (FFim == TUDO) return todo;
  if (!FCopia) FCopia = std::make_shared<const std::string>(todo.substr(FInicio, Fim() - FInicio));
  return *FCopia;
}

// ---------------------------------------------------------------- TValorCampo

TValorCampo TValorCampo::Texto(std::string valor) {
  TValorCampo v;
  v.FTipo = TTipoValor::vtTexto;
  v.FTexto = std::move(valor);
  return v;
}

TValorCampo TValorCampo::Inteiro(int valor) {
  TValorCampo v;
  v.FNumero = valor;
  return v;
}

TValorCampo TValorCampo::Real(double valor) {
  TValorCampo v;
  v.FTipo = TTipoValor::vtReal;
  v.FNumero = valor;
  return v;
}

TValorCampo TValorCampo::DataHora(TDateTime valor) {
  TValorCampo v;
  v.FTipo = TTipoValor::vtDataHora;
  v.FNumero = valor;
  return v;
}

std::string TValorCampo::AsString() && {
  if (FTipo == TTipoValor::vtTexto) return std::move(FTexto);
  return static_cast<const TValorCampo&>(*this).AsString();
}

std::string TValorCampo::AsString() const& {
  switch (FTipo) {
    case TTipoValor::vtTexto: return FTexto;
    case TTipoValor::vtInteiro: return std::to_string(static_cast<int>(FNumero));
    case TTipoValor::vtReal: {
      // A whole number below 10^15 (not -0) is written in full without an
      // exponent: its integer digits, as the conversion below gives them.
      if (std::abs(FNumero) < 1e15 && FNumero == std::trunc(FNumero) && !(FNumero == 0 && std::signbit(FNumero)))
        return std::to_string(static_cast<long long>(FNumero));
      char buf[64];
      const auto r = std::to_chars(buf, buf + sizeof buf, FNumero, std::chars_format::general, 15);
      return std::string(buf, r.ptr);
    }
    case TTipoValor::vtDataHora: {
      int h = 0, n = 0, s = 0, ms = 0;
      DecodeTime(FNumero, h, n, s, ms);
      return FormatDateTimeBr(FNumero, h == 0 && n == 0 && s == 0 ? "DD/MM/YYYY" : "");
    }
  }
  return {};
}

int TValorCampo::AsInteger() const {
  if (FTipo == TTipoValor::vtInteiro) return static_cast<int>(FNumero);
  double valor = FNumero;
  if (FTipo == TTipoValor::vtTexto) {
    const std::string texto = Trim(FTexto);
    int inteiro = 0;
    if (TryStrToInt(texto, inteiro)) return inteiro;
    try {
      valor = StringToFloat(texto);
    } catch (const EConvertError&) {
      ErroVariant(NomeTipo(FTipo), "Integer");
    }
  }
  valor = std::nearbyint(valor);  // halves to even under the default rounding mode
  if (!(valor >= std::numeric_limits<int>::min() && valor <= std::numeric_limits<int>::max()))
    ErroVariant(NomeTipo(FTipo), "Integer");
  return static_cast<int>(valor);
}

double TValorCampo::AsFloat() const {
  if (FTipo != TTipoValor::vtTexto) return FNumero;
  try {
    return StringToFloat(FTexto);
  } catch (const EConvertError&) {
    ErroVariant(NomeTipo(FTipo), "Double");
  }
}

TDateTime TValorCampo::AsDateTime() const {
  if (FTipo == TTipoValor::vtTexto) ErroVariant(NomeTipo(FTipo), "Date");
  return FNumero;
}

Currency TValorCampo::AsCurrency() const { return Currency::FromDouble(AsFloat()); }

// ---------------------------------------------------------------- TLeitor

namespace {

// Steps after the skips: where the group that starts in bytes [de, ate) of
// the text lies (the text after the skipped groups, cut after the first end
// tag): from its start tag to the end of its end tag, trailing blanks left
// out. npos at the start when there is none.
//
// primeiroFim is that first end tag, as the cut found it: the first "<" fim
// ">" from `de` on in the level text, or else the first "<" fim ":" (npos
// when neither is there). The cut ends after it, so from a start tag at or
// before it the end tag searched is that one, and without it none is found
// in the cut either.
std::pair<std::size_t, std::size_t> Recorte(std::string_view texto, const TDocumentoLeitor::TNome& inicio,
                                            const TDocumentoLeitor::TNome& fim, std::size_t de,
                                            std::size_t ate, std::size_t tamT, std::size_t primeiroFim) {
  auto i = inicio.Primeira('>', de, ate);
  if (i == npos) i = inicio.Primeira(' ', de, ate);  // a start tag with attributes
  if (i == npos) i = inicio.Primeira(':', de, ate);
  if (i == npos) return {npos, 0};
  auto j = primeiroFim;
  if (j != npos && i > j) {
    j = fim.Primeira('>', i, ate);
    if (j == npos) j = fim.Primeira(':', i, ate);
  }
  std::size_t f = j == npos ? Avanca(texto, i, ate, tamT + 2) : PassaFim(texto, j, ate, tamT, fim.Tamanho() - 1, 0);
  while (f > i && EhBranco(texto[f - 1])) --f;
  return {i, f};
}

}  // namespace

void TLeitor::SetGrupo(std::string valor) {
  auto documento = std::make_shared<const TDocumentoLeitor>(std::move(valor));
  const std::size_t tamanho = documento->Texto().size();
  FGrupo = {std::move(documento), 0, tamanho};
}

void TLeitor::SetGrupo(const TArquivoLeitor& arquivo) {
  FGrupo = {arquivo.Documento(), arquivo.Inicio(), arquivo.Fim()};
}

std::string_view TLeitor::Grupo() const {
  if (!FGrupo.documento) return {};
  return std::string_view(FGrupo.documento->Texto()).substr(FGrupo.inicio, FGrupo.fim - FGrupo.inicio);
}

TLeitor::TVista TLeitor::Nivel(int n) const {
  if (n == 0) return {&Arquivo.Documento(), Arquivo.Inicio(), Arquivo.Fim()};
  const TTrecho& nivel = FNivel[static_cast<std::size_t>(n)];
  if (!nivel.documento) return {&TArquivoLeitor().Documento(), 0, 0};  // the shared empty text
  return {&nivel.documento, nivel.inicio, nivel.fim};
}

bool TLeitor::CarregarArquivo(const std::string& CaminhoArquivo) {
  std::error_code erro;
  std::ifstream arquivo;
  // A folder opens as a file here but reads nothing.
  if (!std::filesystem::is_directory(CaminhoArquivo, erro)) arquivo.open(CaminhoArquivo, std::ios::binary);
  std::string bytes;
  if (arquivo) bytes.assign(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
  if (!arquivo.is_open() || arquivo.bad())
    throw EFileError("Não foi possível ler o arquivo \"" + CaminhoArquivo + "\"");
  Arquivo = JuntaLinhas(DecodificaTexto(bytes));
  return true;
}

bool TLeitor::CarregarArquivo(std::istream& Stream) {
  std::string bytes(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>{});
  if (Stream.bad()) throw EFileError("Não foi possível ler o fluxo de dados");
  Arquivo = DecodificaTexto(bytes);
  return true;
}

std::string TLeitor::rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim,
                             int item) {
  return std::string(rExtraiVista(nivel, TagInicio, TagFim, item));
}

namespace {

// "/" + a tag name: the name of its end tag, on the stack when short.
class TNomeFim {
 public:
  explicit TNomeFim(std::string_view nome) {
    if (nome.size() < sizeof FCurto) {
      FCurto[0] = '/';
      std::memcpy(FCurto + 1, nome.data(), nome.size());
      FNome = std::string_view(FCurto, nome.size() + 1);
    } else {
      FLongo = "/" + std::string(nome);
      FNome = FLongo;
    }
  }
  TNomeFim(const TNomeFim&) = delete;
  TNomeFim& operator=(const TNomeFim&) = delete;
  operator std::string_view() const { return FNome; }
  std::size_t size() const { return FNome.size(); }

 private:
  char FCurto[40];
  std::string FLongo;
  std::string_view FNome;
};

}  // namespace

std::string_view TLeitor::rExtraiVista(int nivel, std::string_view TagInicio, std::string_view TagFim,
                                       int item) {
  if (nivel < 1 || nivel >= NIVEIS)
    throw EListError("List index out of bounds (" + std::to_string(nivel) + ")");

  const std::string_view S = TrimView(TagInicio);
  std::string_view T = TrimView(TagFim);
  if (T.empty()) T = S;
  const std::size_t tamT = Utf8Length(T);  // tag length in characters
  const TNomeFim fim(T);  // the end tag is "<" fim ">" (or ":")

  const TVista acima = Nivel(nivel - 1);
  const TDocumentoLeitor& documento = **acima.documento;
  const std::string_view texto = documento.Texto();
  // Grupo empty; its document is kept, which spares counting its owners
  // down and up again at every cut.
  FGrupo.inicio = FGrupo.fim = 0;
  // The keys of S and "/S" as a field read or an earlier cut left them.
  const TNomeGuardado* guardado = T.data() == S.data() ? Guardado(S, documento.Serie()) : nullptr;
  const TDocumentoLeitor::TNome inicio = guardado ? TDocumentoLeitor::TNome(documento, S, false, guardado->chaves[1])
                                                  : TDocumentoLeitor::TNome(documento, S, false);
  const TDocumentoLeitor::TNome final = guardado ? TDocumentoLeitor::TNome(documento, fim, false, guardado->chaves[0])
                                                 : TDocumentoLeitor::TNome(documento, fim, false);
  // Only keys an index gave are kept: a name searched in the text has none.
  if (!guardado && T.data() == S.data() && final.PeloIndice() && inicio.PeloIndice())
    Lembrar(S, documento.Serie(), final.Chave(), inicio.Chave());
  if (inicio.Ausente()) return {};  // no start tag of the name to cut from

  // The level text is bytes [de, ate) of its document. Skip the first
  // item-1 groups: keep the text after each end tag. Without an end tag, the
  // text still loses its first length(T)+2 characters.
  std::size_t de = acima.inicio;
  const std::size_t ate = acima.fim;
  for (int i = 1; i < item && de < ate; ++i) {
    const auto j = final.Primeira('>', de, ate);
    de = j == npos ? Avanca(texto, de, ate, tamT + 2) : j + fim.size() + 2;
  }

  // Cut one character after the first end tag (or after length(T)+3
  // characters when there is none).
  auto j = final.Primeira('>', de, ate);
  if (j == npos) j = final.Primeira(':', de, ate);
  const std::size_t corte = j == npos ? Avanca(texto, de, ate, tamT + 3) : PassaFim(texto, j, ate, tamT, T.size(), 1);
  const auto [i, f] = Recorte(texto, inicio, final, de, corte, tamT, j);
  if (i == npos) return {};
  return Guardar(nivel, *acima.documento, i, f);
}

std::string_view TLeitor::Guardar(int nivel, const std::shared_ptr<const TDocumentoLeitor>& documento,
                                  std::size_t inicio, std::size_t fim) {
  // The owners of a document are counted only when a level changes document.
  TTrecho& destino = FNivel[static_cast<std::size_t>(nivel)];
  if (destino.documento != documento) destino.documento = documento;
  destino.inicio = inicio;
  destino.fim = fim;
  ++FGeracao[static_cast<std::size_t>(nivel)];
  if (FGrupo.documento != documento) FGrupo.documento = documento;
  FGrupo.inicio = inicio;
  FGrupo.fim = fim;
  return Grupo();
}

std::string TLeitor::rExtraiSeguinte(int nivel, std::string_view TagInicio, TPercursoGrupos& p) {
  return std::string(rExtraiSeguinteVista(nivel, TagInicio, p));
}

std::string_view TLeitor::rExtraiSeguinteVista(int nivel, std::string_view TagInicio,
                                               TPercursoGrupos& p) {
  if (nivel < 1 || nivel >= NIVEIS)
    throw EListError("List index out of bounds (" + std::to_string(nivel) + ")");
  const std::string_view T = TrimView(TagInicio);
  const std::size_t tamT = Utf8Length(T);
  const TNomeFim fim(T);

  const TVista acima = Nivel(nivel - 1);
  const TDocumentoLeitor& documento = **acima.documento;
  const std::string_view texto = documento.Texto();
  const std::size_t base = acima.inicio;
  const std::size_t tamanho = acima.fim - acima.inicio;
  const unsigned long long geracao = FGeracao[static_cast<std::size_t>(nivel - 1)];

  const TNomeGuardado* guardado = Guardado(T, documento.Serie());
  const TDocumentoLeitor::TNome inicio = guardado ? TDocumentoLeitor::TNome(documento, T, false, guardado->chaves[1])
                                                  : TDocumentoLeitor::TNome(documento, T, false);
  const TDocumentoLeitor::TNome final = guardado ? TDocumentoLeitor::TNome(documento, fim, false, guardado->chaves[0])
                                                 : TDocumentoLeitor::TNome(documento, fim, false);
  if (!guardado && final.PeloIndice() && inicio.PeloIndice())
    Lembrar(T, documento.Serie(), final.Chave(), inicio.Chave());

  // Offsets of the walk are in the level text (from base). The first end tag
  // at or after `de`, kept while `de` has not passed it.
  auto proxima = [&](TPercursoGrupos::TBusca& busca, char terminador, std::size_t desde) {
    if (!busca.valida || (busca.pos != npos && busca.pos < desde)) {
      const auto j = final.Primeira(terminador, base + desde, acima.fim);
      busca.pos = j == npos ? npos : j - base;
      busca.valida = true;
    }
    return busca.pos;
  };
  // One group skipped: the text after its end tag, or without an end tag
  // the first length(T)+2 characters dropped.
  auto pular = [&] {
    const auto j = proxima(p.FFim, '>', p.FDesde);
    p.FDesde = j == npos ? Avanca(texto, base + p.FDesde, acima.fim, tamT + 2) - base : j + fim.size() + 2;
  };
  ++p.FItem;
  if (p.FItem == 1 || T != p.FTag || nivel != p.FNivel || documento.Serie() != p.FDocumento ||
      base != p.FInicio || tamanho != p.FTamanho || geracao != p.FGeracao) {
    // A new walk, or the level (or the name) changed: the skips are made
    // from its start.
    p.FTag = T;
    p.FNivel = nivel;
    p.FDocumento = documento.Serie();
    p.FInicio = base;
    p.FTamanho = tamanho;
    p.FGeracao = geracao;
    p.FFim = {};
    p.FFimPrefixado = {};
    p.FDesde = 0;
    for (int i = 1; i < p.FItem - 1 && p.FDesde < tamanho; ++i) pular();
  }
  if (p.FItem > 1 && p.FDesde < tamanho) pular();  // the group returned last time
  // Grupo empty; its document is kept, which spares counting its owners
  // down and up again at every cut.
  FGrupo.inicio = FGrupo.fim = 0;
  if (inicio.Ausente()) return {};

  auto j = proxima(p.FFim, '>', p.FDesde);
  if (j == npos) j = proxima(p.FFimPrefixado, ':', p.FDesde);
  const std::size_t de = base + p.FDesde;
  const std::size_t corte =
      j == npos ? Avanca(texto, de, acima.fim, tamT + 3) : PassaFim(texto, base + j, acima.fim, tamT, T.size(), 1);
  const auto [i, f] = Recorte(texto, inicio, final, de, corte, tamT, j == npos ? npos : base + j);
  if (i == npos) return {};
  return Guardar(nivel, *acima.documento, i, f);
}

void TLeitor::EsquecerNomes() {
  std::vector<TNomeGuardado>().swap(FNomes);
  std::vector<const char*>().swap(FOrigens);
}

TValorCampo TLeitor::rCampo(TnfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  TValorCampo valor = LerCampo(Tipo, TAG, TAGparada);
  if (ObservadorDeLeitura.funcao) ObservadorDeLeitura.funcao(ObservadorDeLeitura.contexto, TAG, valor);
  return valor;
}

// Inlined: it is the first step of every field read.
__attribute__((always_inline)) inline const TLeitor::TNomeGuardado* TLeitor::Guardado(std::string_view tag,
                                                                                 std::uint64_t documento) const {
  if (FNomes.empty() || tag.size() > sizeof(TNomeGuardado::nome)) return nullptr;
  const std::size_t primeira = Conjunto(tag.data()) * VIAS;
  for (std::size_t i = primeira; i < primeira + VIAS; ++i)
    if (const TNomeGuardado* g = &FNomes[i]; FOrigens[i] == tag.data() && g->tamanho == tag.size() && g->documento == documento) {
      // The bytes may have changed since (a buffer the caller reuses).
      return MesmosBytes(g->nome, tag.data(), tag.size()) ? g : nullptr;
    }
  return nullptr;
}

void TLeitor::Lembrar(std::string_view tag, std::uint64_t documento, const void* chaveFim,
                      const void* chaveInicio) {
  if (tag.size() > sizeof(TNomeGuardado::nome)) return;
  if (FNomes.empty()) {
    FNomes.resize(VIAS * CONJUNTOS);
    FOrigens.assign(VIAS * CONJUNTOS, nullptr);
  }
  const std::size_t conjunto = Conjunto(tag.data());
  // The slot of the same name (kept for another document or with other
  // bytes), else the set's next one.
  std::size_t via = 0;
  while (via < VIAS && FOrigens[conjunto * VIAS + via] != tag.data()) ++via;
  if (via == VIAS) via = FVez[conjunto]++ % VIAS;
  TNomeGuardado* g = &FNomes[conjunto * VIAS + via];
  FOrigens[conjunto * VIAS + via] = tag.data();
  g->tamanho = static_cast<std::uint32_t>(tag.size());
  g->documento = documento;
  std::memcpy(g->nome, tag.data(), tag.size());
  g->chaves[0] = chaveFim;
  g->chaves[1] = chaveInicio;
}

std::string_view TLeitor::Conteudo(std::string_view TAG, std::string_view TAGparada, std::string& decodificado) {
  // Without a group nothing is found.
  if (!FGrupo.documento) return {};
  const TDocumentoLeitor& documento = *FGrupo.documento;

  // The tags are searched in Grupo upper-cased: "<N>" with N the name
  // upper-cased, through the document's index.
  const std::string_view G = Grupo();
  const std::string_view tag = TrimView(TAG);
  // 1-based byte position in G of a name looked up, 0 for "not found".
  auto posicao = [this](const TDocumentoLeitor::TNome& nome) -> std::size_t {
    const auto p = nome.Primeira('>', FGrupo.inicio, FGrupo.fim);
    return p == npos ? 0 : p - FGrupo.inicio + 1;
  };
  auto pos = [&](std::string_view nome) -> std::size_t {
    return posicao(TDocumentoLeitor::TNome(documento, nome, true));
  };
  // Without the end tag the content is empty whatever else is found: most
  // fields asked for are absent, and cost this one search. The keys of "/N"
  // and "N" come from the last lookup of the same name in the same document
  // when there was one.
  std::size_t fim, inicio;
  if (const TNomeGuardado* guardado = Guardado(tag, documento.Serie())) {
    auto posicaoPorChave = [this, &documento](const void* chave, std::size_t tamanho) -> std::size_t {
      const auto p = documento.PrimeiraPorChave(chave, tamanho, FGrupo.inicio, FGrupo.fim);
      return p == npos ? 0 : p - FGrupo.inicio + 1;
    };
    fim = posicaoPorChave(guardado->chaves[0], tag.size() + 1);
    inicio = fim == 0 ? 0 : posicaoPorChave(guardado->chaves[1], tag.size());
  } else {
    std::string barraN(tag.size() + 1, '/');
    std::transform(tag.begin(), tag.end(), barraN.begin() + 1, Maiuscula);
    const std::string_view N = std::string_view(barraN).substr(1);
    const TDocumentoLeitor::TNome nomeFim(documento, barraN, true);
    const TDocumentoLeitor::TNome nomeInicio(documento, N, true);
    if (nomeFim.PeloIndice() && nomeInicio.PeloIndice())
      Lembrar(tag, documento.Serie(), nomeFim.Chave(), nomeInicio.Chave());
    fim = posicao(nomeFim);
    inicio = fim == 0 ? 0 : posicao(nomeInicio);
  }
  if (fim == 0) return {};
  const std::string_view tagParada = TrimView(TAGparada);
  const std::size_t inicioParada = tagParada.empty() ? 0 : pos(UpperCaseAscii(tagParada));

  std::string_view conteudo;
  // The field stands behind the stop tag: it belongs to a later sibling.
  const bool atrasDaParada = inicioParada > 0 && inicioParada < inicio;
  if (!atrasDaParada) {
    std::size_t comeco = inicio + tag.size() + 2;
    if (inicio == 0) {
      // No plain start tag: the content starts after the last ">" before the
      // end tag, which reads a start tag carrying attributes.
      const auto ultimo = G.rfind('>', fim - 1);
      comeco = ultimo == npos ? 1 : ultimo + 2;
    }
    const bool atrasDaParadaComAtributos = inicio == 0 && inicioParada > 0 && inicioParada < comeco;
    if (fim > comeco && !atrasDaParadaComAtributos)
      conteudo = TrimView(G.substr(comeco - 1, fim - comeco));
  }

  if (DecodificarEntidades && conteudo.find('&') != npos) {
    decodificado = velmora::DecodificarEntidades(conteudo);
    conteudo = decodificado;
  }
  return conteudo;
}

TValorCampo TLeitor::LerCampo(TnfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  using enum TnfeTipoCampo;
  std::string decodificado;
  const std::string_view conteudo = Conteudo(TAG, TAGparada, decodificado);

  switch (Tipo) {
    case tcStr: return TValorCampo::Texto(ReverterFiltroTextoXML(conteudo));
    case tcEsp: return TValorCampo::Texto(std::string(conteudo));
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
      throw Exception("Tag <" + UpperCaseAscii(TrimView(TAG)) + "> com conteúdo inválido. " +
                      std::string(conteudo));
    default: break;
  }
  if (conteudo.empty()) return TValorCampo::Inteiro(0);

  if (Tipo == tcInt) {
    int valor = 0;
    return TValorCampo::Inteiro(TryStrToInt(OnlyNumber(conteudo), valor) ? valor : 0);
  }
  if (Tipo == tcDe2 || Tipo == tcDe3 || Tipo == tcDe4 || Tipo == tcDe6 || Tipo == tcDe8 ||
      Tipo == tcDe10)
    return TValorCampo::Real(StringToFloatDef(conteudo, 0));

  // Dates and times: a piece that is not a number, or a day or time that does
  // not exist, names the field and its content.
  try {
    switch (Tipo) {
      case tcDat: return TValorCampo::DataHora(Data(conteudo, 1, 6, 9));
      case tcDatHor:
        if (conteudo.find('/') != npos) {  // dd/mm/yyyyhh:nn:ss
          const TDateTime data = Data(conteudo, 7, 4, 1);
          return TValorCampo::DataHora(Junta(data, Hora(conteudo, 11, 14, 17)));
        } else {  // yyyy-mm-ddThh:nn:ss; an offset after it is ignored
          const TDateTime data = Data(conteudo, 1, 6, 9);
          return TValorCampo::DataHora(Junta(data, Hora(conteudo, 12, 15, 18)));
        }
      case tcHor: return TValorCampo::DataHora(Hora(conteudo, 1, 4, 7));
      case tcDatCFe: return TValorCampo::DataHora(Data(conteudo, 1, 5, 7));
      case tcHorCFe: return TValorCampo::DataHora(Hora(conteudo, 1, 3, 5));
      case tcDatVcto: return TValorCampo::DataHora(Data(conteudo, 7, 4, 1));
      case tcDatHorCFe: {
        const TDateTime data = Data(conteudo, 1, 5, 7);
        return TValorCampo::DataHora(Junta(data, Hora(conteudo, 9, 11, 13)));
      }
      default: return TValorCampo::Inteiro(0);  // not reached: every code is handled above
    }
  } catch (const EConvertError&) {
    const bool hora = Tipo == tcHor || Tipo == tcHorCFe;
    throw EConvertError(std::string(hora ? "hora" : "data") + " inválida em " +
                        std::string(TrimView(TAG)) + ": " + std::string(conteudo));
  }
}

std::string TLeitor::rCampoTexto(TnfeTipoCampo Tipo, std::string_view TAG) {
  if (ObservadorDeLeitura.funcao || (Tipo != TnfeTipoCampo::tcStr && Tipo != TnfeTipoCampo::tcEsp))
    return rCampo(Tipo, TAG).AsString();
  std::string decodificado;
  const std::string_view conteudo = Conteudo(TAG, {}, decodificado);
  if (conteudo.empty()) return {};  // most fields asked for are absent
  if (Tipo == TnfeTipoCampo::tcStr) return ReverterFiltroTextoXML(conteudo);
  return std::string(conteudo);
}

namespace {

// The count of ten-thousandths of a number written as StringToFloat reads
// it (sign, digits, one "." or ",", digits), for a number with digits on
// both sides of its mark (or no mark), no nonzero digit after the fourth
// decimal and fewer than 2^51 ten-thousandths; false for anything else,
// which goes the long way. Such a number is x = M / 10,000 with M whole, so
// the double d nearest it is within M * 2^-53 of x * 10,000 once scaled, and
// d * 10,000 rounded to 64 bits of mantissa lies within 2^-2 + 2^-13 of M:
// Currency::FromDouble(d) is exactly M.
bool ContagemDireta(std::string_view c, std::int64_t& contagem) {
  constexpr std::uint64_t LIMITE = std::uint64_t{1} << 51;
  std::size_t i = 0;
  const bool negativo = !c.empty() && c[0] == '-';
  if (!c.empty() && (c[0] == '-' || c[0] == '+')) ++i;
  std::uint64_t m = 0;
  const std::size_t inicioInteiro = i;
  for (; i < c.size() && c[i] >= '0' && c[i] <= '9'; ++i) {
    m = m * 10 + static_cast<unsigned>(c[i] - '0');
    if (m >= LIMITE) return false;
  }
  if (i == inicioInteiro) return false;
  int decimais = 0;
  if (i < c.size() && (c[i] == '.' || c[i] == ',')) {
    const std::size_t inicioFracao = ++i;
    for (; i < c.size() && c[i] >= '0' && c[i] <= '9'; ++i) {
      if (decimais < 4) {
        m = m * 10 + static_cast<unsigned>(c[i] - '0');
        ++decimais;
      } else if (c[i] != '0') {
        return false;
      }
    }
    if (i == inicioFracao) return false;
  }
  if (i != c.size()) return false;
  for (; decimais < 4; ++decimais) m *= 10;
  if (m >= LIMITE) return false;
  contagem = negativo ? -static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m);
  return true;
}

}  // namespace

bool TLeitor::rCampoMoeda(TnfeTipoCampo Tipo, std::string_view TAG, Currency& valor) {
  if (!ObservadorDeLeitura.funcao) {
    std::string decodificado;
    const std::string_view conteudo = Conteudo(TAG, {}, decodificado);
    std::int64_t contagem = 0;
    if (conteudo.empty() || ContagemDireta(conteudo, contagem)) {
      valor = Currency::FromRaw(contagem);
      return true;
    }
    return Currency::TryFromDouble(StringToFloatDef(conteudo, 0), valor);
  }
  return Currency::TryFromDouble(rCampo(Tipo, TAG).AsFloat(), valor);
}

std::string TLeitor::rCampoCNPJCPF(std::string_view TAGparada) {
  std::string resultado = rCampo(TnfeTipoCampo::tcStr, "CNPJ", TAGparada).AsString();
  if (TrimView(resultado).empty())
    resultado = rCampo(TnfeTipoCampo::tcStr, "CPF", TAGparada).AsString();
  return resultado;
}

std::string TLeitor::rAtributo(std::string_view Atributo, std::string_view Tag) const {
  std::string valor = LerAtributo(Atributo, Tag);
  if (ObservadorDeLeitura.funcao)
    ObservadorDeLeitura.funcao(ObservadorDeLeitura.contexto, Atributo, TValorCampo::Texto(valor));
  return valor;
}

std::string TLeitor::LerAtributo(std::string_view Atributo, std::string_view Tag) const {
  const std::string_view atributo = TrimView(Atributo);
  if (atributo.empty()) return {};
  const std::string_view tag = TrimView(Tag);
  const std::string_view g = Grupo();

  const std::string comIgual = std::string(atributo) + "=";
  const std::string comBranco = std::string(atributo) + " ";  // a blank before "="
  auto posicao = [&](std::size_t de) {
    if (atributo.back() == '=') return Pos(atributo, g, de);
    const std::size_t p = Pos(comIgual, g, de);
    return p > 0 ? p : Pos(comBranco, g, de);
  };

  const std::size_t inicioTag = tag.empty() ? 0 : Pos(tag, g);
  std::size_t inicioAtr = posicao(0);
  // The same attribute name earlier in the group (say, the versao of a
  // wrapping element) does not shadow the one of the named tag.
  if (inicioTag > 0 && inicioAtr < inicioTag) inicioAtr = posicao(inicioTag - 1);
  if (inicioAtr == 0) return {};

  std::string_view c = TrimView(g.substr(inicioAtr - 1 + atributo.size()));
  const auto duplas = c.find('"');
  const auto simples = c.find('\'');
  const char aspas = simples != npos && (duplas == npos || simples < duplas) ? '\'' : '"';
  if (const auto p = c.find(aspas); p != npos) c = TrimView(c.substr(p + 1));
  const auto fimAtr = c.find(aspas);
  if (fimAtr == npos || fimAtr == 0) return {};  // no closing quote, or an empty value
  if (DecodificarEntidades) return ReverterFiltroTextoXML(velmora::DecodificarEntidades(c.substr(0, fimAtr)));
  return ReverterFiltroTextoXML(c.substr(0, fimAtr));
}

int TLeitor::PosLast(std::string_view SubStr, std::string_view S) {
  if (SubStr.empty()) return 0;
  const auto p = S.rfind(SubStr);
  return p == npos ? 0 : static_cast<int>(Utf8Length(S.substr(0, p))) + 1;
}

}  // namespace velmora
