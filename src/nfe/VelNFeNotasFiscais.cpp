#include "nfe/VelNFeNotasFiscais.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <utility>

#include "document/nfeEventoR.h"
#include "nfe/VelNFe.h"
#include "nfe/VelNFeException.h"
#include "util/VelDFeUtil.h"
#include "util/VelUtil.h"

namespace velmora {

namespace {

constexpr std::string_view kNamespaceNFe = R"( xmlns="http://www.portalfiscal.inf.br/nfe")";
constexpr std::string_view kBOMUTF8 = "\xEF\xBB\xBF";

// A file's bytes as text. A UTF-8 byte-order mark is dropped first. Then
// UTF-8 is taken when the bytes are valid UTF-8 and their first 50
// characters either declare UTF-8 or declare no encoding at all (XML's own
// default). Everything else, a file that claims UTF-8 but is not valid
// included, is Windows-1252.
std::string DecodificarBytes(std::string arquivo) {
  std::string_view bytes = arquivo;
  if (bytes.starts_with(kBOMUTF8)) bytes.remove_prefix(kBOMUTF8.size());
  const std::string inicio = AnsiToNativeString(bytes.substr(0, 50));
  const bool semEncoding = LowerCaseAscii(inicio).find("encoding") == std::string::npos;
  if ((semEncoding || XmlEhUTF8(inicio)) && IsValidUtf8(bytes)) {
    // The file's own bytes, without a copy of a file that can be megabytes.
    arquivo.erase(0, arquivo.size() - bytes.size());
    return arquivo;
  }
  return AnsiToNativeString(bytes);
}

// Why a file could not be read, in words a user understands.
std::string MotivoErroArquivo(int erro) {
  switch (erro) {
    case ENOENT:
      return "arquivo não encontrado";
    case EACCES:
      return "permissão negada";
    case EISDIR:
      return "o caminho indica uma pasta";
    default:
      return erro != 0 ? std::strerror(erro) : "erro de leitura";
  }
}

// The whole file as bytes; EFileError when it cannot be opened or read.
RawByteString LerArquivo(const std::string& caminho) {
  auto falha = [&caminho](int erro) {
    return EFileError("Não foi possível ler o arquivo \"" + caminho +
                      "\": " + MotivoErroArquivo(erro));
  };
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> arquivo(std::fopen(caminho.c_str(), "rb"),
                                                          &std::fclose);
  if (!arquivo) throw falha(errno);
  RawByteString bytes;
  char bloco[65536];
  std::size_t lidos;
  // Read up to one byte past the limit: a device such as /dev/zero has no
  // size to ask for and never ends.
  while ((lidos = std::fread(bloco, 1, sizeof bloco, arquivo.get())) > 0) {
    bytes.append(bloco, lidos);
    if (bytes.size() > kTamanhoMaximoArquivo)
      throw EFileError("Não foi possível ler o arquivo \"" + caminho +
                       "\": arquivo grande demais (mais de " +
                       std::to_string(kTamanhoMaximoArquivo / (1024 * 1024)) +
                       " MB), não parece ser uma NF-e");
  }
  // A folder opens, but reading it fails (EISDIR).
  if (std::ferror(arquivo.get())) throw falha(errno);
  return bytes;
}

// The whole stream from its start, up to the size limit.
RawByteString LerFluxo(std::istream& fluxo) {
  fluxo.clear();
  fluxo.seekg(0);
  RawByteString bytes;
  char bloco[65536];
  while (fluxo.read(bloco, sizeof bloco) || fluxo.gcount() > 0) {
    bytes.append(bloco, static_cast<std::size_t>(fluxo.gcount()));
    if (bytes.size() > kTamanhoMaximoArquivo)
      throw EFileError("Erro ao ler o fluxo de dados: grande demais (mais de " +
                       std::to_string(kTamanhoMaximoArquivo / (1024 * 1024)) + " MB)");
  }
  if (fluxo.bad()) throw EFileError("Erro ao ler o fluxo de dados");
  return bytes;
}

// Leading blanks and control characters (code 32 and below) skipped from pos.
std::size_t PularBrancos(std::string_view texto, std::size_t pos) {
  while (pos < texto.size() && static_cast<unsigned char>(texto[pos]) <= 32) ++pos;
  return pos;
}

// Position of the first `tag` at or after `inicio`. The last answer is kept:
// it stays right while `inicio` has not passed it, and a tag not found once is
// not found further on either. So cutting a text into many documents scans it
// only once per tag.
class BuscaTag {
 public:
  BuscaTag(std::string_view texto, std::string_view tag) : FTexto(texto), FTag(tag) {}
  std::size_t Proxima(std::size_t inicio) {
    if (FPos != std::string_view::npos && (!FBuscou || FPos < inicio)) {
      FPos = FindText(FTexto, FTag, inicio);
      FBuscou = true;
    }
    return FPos;
  }

 private:
  std::string_view FTexto;
  std::string_view FTag;
  std::size_t FPos = 0;
  bool FBuscou = false;
};

// The protocol wrapper ("nfeProc" or "procNFe") whose start tag stands before
// the NFe of `peca`; empty when there is none.
std::string EnvelopeAberto(std::string_view peca) {
  const std::string_view antes = peca.substr(0, peca.find("<NFe"));
  for (const char* envelope : {"nfeProc", "procNFe"})
    if (antes.find("<" + std::string(envelope)) != std::string_view::npos) return envelope;
  return {};
}

}  // namespace

// ---------------------------------------------------------------- NotaFiscal

NotaFiscal::NotaFiscal(TNotasFiscais& AOwner) : FOwner(AOwner) {
  const TVelNFe& nfe = AOwner.VelNFe();
  const TConfiguracoesNFe& conf = nfe.Configuracoes();
  NFe.Ide.modelo = conf.Geral.ModeloDF == TnfeModeloDF::moNFCe ? 65 : 55;
  NFe.infNFe.SetVersao(VersaoDFToDbl(conf.Geral.VersaoDF));
  NFe.Ide.tpNF = TnfeTipoNFe::tnSaida;
  NFe.Ide.indPag = TnfeIndicadorPagamento::ipVista;
  NFe.Ide.verProc = "1.0";
  NFe.Ide.tpAmb = conf.WebServices.Ambiente;
  NFe.Ide.tpEmis = conf.Geral.FormaEmissao;
  if (const IVelNFeDANFE* danfe = nfe.GetDANFE()) NFe.Ide.tpImp = danfe->GetTipoDANFE();
  NFe.Emit.EnderEmit.xPais = "BRASIL";
  NFe.Emit.EnderEmit.cPais = 1058;
  NFe.Emit.EnderEmit.nro = "SEM NUMERO";
  NFe.Dest.EnderDest.xPais = "BRASIL";
  NFe.Dest.EnderDest.cPais = 1058;
}

bool NotaFiscal::LerXML(std::string_view AXML) {
  if (CabeEmCp1252(AXML)) return LerXMLCp1252(AXML);
  return LerXML(AXML, NativeToAnsiString(AXML));
}

bool NotaFiscal::LerXML(std::string_view AXML, std::string_view AAnsi) {
  SetXMLOriginal(AXML);
  // The text goes through Windows-1252 and is decoded again (as UTF-8 when it
  // declares so, falling back to 1252).
  Ler(DecodeToString(AAnsi, XmlEhUTF8(AXML)));
  return true;
}

bool NotaFiscal::LerXMLCp1252(std::string_view AXML) {
  SetXMLOriginal(AXML);
  // Its Windows-1252 form decodes back to the text itself, unless that form
  // is UTF-8 of its own and the text declares UTF-8 (as LerXML decodes it).
  if (XmlEhUTF8(AXML) && Cp1252EhOutroUtf8(AXML)) {
    Ler(NativeToAnsiString(AXML));
  } else {
    Ler(AXML);
  }
  return true;
}

void NotaFiscal::Ler(std::string_view texto) {
  // The entity references stay: the tag reader decodes them in each field
  // once the field is cut out, so that an escaped "&lt;/natOp&gt;" stays text
  // and never closes or opens a tag.
  FNFeR.Leitor.DecodificarEntidades = true;
  FNFeR.Leitor.Arquivo = FastStringReplace(texto, kNamespaceNFe, "", true, false);
  FNFeR.LerXml();
  // The text, its index and the reader's tables are of no more use once the
  // note is read; the memory goes back for laying the note out.
  FNFeR.Leitor = TLeitor{};
}

void NotaFiscal::SetXMLOriginal(std::string_view AValue) {
  FXMLOriginal = ConverteXMLtoUTF8(AValue);
  FAssinado = XmlEstaAssinado(FXMLOriginal);
}

const std::string& NotaFiscal::XMLAssinado() const {
  static const std::string kNenhum;
  return FAssinado ? FXMLOriginal : kNenhum;
}

std::string NotaFiscal::NumID() const { return ChaveAcessoDe(NFe.infNFe.ID); }

std::string NotaFiscal::CalcularNomeArquivo() const {
  const std::string id = NumID();
  if (id.empty()) throw EVelNFeException("ID Inválido. Impossível Salvar XML");
  return id + "-nfe.xml";
}

IVelNFeDANFE& NotaFiscal::DANFE() const {
  const TVelNFe& nfe = FOwner.VelNFe();
  IVelNFeDANFE* danfe = nfe.GetDANFE();
  if (danfe == nullptr)
    throw EVelNFeException("Componente DA" + nfe.GetNomeModeloDFe() + " não associado.");
  return *danfe;
}

void NotaFiscal::Imprimir() const { DANFE().ImprimirDANFE(&NFe); }

void NotaFiscal::ImprimirPDF() const { DANFE().ImprimirDANFEPDF(&NFe); }

// ---------------------------------------------------------------- TNotasFiscais

namespace {
TVelNFe& ExigirVelNFe(TVelComponent* AOwner) {
  auto* nfe = dynamic_cast<TVelNFe*>(AOwner);
  if (nfe == nullptr) throw EVelNFeException("AOwner deve ser do tipo TVelNFe");
  return *nfe;
}
}  // namespace

TNotasFiscais::TNotasFiscais(TVelComponent* AOwner) : FVelNFe(ExigirVelNFe(AOwner)) {}

NotaFiscal& TNotasFiscais::Items(int i) {
  return const_cast<NotaFiscal&>(std::as_const(*this).Items(i));
}

const NotaFiscal& TNotasFiscais::Items(int i) const {
  if (i < 0 || i >= Count())
    throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return *FItems[static_cast<std::size_t>(i)];
}

NotaFiscal& TNotasFiscais::Add() {
  FItems.push_back(std::make_unique<NotaFiscal>(*this));
  return *FItems.back();
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe) {
  std::string bytes = LerArquivo(CaminhoArquivo);
  const int primeiraNova = Count();
  const bool resultado = LoadFromString(DecodificarBytes(std::move(bytes)), AGerarNFe);
  if (resultado)
    for (int i = primeiraNova; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
  return resultado;
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo,
                                 std::vector<TFalhaNota>& AFalhas) {
  std::string bytes = LerArquivo(CaminhoArquivo);
  const int primeiraNova = Count();
  const bool resultado = Carregar(DecodificarBytes(std::move(bytes)), &AFalhas);
  for (int i = primeiraNova; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
  return resultado;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, std::vector<TFalhaNota>& AFalhas) {
  return Carregar(DecodificarBytes(LerFluxo(AStream)), &AFalhas);
}

bool TNotasFiscais::LoadFromString(std::string_view AXMLString, std::vector<TFalhaNota>& AFalhas) {
  return Carregar(AXMLString, &AFalhas);
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe) {
  return LoadFromString(DecodificarBytes(LerFluxo(AStream)), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(std::string_view AXMLString, bool /*AGerarNFe*/) {
  return Carregar(AXMLString, nullptr);
}

bool TNotasFiscais::Carregar(std::string_view AXMLString, std::vector<TFalhaNota>* AFalhas) {
  // A UTF-8 declaration is dropped: the text is decoded already.
  // Without its declaration when it declares UTF-8: a view of the text when
  // the declaration opens it, as it does in every NF-e file.
  std::string semDeclaracao;
  std::string_view texto = AXMLString;
  if (XmlEhUTF8(AXMLString)) {
    const std::string declaracao = ObtemDeclaracaoXML(AXMLString);
    if (!declaracao.empty() && AXMLString.starts_with(declaracao)) {
      texto.remove_prefix(declaracao.size());
    } else {
      semDeclaracao = RemoverDeclaracaoXML(AXMLString);
      texto = semDeclaracao;
    }
  }

  // The events first, so that they reach the notes read before this text.
  std::vector<TRetEvento> eventos = LerRetEventos(texto);
  if (!eventos.empty()) {
    FEventos.insert(FEventos.end(), eventos.begin(), eventos.end());
    for (const auto& nota : FItems) AplicarEventos(*nota);
  }

  // The documents are found in the Windows-1252 form of the text; characters
  // it cannot hold become their closest equivalent, else "?". Each piece is
  // read from that form (back to UTF-8 and into 1252 again gives the same
  // bytes, so it is not converted twice). When 1252 holds the whole text,
  // its form has a byte for each character and the tags searched are ASCII:
  // the pieces are then found at the same places in the text itself.
  const bool cabe = CabeEmCp1252(texto);
  RawByteString ansi;
  if (!cabe) ansi = NativeToAnsiString(texto);
  const std::string_view resto = cabe ? texto : std::string_view(ansi);
  auto ler = [cabe](NotaFiscal& nota, std::string_view peca) {
    if (cabe) {
      nota.LerXMLCp1252(peca);
    } else {
      nota.LerXML(AnsiToNativeString(peca), peca);
    }
  };

  BuscaTag fimNFe(resto, "</NFe>");
  BuscaTag fimNfeProc(resto, "</nfeProc>");
  BuscaTag fimProcNFe(resto, "</procNFe>");
  std::size_t inicio = PularBrancos(resto, 0);
  int posicao = 0;
  for (std::size_t n = fimNFe.Proxima(inicio); n != std::string_view::npos;
       n = fimNFe.Proxima(inicio)) {
    ++posicao;
    // A document with its protocol ends at the protocol wrapper's end tag,
    // wherever that stands in the rest of the text: a bare NFe followed by an
    // nfeProc therefore makes one piece holding both.
    std::size_t fim;
    std::size_t p = fimNfeProc.Proxima(inicio);
    if (p == std::string_view::npos) p = fimProcNFe.Proxima(inicio);
    if (p != std::string_view::npos)
      fim = p + std::string_view("</nfeProc>").size();
    else
      fim = n + std::string_view("</NFe>").size();

    const std::string_view peca = resto.substr(inicio, fim - inicio);
    inicio = PularBrancos(resto, fim);
    if (!AFalhas) {
      NotaFiscal& nota = Add();
      ler(nota, peca);
      AplicarEventos(nota);
      continue;
    }
    // Without its wrapper's end tag, a document that starts inside one was
    // cut after its NFe: its protocol is lost, and reading it would print
    // it as never sent.
    if (p == std::string_view::npos) {
      if (const std::string envelope = EnvelopeAberto(peca); !envelope.empty()) {
        AFalhas->push_back({posicao, "documento incompleto: falta </" + envelope +
                                         "> (o protocolo de autorização foi cortado)"});
        continue;
      }
    }
    Add();
    try {
      NotaFiscal& nota = *FItems.back();
      ler(nota, peca);
      AplicarEventos(nota);
    } catch (const std::exception& e) {
      FItems.pop_back();
      AFalhas->push_back({posicao, e.what()});
    }
  }
  return Count() > 0;
}

void TNotasFiscais::AplicarEventos(NotaFiscal& ANota) const {
  const std::string chave = ANota.NumID();
  if (chave.empty()) return;  // a note whose reading failed before its Id
  for (const TRetEvento& evento : FEventos)
    if (EventoCancelaNFe(evento) && ChaveAcessoDe(evento.chNFe) == chave) {
      ANota.NFe.EventoCancelamento = evento;
      return;
    }
}

void TNotasFiscais::VerificarDANFE() const {
  if (FVelNFe.GetDANFE() == nullptr) throw EVelNFeException("Componente DANFE não associado.");
}

void TNotasFiscais::Imprimir() {
  VerificarDANFE();
  FVelNFe.GetDANFE()->ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
  VerificarDANFE();
  FVelNFe.GetDANFE()->ImprimirDANFEPDF(nullptr);
}

}  // namespace velmora
