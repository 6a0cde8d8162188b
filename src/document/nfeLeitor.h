// The tag reader: a plain substring scanner over one XML document held as
// text. It is not an XML parser: it builds no tree, checks nothing and knows
// nothing of namespaces or comments. Groups are cut out by tag name at
// numbered nesting levels, and fields, attributes and CNPJ/CPF are read from
// the current group.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/nfeConversao.h"
#include "util/VelTypes.h"

namespace velmora {

// The value a field read gives: a text (tcStr, tcEsp), an integer (tcInt, and
// any numeric or date code whose content is empty), a floating number (tcDe*)
// or a date-time (the date and time codes). The As* functions convert it the
// way a variant converts, so an empty numeric or date field read as text
// gives "0".
class TValorCampo {
 public:
  enum class TTipoValor { vtTexto, vtInteiro, vtReal, vtDataHora };

  TValorCampo() = default;  // the integer 0
  static TValorCampo Texto(std::string valor);
  static TValorCampo Inteiro(int valor);
  static TValorCampo Real(double valor);
  static TValorCampo DataHora(TDateTime valor);

  TTipoValor Tipo() const { return FTipo; }

  // Integer: its decimal text; real: up to 15 significant digits with "."
  // ("10.5", "1"); date-time: "DD/MM/YYYY hh:nn:ss" (the time left out at
  // midnight).
  std::string AsString() const&;
  // The same, the text moved out of a value about to go.
  std::string AsString() &&;
  // Real and date-time: rounded, halves to even. Text: trimmed and read as a
  // number (a decimal is rounded); an empty or non-numeric text raises
  // EConvertError "Could not convert variant of type (String) into type (Integer)".
  int AsInteger() const;
  // Text: read by StringToFloat ("." or "," as the decimal mark); an empty or
  // non-numeric text raises the variant conversion error into type (Double).
  double AsFloat() const;
  // Numbers are taken as day counts; a text raises the variant conversion
  // error into type (Date).
  TDateTime AsDateTime() const;
  // AsFloat rounded to the nearest ten-thousandth.
  Currency AsCurrency() const;

 private:
  TTipoValor FTipo = TTipoValor::vtInteiro;
  std::string FTexto;
  double FNumero = 0;  // integer, real or date-time
};

// Sees every value a reading gives: each field read by rCampo (its tag and
// converted value) and each attribute read by rAtributo (as a text). Set for
// the time of a reading to take a digest of all it gives; null normally.
using TObservadorLeitura = void (*)(void* contexto, std::string_view tag, const TValorCampo& valor);
struct TObservadorDeLeitura {
  TObservadorLeitura funcao = nullptr;
  void* contexto = nullptr;
};
inline thread_local TObservadorDeLeitura ObservadorDeLeitura;

class TLeitor;
class TDocumentoLeitor;

// A text of at least this many bytes has its tag index built in parts of
// half as many bytes (two to sixteen of them) on two threads (when the
// machine has more than one core), which give the index one pass over it
// gives. Starting and joining the second thread costs about what indexing a
// few dozen kilobytes does. Tests change it to build short texts' indexes
// both ways; set it before the texts are indexed.
inline std::atomic<std::size_t> BytesParaIndiceEmPartes{256 * 1024};

// The text of the document a reader reads (TLeitor::Arquivo). It reads like
// a std::string; assigning a text replaces it as a whole. The reader keeps
// the text it searches unchanged and indexes its tags once, so the groups
// it cuts out are positions in the text and not copies; groups cut from an
// earlier text stay as they were when a new text is assigned.
//
// It may also be a slice of a larger text (Trecho): the reader then reads
// only those bytes, exactly as it would read a text made of them, but
// searches them through the index of the whole, so that many slices of one
// text cost a single index.
class TArquivoLeitor {
 public:
  TArquivoLeitor() = default;
  explicit TArquivoLeitor(std::string texto);
  TArquivoLeitor& operator=(std::string texto);

  // For a text that is going to be searched all over: its tags are indexed
  // now rather than once byte-by-byte searches have covered it twice.
  void Indexar() const;
  // Bytes [inicio, fim) of this text (clamped to it) as a text of their own.
  TArquivoLeitor Trecho(std::size_t inicio, std::size_t fim) const;

  // The bytes of a slice are copied out the first time they are asked for
  // here; the reader itself never needs that copy.
  const std::string& Texto() const;
  operator const std::string&() const { return Texto(); }
  operator std::string_view() const { return Texto(); }
  std::size_t size() const { return Texto().size(); }
  bool empty() const { return Texto().empty(); }
  const char* data() const { return Texto().data(); }
  std::size_t find(std::string_view s, std::size_t pos = 0) const { return Texto().find(s, pos); }
  std::size_t find(char c, std::size_t pos = 0) const { return Texto().find(c, pos); }
  std::size_t rfind(std::string_view s, std::size_t pos = std::string::npos) const {
    return Texto().rfind(s, pos);
  }
  friend bool operator==(const TArquivoLeitor& a, std::string_view b) {
    return std::string_view(a.Texto()) == b;
  }
  friend std::ostream& operator<<(std::ostream& out, const TArquivoLeitor& a) { return out << a.Texto(); }

 private:
  friend class TLeitor;
  static constexpr std::size_t TUDO = static_cast<std::size_t>(-1);
  // The text with its index; null for the empty text.
  std::shared_ptr<const TDocumentoLeitor> FDocumento;
  // A slice: bytes [FInicio, FFim) of the document; FFim is TUDO for all of it.
  std::size_t FInicio = 0;
  std::size_t FFim = TUDO;
  mutable std::shared_ptr<const std::string> FCopia;  // a slice's bytes, once asked for
  const std::shared_ptr<const TDocumentoLeitor>& Documento() const;
  // Where the text lies in Documento()'s text.
  std::size_t Inicio() const { return FInicio; }
  std::size_t Fim() const;
};

// Where a walk over the groups of one name has got to (see
// TLeitor::rExtraiSeguinte). A fresh one starts at the first group.
class TPercursoGrupos {
 public:
  TPercursoGrupos() = default;

 private:
  friend class TLeitor;
  // Offset (in the level text) of the first end tag at or after an offset
  // that only grows; the last answer is kept while the offset has not
  // passed it.
  struct TBusca {
    std::size_t pos = 0;
    bool valida = false;
  };
  int FItem = 0;           // groups asked for so far
  std::size_t FDesde = 0;  // offset in the level text after FItem - 1 skips
  // The name walked: another name starts the skips again, as a level change does.
  std::string FTag;
  // The level text walked, to see it change: its level, its document, where
  // it lies in it and the level's count of replacements.
  int FNivel = 0;
  std::uint64_t FDocumento = 0;
  std::size_t FInicio = 0;
  std::size_t FTamanho = 0;
  unsigned long long FGeracao = 0;
  TBusca FFim, FFimPrefixado;
};

class TLeitor {
 public:
  TLeitor() = default;

  // The whole document. The caller sets it before reading.
  TArquivoLeitor Arquivo;

  // The document still holds its entity references: the content of each
  // field and attribute has its named entities replaced (as ParseText does)
  // once it is cut out, before anything else is done with it, so that an
  // escaped tag in a text stays text. Off, the text is taken as it stands.
  bool DecodificarEntidades = false;

  // The current group: what the last rExtrai returned (empty when it found
  // nothing), or what SetGrupo put there. rCampo, rCampoCNPJCPF and rAtributo
  // search only here. The text stays valid until the group changes.
  std::string_view Grupo() const;
  void SetGrupo(std::string valor);
  // The group is the whole of the reader's document text (no copy is made).
  void SetGrupo(const TArquivoLeitor& arquivo);

  // Reads a file into Arquivo, lines joined with CR LF (a line break after the
  // last line too). Bytes with a UTF-8 byte-order mark or that form valid
  // UTF-8 are taken as UTF-8, anything else as Windows-1252. Raises EFileError
  // when the file cannot be read. Returns true.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  // Arquivo := the stream's whole content, decoded as above (line breaks kept
  // as they are). Raises EFileError when the stream fails. Returns true.
  bool CarregarArquivo(std::istream& Stream);

  // The item-th group (1 for the first) that starts with the tag TagInicio
  // ("<S>", "<S " or "<S:") and ends at the first end tag TagFim (TagInicio
  // when empty), searched inside the group last found at level nivel-1 (level
  // 0 is Arquivo). Tag names match case-sensitively. Found: the group from its
  // start tag to the end of its end tag becomes Grupo and level nivel. Not
  // found: "" and Grupo empty, but level nivel keeps its old group. nivel must
  // be 1 to 10 (EListError otherwise).
  std::string rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim = {},
                      int item = 1);
  // rExtrai without the copy: the group as a view of the reader's text, valid
  // until level nivel is cut again or Arquivo and the group both change.
  std::string_view rExtraiVista(int nivel, std::string_view TagInicio, std::string_view TagFim = {},
                                int item = 1);

  // The next group of a walk: the same groups, in the same order, as
  // rExtrai(nivel, TagInicio, {}, 1), then item 2, 3 and so on would give,
  // until the empty text; each call goes on from where the last one ended
  // instead of skipping the earlier groups again, so a walk over n groups
  // reads the level text once. When the level text (or the name) changes
  // during the walk the skips are made again, as rExtrai would.
  std::string rExtraiSeguinte(int nivel, std::string_view TagInicio, TPercursoGrupos& percurso);
  // rExtraiSeguinte without the copy (a view as rExtraiVista gives).
  std::string_view rExtraiSeguinteVista(int nivel, std::string_view TagInicio,
                                        TPercursoGrupos& percurso);

  // The content of the first TAG (case-insensitive) anywhere in Grupo,
  // trimmed and converted by Tipo. With a stop tag, a TAG that stands behind
  // the first <TAGparada> reads as empty. tcBoolStr, tcStrOrig and tcNumStr
  // raise Exception; a date or time of the wrong shape raises EConvertError;
  // a missing tag or a malformed number never raises (empty text or 0).
  TValorCampo rCampo(TnfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = {});

  // rCampo(Tipo, TAG).AsString(), without the value in between for tcStr
  // and tcEsp.
  std::string rCampoTexto(TnfeTipoCampo Tipo, std::string_view TAG);
  // rCampo(Tipo, TAG).AsFloat() as Currency::TryFromDouble rounds it, for a
  // tcDe* code; false (valor untouched) when it does not fit. An amount
  // written with at most four decimals (further ones zeros) is read from
  // its digits, which gives the same count: the double nearest such a
  // number, times 10,000, lies less than half a ten-thousandth from it.
  bool rCampoMoeda(TnfeTipoCampo Tipo, std::string_view TAG, Currency& valor);

  // Field reads and cuts keep the names they looked up in a table of about
  // 64 KB, made at the first one; this frees it (a reader kept after its
  // reading need not hold it).
  void EsquecerNomes();

  // The CNPJ of Grupo, or its CPF when the CNPJ is empty.
  std::string rCampoCNPJCPF(std::string_view TAGparada = {});

  // The value between the first pair of quotes (double or single) after
  // Atributo in Grupo, unescaped and trimmed; "" when absent or empty. When
  // Tag is given and the attribute also occurs before it, the occurrence from
  // Tag on is taken. Atributo may end with "="; without it "Atributo=" and
  // then "Atributo " are searched.
  std::string rAtributo(std::string_view Atributo, std::string_view Tag = {}) const;

  // 1-based position (in characters) of the last occurrence of SubStr in S;
  // 0 when there is none or SubStr is empty.
  static int PosLast(std::string_view SubStr, std::string_view S);

 private:
  static constexpr int NIVEIS = 11;

  // A text of the reader: bytes [inicio, fim) of a document.
  struct TTrecho {
    std::shared_ptr<const TDocumentoLeitor> documento;  // null: the empty text
    std::size_t inicio = 0;
    std::size_t fim = 0;
  };

  TValorCampo LerCampo(TnfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada);
  // The content of TAG in Grupo as rCampo reads it, trimmed, its entities
  // decoded (into `decodificado`) when DecodificarEntidades; empty when absent.
  std::string_view Conteudo(std::string_view TAG, std::string_view TAGparada, std::string& decodificado);
  std::string LerAtributo(std::string_view Atributo, std::string_view Tag) const;

  // Text of level n; level 0 is Arquivo itself. The document stays owned
  // by the level (or Arquivo): no count of its owners is taken.
  struct TVista {
    const std::shared_ptr<const TDocumentoLeitor>* documento;  // never null
    std::size_t inicio = 0;
    std::size_t fim = 0;
  };
  TVista Nivel(int n) const;

  // Bytes [inicio, fim) of the document become level nivel and Grupo.
  std::string_view Guardar(int nivel, const std::shared_ptr<const TDocumentoLeitor>& documento,
                           std::size_t inicio, std::size_t fim);

  // The keys of "/TAG" and "TAG" in a document as an earlier lookup of the
  // name read from the caller's text at `tag` kept them; null when none did.
  struct TNomeGuardado;
  const TNomeGuardado* Guardado(std::string_view tag, std::uint64_t documento) const;
  // Keeps the keys of "/TAG" and "TAG" that the index of a document gave.
  void Lembrar(std::string_view tag, std::uint64_t documento, const void* chaveFim, const void* chaveInicio);

  // A name as a field read or a cut last looked it up, kept by where the
  // caller's text lies (a name mostly comes from the same literal each time,
  // FOrigens): a copy to check it by and the index keys of its end and start
  // tags in one document.
  struct TNomeGuardado {
    std::uint64_t documento = 0;  // the document's serial; 0 when unused
    const void* chaves[2] = {};   // of "/NAME" and "NAME"; null when absent
    char nome[24] = {};
    std::uint32_t tamanho = 0;
  };
  // Sets of VIAS slots chosen by where the name lies, made at the first
  // field read; a name not kept replaces the set's slots in turn.
  static constexpr std::size_t VIAS = 4, CONJUNTOS = 256;
  std::vector<TNomeGuardado> FNomes;
  // Where the name of each slot lies, side by side: a lookup reads one line
  // of them and only then the slot it found.
  std::vector<const char*> FOrigens;
  std::array<unsigned char, CONJUNTOS> FVez{};  // the slot of each set replaced next
  static std::size_t Conjunto(const char* origem) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(origem) * 0x9E3779B97F4A7C15ULL) >> 56) %
           CONJUNTOS;
  }

  TTrecho FGrupo;
  // Bumped whenever a level's text is replaced.
  std::array<unsigned long long, NIVEIS> FGeracao{};
  std::array<TTrecho, NIVEIS> FNivel;  // index 0 unused
};

}  // namespace velmora
