#include "document/nfeLeitor.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <algorithm>
#include <limits>

#include "document/nfeAuxiliar.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {

namespace {

constexpr auto npos = std::string_view::npos;

bool EhBranco(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && EhBranco(s.front())) s.remove_prefix(1);
  while (!s.empty() && EhBranco(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view TrimRightView(std::string_view s) {
  while (!s.empty() && EhBranco(s.back())) s.remove_suffix(1);
  return s;
}

// Byte offset reached by moving n characters (code points) forward from the
// byte offset `de`; stops at the end of s.
std::size_t Avanca(std::string_view s, std::size_t de, std::size_t n) {
  for (; n > 0 && de < s.size(); --n) {
    ++de;
    while (de < s.size() && (static_cast<unsigned char>(s[de]) & 0xC0) == 0x80) ++de;
  }
  return de;
}

// 0-based byte offset of the first `agulha` in s at or after `de`; npos when
// absent. Tags start with '<', found in every few bytes of a document, where
// std::string_view::find stops each time to compare; memmem does not.
std::size_t Acha(std::string_view s, std::string_view agulha, std::size_t de = 0) {
  if (de > s.size()) return npos;
  if (agulha.empty()) return de;
  const std::size_t resto = s.size() - de;
  if (agulha.size() > resto) return npos;
  const void* p = memmem(s.data() + de, resto, agulha.data(), agulha.size());
  return p ? static_cast<std::size_t>(static_cast<const char*>(p) - s.data()) : npos;
}

// 1-based byte position of `agulha` in s from the 0-based offset `de`; 0 when
// absent. The searched texts are tags, so comparing byte positions orders
// them exactly as character positions would.
std::size_t Pos(std::string_view agulha, std::string_view s, std::size_t de = 0) {
  const auto p = Acha(s, agulha, de);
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

}  // namespace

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

std::string TValorCampo::AsString() const {
  switch (FTipo) {
    case TTipoValor::vtTexto: return FTexto;
    case TTipoValor::vtInteiro: return std::to_string(static_cast<int>(FNumero));
    case TTipoValor::vtReal: {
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

void TLeitor::SetGrupo(std::string valor) {
  FGrupo = std::move(valor);
  FGrupoMaiusculoValido = false;
}

const std::string& TLeitor::GrupoMaiusculo() {
  if (!FGrupoMaiusculoValido) {
    FGrupoMaiusculo = UpperCaseAscii(FGrupo);
    FGrupoMaiusculoValido = true;
  }
  return FGrupoMaiusculo;
}

std::string_view TLeitor::Nivel(int n) const {
  return n == 0 ? std::string_view(Arquivo) : std::string_view(FNivel[static_cast<std::size_t>(n)]);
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
  if (nivel < 1 || nivel >= NIVEIS)
    throw EListError("List index out of bounds (" + std::to_string(nivel) + ")");

  const std::string_view S = TrimView(TagInicio);
  std::string_view T = TrimView(TagFim);
  if (T.empty()) T = S;
  const std::size_t tamT = Utf8Length(T);  // tag length in characters
  const std::string fim = "</" + std::string(T) + ">";
  const std::string fimPrefixado = "</" + std::string(T) + ":";

  std::string_view texto = Nivel(nivel - 1);
  SetGrupo({});

  // Most groups a reader asks for are absent (one ICMS variant of many): when
  // "<S" occurs nowhere, none of the cuts below can find the start tag.
  std::string inicio(1, '<');
  inicio.append(S);
  if (Acha(texto, inicio) == npos) return {};

  // Skip the first item-1 groups: keep the text after each end tag. Without
  // an end tag, the text still loses its first length(T)+2 characters.
  for (int i = 1; i < item && !texto.empty(); ++i) {
    const auto j = Acha(texto, fim);
    texto.remove_prefix(j == npos ? Avanca(texto, 0, tamT + 2) : j + fim.size());
  }

  // Cut one character after the first end tag (or after length(T)+3
  // characters when there is none).
  auto j = Acha(texto, fim);
  if (j == npos) j = Acha(texto, fimPrefixado);
  texto = texto.substr(0, j == npos ? Avanca(texto, 0, tamT + 3) : Avanca(texto, j, tamT + 4));
  return Recortar(nivel, texto, inicio, fim, fimPrefixado, tamT);
}

std::string TLeitor::Recortar(int nivel, std::string_view texto, std::string_view inicio,
                              std::string_view fim, std::string_view fimPrefixado,
                              std::size_t tamT) {
  const std::string aberto(inicio);
  auto i = Acha(texto, aberto + ">");
  if (i == npos) i = Acha(texto, aberto + " ");  // a start tag with attributes
  if (i == npos) i = Acha(texto, aberto + ":");
  if (i == npos) return {};
  texto.remove_prefix(i);

  // From the start tag to the end of the end tag.
  auto j = Acha(texto, fim);
  if (j == npos) j = Acha(texto, fimPrefixado);
  std::string resultado(
      TrimRightView(texto.substr(0, j == npos ? Avanca(texto, 0, tamT + 2) : Avanca(texto, j, tamT + 3))));

  FNivel[static_cast<std::size_t>(nivel)] = resultado;
  ++FGeracao[static_cast<std::size_t>(nivel)];
  SetGrupo(resultado);
  return resultado;
}

std::size_t TPercursoGrupos::TBusca::Proxima(std::string_view texto, std::string_view agulha,
                                             std::size_t de) {
  if (!valida || (pos != npos && pos < de)) {
    pos = Acha(texto, agulha, de);
    valida = true;
  }
  return pos;
}

std::string TLeitor::rExtraiSeguinte(int nivel, std::string_view TagInicio,
                                     TPercursoGrupos& p) {
  if (nivel < 1 || nivel >= NIVEIS)
    throw EListError("List index out of bounds (" + std::to_string(nivel) + ")");
  const std::string_view T = TrimView(TagInicio);
  const std::size_t tamT = Utf8Length(T);
  const std::string fim = "</" + std::string(T) + ">";
  const std::string fimPrefixado = "</" + std::string(T) + ":";
  const std::string inicio = "<" + std::string(T);

  const std::string_view nivelAcima = Nivel(nivel - 1);
  const unsigned long long geracao = FGeracao[static_cast<std::size_t>(nivel - 1)];
  // One group skipped: the text after its end tag, or without an end tag
  // the first length(T)+2 characters dropped.
  auto pular = [&] {
    const auto j = p.FFim.Proxima(nivelAcima, fim, p.FDesde);
    p.FDesde = j == npos ? p.FDesde + Avanca(nivelAcima.substr(p.FDesde), 0, tamT + 2) : j + fim.size();
  };
  ++p.FItem;
  if (p.FItem == 1 || nivelAcima.data() != p.FBase || nivelAcima.size() != p.FTamanho ||
      geracao != p.FGeracao) {
    // A new walk, or the level changed: the skips are made from its start.
    p.FBase = nivelAcima.data();
    p.FTamanho = nivelAcima.size();
    p.FGeracao = geracao;
    p.FTemInicio = Acha(nivelAcima, inicio) != npos;
    p.FFim = {};
    p.FFimPrefixado = {};
    p.FDesde = 0;
    for (int i = 1; i < p.FItem - 1 && p.FDesde < nivelAcima.size(); ++i) pular();
  }
  if (p.FItem > 1 && p.FDesde < nivelAcima.size()) pular();  // the group returned last time
  SetGrupo({});
  if (!p.FTemInicio) return {};

  std::string_view texto = nivelAcima.substr(std::min(p.FDesde, nivelAcima.size()));
  auto j = p.FFim.Proxima(nivelAcima, fim, p.FDesde);
  if (j == npos) j = p.FFimPrefixado.Proxima(nivelAcima, fimPrefixado, p.FDesde);
  if (j != npos) j -= p.FDesde;
  texto = texto.substr(0, j == npos ? Avanca(texto, 0, tamT + 3) : Avanca(texto, j, tamT + 4));
  return Recortar(nivel, texto, inicio, fim, fimPrefixado, tamT);
}

TValorCampo TLeitor::rCampo(TnfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  TValorCampo valor = LerCampo(Tipo, TAG, TAGparada);
  if (ObservadorDeLeitura.funcao) ObservadorDeLeitura.funcao(ObservadorDeLeitura.contexto, TAG, valor);
  return valor;
}

TValorCampo TLeitor::LerCampo(TnfeTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada) {
  using enum TnfeTipoCampo;

  const std::string& G = GrupoMaiusculo();
  const std::string N = UpperCaseAscii(TrimView(TAG));
  const std::string parada = UpperCaseAscii(TrimView(TAGparada));

  // 1-based byte positions, 0 for "not found".
  const std::size_t inicio = Pos("<" + N + ">", G);
  const std::size_t fim = Pos("</" + N + ">", G);
  const std::size_t inicioParada = parada.empty() ? 0 : Pos("<" + parada + ">", G);

  std::string_view conteudo;
  // The field stands behind the stop tag: it belongs to a later sibling.
  const bool atrasDaParada = inicioParada > 0 && inicioParada < inicio;
  if (!atrasDaParada && fim > 0) {
    std::size_t comeco = inicio + N.size() + 2;
    if (inicio == 0) {
      // No plain start tag: the content starts after the last ">" before the
      // end tag, which reads a start tag carrying attributes.
      const auto ultimo = FGrupo.rfind('>', fim - 1);
      comeco = ultimo == npos ? 1 : ultimo + 2;
    }
    const bool atrasDaParadaComAtributos = inicio == 0 && inicioParada > 0 && inicioParada < comeco;
    if (fim > comeco && !atrasDaParadaComAtributos)
      conteudo = TrimView(std::string_view(FGrupo).substr(comeco - 1, fim - comeco));
  }

  std::string decodificado;
  if (DecodificarEntidades && conteudo.find('&') != npos) {
    decodificado = velmora::DecodificarEntidades(conteudo);
    conteudo = decodificado;
  }

  switch (Tipo) {
    case tcStr: return TValorCampo::Texto(ReverterFiltroTextoXML(conteudo));
    case tcEsp: return TValorCampo::Texto(std::string(conteudo));
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
      throw Exception("Tag <" + N + "> com conteúdo inválido. " + std::string(conteudo));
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
  const std::string_view g = FGrupo;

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
