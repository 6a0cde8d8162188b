// Reading the items (det groups) of an NF-e into NFe.Det.
//
// Each item's text is cut out of the document first and the tag reader then
// works on that text alone, so that the same tags in different items cannot
// be confused.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "document/nfeConversaoNFe.h"
#include "document/nfeNFeR.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {

namespace {

constexpr std::string_view INICIO_DET = "<det nItem=";
constexpr std::string_view FIM_DET = "</det>";

// Where the item list lies in the document: from the first "<det nItem="
// up to (not including) the first "<total". Empty when either is missing or
// "<total" comes first: such a document has no items.
std::string_view ListaDeItens(std::string_view documento) {
  const std::size_t inicio = FindText(documento, INICIO_DET);
  const std::size_t total = FindText(documento, "<total");
  if (inicio == std::string_view::npos || total == std::string_view::npos || total < inicio) return {};
  return documento.substr(inicio, total - inicio);
}

// Where the first CR LF pair of a text starts; npos when there is none.
std::size_t PrimeiraQuebra(std::string_view texto, std::size_t de = 0) {
  for (;;) {
    const void* cr = de < texto.size() ? std::memchr(texto.data() + de, '\r', texto.size() - de) : nullptr;
    if (!cr) return std::string_view::npos;
    const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(cr) - texto.data());
    if (p + 1 < texto.size() && texto[p + 1] == '\n') return p;
    de = p + 1;
  }
}

// The list with every CR LF pair removed.
std::string SemQuebras(std::string_view lista) {
  std::string resultado;
  resultado.reserve(lista.size());
  std::size_t i = 0;
  for (std::size_t j = PrimeiraQuebra(lista); j != std::string_view::npos; j = PrimeiraQuebra(lista, i)) {
    resultado.append(lista.substr(i, j - i));
    i = j + 2;
  }
  resultado.append(lista.substr(i));
  return resultado;
}

// The item list, consumed one item at a time: each item runs from the first
// "<det nItem=" through the first "</det>" of what is left, and taking it
// removes it from the list while the text before it (the blanks between
// items) stays. Instead of copying the list at each removal, Resto is an
// offset into the text. The text kept before removed items holds no whole
// "<det nItem=" or "</det>" (either would have been found first), so of it
// only the last few characters matter: together with what follows a removed
// item they could still complete one.
class TListaItens {
 public:
  // The text must outlive the list.
  explicit TListaItens(std::string_view texto) : FTexto(texto) {}

  // An item: Cauda + Resto, the end of the text kept before removed items
  // (nearly always empty) and the bytes of the list that follow it.
  struct TItem {
    std::string cauda;
    std::string_view resto;
    std::size_t onde = 0;  // offset of resto in the list text
  };

  // The next item, removed from the list; false when there is none left (no
  // start tag, no end tag, or an end tag before the start tag).
  bool Proximo(TItem& item) {
    const std::size_t inicio = Procura(INICIO_DET);
    const std::size_t fim = Procura(FIM_DET);
    if (inicio == npos || fim == npos || fim < inicio) return false;
    const std::size_t depois = fim + FIM_DET.size();  // end of the item in Cauda + Resto
    const std::string_view resto = Resto();
    const std::size_t n = FCauda.size();

    std::string mantido;  // what stays before the item: Cauda and the rest's blanks
    if (inicio >= n) {
      item.cauda.clear();
      item.resto = resto.substr(inicio - n, depois - inicio);
      item.onde = FInicio + inicio - n;
      const std::string_view antes = resto.substr(0, inicio - n);
      // Only the last CAUDA bytes of what stays can matter.
      if (antes.size() >= CAUDA) {
        mantido = antes.substr(antes.size() - CAUDA);
      } else {
        mantido = FCauda + std::string(antes);
      }
    } else {
      item.cauda = FCauda.substr(inicio);
      item.resto = resto.substr(0, depois - n);
      item.onde = FInicio;
      mantido = FCauda.substr(0, inicio);
    }
    FCauda = mantido.size() > CAUDA ? mantido.substr(mantido.size() - CAUDA) : mantido;
    FInicio += depois - n;
    return true;
  }

 private:
  static constexpr std::size_t npos = std::string_view::npos;
  // Longest tag searched, minus one.
  static constexpr std::size_t CAUDA = INICIO_DET.size() - 1;

  std::string_view Resto() const { return FTexto.substr(FInicio); }

  // First position of `tag` in Cauda + Resto (an offset in that joined text).
  std::size_t Procura(std::string_view tag) const {
    const std::string_view resto = Resto();
    if (!FCauda.empty()) {
      const std::string juncao = FCauda + std::string(resto.substr(0, tag.size() - 1));
      const std::size_t p = juncao.find(tag);
      if (p != npos) return p;  // starts in the tail
    }
    const std::size_t p = FindText(resto, tag);
    return p == npos ? npos : FCauda.size() + p;
  }

  std::string_view FTexto;
  std::size_t FInicio = 0;
  std::string FCauda;
};

// The number written in the item's nItem attribute: from the character after
// the opening quote, as many characters as the position of the first Q in the
// item, cut at its first Q. It must be a plain integer ("'x' is not a valid
// integer value" otherwise), so an attribute quoted with the other quote
// character raises.
int NumeroDoItem(std::string_view item, char Q) {
  const std::size_t posQ = item.find(Q);
  // Counts are in characters; only the text before the first Q is measured.
  const std::ptrdiff_t quantos =
      posQ == std::string::npos ? 0 : static_cast<std::ptrdiff_t>(Utf8Length(item.substr(0, posQ))) + 1;
  const std::size_t posNItem = item.find("nItem=");  // 0-based; the quote follows it
  std::string numero = Copy(item, static_cast<std::ptrdiff_t>(posNItem) + 1 + 7, quantos);
  const std::size_t fimNumero = numero.find(Q);
  if (fimNumero != std::string::npos) numero.resize(fimNumero);
  int valor = 0;
  if (!TryStrToInt(numero, valor))
    throw EConvertError("número de item inválido em nItem: " + numero);
  return valor;
}

}  // namespace

// The items cut out of the document: item k is bytes [trechos[k].first,
// trechos[k].second) of texto, its own text starting `prefixo` bytes in.
// Nothing here changes while the items are read, so any thread may read it.
struct TNFeR::TItens {
  TArquivoLeitor texto;
  std::string_view bytes;  // texto's bytes, taken once before any reading
  std::vector<std::pair<std::size_t, std::size_t>> trechos;
  std::size_t prefixo = 0;
};

void TNFeR::LerDet() {
  // The whole document comes back into Leitor.Arquivo when the items are
  // read, also when an item raises (moved, so its index comes back with it).
  struct TRestauraDocumento {
    TLeitor& Leitor;
    TArquivoLeitor Documento;
    ~TRestauraDocumento() { Leitor.Arquivo = std::move(Documento); }
  } restaura{Leitor, std::move(Leitor.Arquivo)};

  // Each item is read as the text "Item " + the item, on its own; the
  // reading of an item never looks before its det start tag, so the item's
  // bytes alone read the same. When the list needs no line breaks removed
  // and every item is a run of its bytes, each item is read as its slice of
  // the document, through the document's index. Otherwise the texts of all
  // items are laid end to end in one text, indexed once, and each item is
  // read as its slice of that text.
  const TArquivoLeitor& documento = restaura.Documento;
  const std::string_view lista = ListaDeItens(documento);
  const bool comQuebras = PrimeiraQuebra(lista) != std::string_view::npos;
  const std::string listaSemQuebras = comQuebras ? SemQuebras(lista) : std::string();
  TListaItens lidos(comQuebras ? std::string_view(listaSemQuebras) : lista);
  std::vector<TListaItens::TItem> partes;
  bool noDocumento = !comQuebras;
  for (TListaItens::TItem parte; lidos.Proximo(parte);) {
    noDocumento = noDocumento && parte.cauda.empty();
    partes.push_back(std::move(parte));
  }
  TItens itens;
  itens.trechos.reserve(partes.size());
  if (noDocumento) {
    const std::size_t base = static_cast<std::size_t>(lista.data() - std::string_view(documento).data());
    for (const auto& parte : partes)
      itens.trechos.emplace_back(base + parte.onde, base + parte.onde + parte.resto.size());
    itens.texto = documento;
  } else {
    constexpr std::string_view PREFIXO = "Item ";
    std::string textos;
    for (const auto& parte : partes) {
      const std::size_t inicio = textos.size();
      textos += PREFIXO;
      textos += parte.cauda;
      textos += parte.resto;
      itens.trechos.emplace_back(inicio, textos.size());
    }
    itens.texto = std::move(textos);
    itens.prefixo = PREFIXO.size();
  }
  if (!partes.empty()) itens.texto.Indexar();
  itens.bytes = std::string_view(itens.texto);

  NFe.Det.Clear();
  const int limiar = std::max(ItensParaLeituraParalela.load(std::memory_order_relaxed), 1);
  static const unsigned nucleos = std::thread::hardware_concurrency();
  if (itens.trechos.size() >= static_cast<std::size_t>(limiar) && nucleos > 1 && !ObservadorDeLeitura.funcao) {
    LerItensEmParalelo(itens);
    return;
  }
  for (std::size_t k = 0; k < itens.trechos.size(); ++k) {
    const bool detAchado = AbrirItem(itens, k);
    TDetCollectionItem& det = NFe.Det.New();
    // Numbered by position, whatever the XML's nItem says.
    det.Prod.nItem = NFe.Det.Count();
    LerDetItem(det, detAchado);
  }
}

bool TNFeR::AbrirItem(const TItens& itens, std::size_t k) {
  const auto [de, ate] = itens.trechos[k];
  Leitor.Arquivo = itens.texto.Trecho(de, ate);
  const int nItem = NumeroDoItem(itens.bytes.substr(de + itens.prefixo, ate - de - itens.prefixo), Q);
  // An nItem written with leading zeros ("01") does not match this start
  // tag: the item is then read with all its fields absent.
  const std::string aspas(1, Q);
  const std::string inicio = "det nItem=" + aspas + std::to_string(nItem) + aspas;
  return !Leitor.rExtraiVista(1, inicio, "det").empty();
}

// The items of a long note are read on two threads, each with a reader of
// its own: an item is read from its own slice of the item text, through the
// text's index, and its reading depends on nothing an earlier item left in
// the reader (every group it reads is cut afresh inside its det group), so
// whichever reader reads an item gives the same result. What the readers
// share (the item text, its index, the note's version and NFe.Ide) is
// read-only while they read; the index's search hints are kept by thread.
//
// The items are taken in batches, in order, from a shared counter, so that
// a thread the system holds back leaves its share to the other one. A
// reader stops at its first failing item. The reading in order stops at the
// first failing item of all: that is the one whose error is raised, and the
// items after it are dropped; a batch is not begun past a known failure.
void TNFeR::LerItensEmParalelo(const TItens& itens) {
  const std::size_t n = itens.trechos.size();
  // Each item is made by the thread that reads it (its memory is then at
  // hand there) and put in NFe.Det once both threads are done. As in the
  // reading in order, an item whose nItem does not read is not made.
  std::vector<std::unique_ptr<TDetCollectionItem>> dets(n);

  struct TFalha {
    std::size_t item = SIZE_MAX;  // the first failing item of one reader
    std::exception_ptr erro;
  };
  constexpr std::size_t LOTE = 16;
  std::atomic<std::size_t> proximoLote{0};
  std::atomic<std::size_t> primeiraFalha{SIZE_MAX};
  // Never raises: a failure is kept for the main thread to raise.
  auto ler = [&](TNFeR& leitor, TFalha& falha) noexcept {
    for (;;) {
      const std::size_t de = proximoLote.fetch_add(LOTE, std::memory_order_relaxed);
      if (de >= n || de > primeiraFalha.load(std::memory_order_relaxed)) return;
      for (std::size_t k = de; k < std::min(de + LOTE, n); ++k) {
        try {
          const bool detAchado = leitor.AbrirItem(itens, k);
          dets[k] = std::make_unique<TDetCollectionItem>();
          dets[k]->Prod.nItem = static_cast<int>(k + 1);
          leitor.LerDetItem(*dets[k], detAchado);
        } catch (...) {
          falha = {k, std::current_exception()};
          std::size_t antes = primeiraFalha.load(std::memory_order_relaxed);
          while (k < antes && !primeiraFalha.compare_exchange_weak(antes, k, std::memory_order_relaxed)) {
          }
          return;
        }
      }
    }
  };

  // The second reader starts as a copy of this one: the same settings (such
  // as DecodificarEntidades) and the names it has already looked up.
  TNFeR outro(NFe);
  outro.Leitor = Leitor;
  outro.V = V;
  outro.Q = Q;
  TFalha falhaAqui, falhaOutro;
  std::thread linha;
  try {
    linha = std::thread(ler, std::ref(outro), std::ref(falhaOutro));
  } catch (const std::system_error&) {
    // No thread to be had: this one reads every batch.
  }
  ler(*this, falhaAqui);
  if (linha.joinable()) linha.join();

  // The items before the first failing one, and that one when it was made.
  const TFalha& falha = falhaAqui.item < falhaOutro.item ? falhaAqui : falhaOutro;
  for (std::size_t k = 0; k < n && k <= falha.item && dets[k]; ++k) NFe.Det.Add(std::move(dets[k]));
  if (falha.erro) std::rethrow_exception(falha.erro);
}

// Reads one item from the det group (the current group when detAchado).
// prod and imposto are taken without a test: when one is missing its own
// fields read as absent and the groups inside it are simply not there. Nor
// are any groups of an item whose det start tag was not found (the tag
// reader would otherwise still hold the previous item at that level).
void TNFeR::LerDetItem(TDetCollectionItem& det, bool detAchado) {
  using enum TnfeTipoCampo;
  det.infAdProd = LerTexto(tcStr, "infAdProd");
  det.vItem = LerMoeda(tcDe2, "vItem");

  // Leitor.Grupo is already empty when the det was not found.
  const bool prodAchado = detAchado && Achou(2, "prod");
  LerProd(det.Prod);
  if (prodAchado) {
    TProd& prod = det.Prod;
    prod.NVE.Clear();
    ParaCadaGrupo(3, "NVE", [&] { prod.NVE.New().NVE = LerTexto(tcStr, "NVE"); });

    prod.DI.Clear();
    ParaCadaGrupo(3, "DI", [&] {
      TDICollectionItem& di = prod.DI.New();
      di.nDi = LerTexto(tcStr, "nDI");
      di.dDi = LerDataHora(tcDat, "dDI");
      di.xLocDesemb = LerTexto(tcStr, "xLocDesemb");
      di.UFDesemb = LerTexto(tcStr, "UFDesemb");
      di.dDesemb = LerDataHora(tcDat, "dDesemb");
      di.tpViaTransp = LerEnum(tcInt, "tpViaTransp", StrToTipoViaTransp);
      di.vAFRMM = LerMoeda(tcDe2, "vAFRMM");
      di.tpIntermedio = LerEnum(tcInt, "tpIntermedio", StrToTipoIntermedio);
      di.CNPJ = LerCNPJCPF();
      di.UFTerceiro = LerTexto(tcStr, "UFTerceiro");
      di.cExportador = LerTexto(tcStr, "cExportador");
      di.adi.Clear();
      ParaCadaGrupo(4, "adi", [&] {
        TAdiCollectionItem& adi = di.adi.New();
        adi.nAdicao = LerInteiro("nAdicao");
        adi.nSeqAdi = LerInteiro("nSeqAdic");
        adi.cFabricante = LerTexto(tcStr, "cFabricante");
        adi.vDescDI = LerMoeda(tcDe2, "vDescDI");
        adi.nDraw = LerTexto(tcStr, "nDraw");
      });
    });

    prod.detExport.Clear();
    ParaCadaGrupo(3, "detExport", [&] {
      TdetExportCollectionItem& exp = prod.detExport.New();
      exp.nDraw = LerTexto(tcStr, "nDraw");
      Leitor.rExtraiVista(4, "exportInd");  // absent: the fields below read as absent
      exp.nRE = LerTexto(tcStr, "nRE");
      exp.chNFe = LerTexto(tcStr, "chNFe");
      exp.qExport = LerMoeda(tcDe4, "qExport");
    });

    prod.rastro.Clear();
    ParaCadaGrupo(3, "rastro", [&] {
      TRastroCollectionItem& rastro = prod.rastro.New();
      rastro.nLote = LerTexto(tcStr, "nLote");
      rastro.qLote = LerMoeda(tcDe3, "qLote");
      rastro.dFab = LerDataHora(tcDat, "dFab");
      rastro.dVal = LerDataHora(tcDat, "dVal");
      rastro.cAgreg = LerTexto(tcStr, "cAgreg");
    });

    if (Achou(3, "veicProd")) {
      TveicProd& v = prod.veicProd;
      v.tpOP = LerEnum(tcStr, "tpOp", StrTotpOP);
      v.chassi = LerTexto(tcStr, "chassi");
      v.cCor = LerTexto(tcStr, "cCor");
      v.xCor = LerTexto(tcStr, "xCor");
      v.pot = LerTexto(tcStr, "pot");
      v.Cilin = LerTexto(tcStr, "cilin");
      v.pesoL = LerTexto(tcStr, "pesoL");
      v.pesoB = LerTexto(tcStr, "pesoB");
      v.nSerie = LerTexto(tcStr, "nSerie");
      v.tpComb = LerTexto(tcStr, "tpComb");
      v.nMotor = LerTexto(tcStr, "nMotor");
      v.CMT = LerTexto(tcStr, "CMT");
      v.dist = LerTexto(tcStr, "dist");
      v.anoMod = LerInteiro("anoMod");
      v.anoFab = LerInteiro("anoFab");
      v.tpPint = LerTexto(tcStr, "tpPint");
      v.tpVeic = LerInteiro("tpVeic");
      v.espVeic = LerInteiro("espVeic");
      v.VIN = LerTexto(tcStr, "VIN");
      v.condVeic = LerEnum(tcStr, "condVeic", StrTocondVeic);
      v.cMod = LerTexto(tcStr, "cMod");
      v.cCorDENATRAN = LerTexto(tcStr, "cCorDENATRAN");
      v.lota = LerInteiro("lota");
      v.tpRest = LerInteiro("tpRest");
    }

    prod.med.Clear();
    ParaCadaGrupo(3, "med", [&] {
      TmedCollectionItem& med = prod.med.New();
      med.cProdANVISA = LerTexto(tcStr, "cProdANVISA");
      med.xMotivoIsencao = LerTexto(tcStr, "xMotivoIsencao");
      med.nLote = LerTexto(tcStr, "nLote");
      med.qLote = LerMoeda(tcDe3, "qLote");
      med.dFab = LerDataHora(tcDat, "dFab");
      med.dVal = LerDataHora(tcDat, "dVal");
      med.vPMC = LerMoeda(tcDe2, "vPMC");
    });

    prod.arma.Clear();
    ParaCadaGrupo(3, "arma", [&] {
      TarmaCollectionItem& arma = prod.arma.New();
      arma.tpArma = LerEnum(tcStr, "tpArma", StrTotpArma);
      arma.nSerie = LerTexto(tcStr, "nSerie");
      arma.nCano = LerTexto(tcStr, "nCano");
      arma.descr = LerTexto(tcStr, "descr");
    });

    if (Achou(3, "comb")) LerComb(prod.comb);
  }

  // Not found: Leitor.Grupo is empty (not the prod group) and vTotTrib reads as absent.
  const bool impostoAchado = detAchado && Achou(2, "imposto");
  det.Imposto.vTotTrib = LerMoeda(tcDe2, "vTotTrib");
  if (impostoAchado) LerImposto(det.Imposto);

  if (detAchado && Achou(2, "impostoDevol")) {
    det.pDevol = LerMoeda(tcDe2, "pDevol");
    if (Achou(3, "IPI")) det.vIPIDevol = LerMoeda(tcDe2, "vIPIDevol");
  }
}

// The prod fields, from the current group (empty when prod is missing).
void TNFeR::LerProd(TProd& prod) {
  using enum TnfeTipoCampo;
  prod.cProd = LerTexto(tcStr, "cProd");
  prod.cEAN = LerTexto(tcStr, "cEAN");
  prod.xProd = LerTexto(tcStr, "xProd");
  prod.NCM = LerTexto(tcStr, "NCM");
  prod.CEST = LerTexto(tcStr, "CEST");
  if (V >= 4) {
    prod.indEscala = LerEnum(tcStr, "indEscala", StrToIndEscala);
    prod.CNPJFab = LerTexto(tcStr, "CNPJFab");
    prod.cBenef = LerTexto(tcStr, "cBenef");
  }
  prod.EXTIPI = LerTexto(tcStr, "EXTIPI");
  prod.CFOP = LerTexto(tcEsp, "CFOP");
  prod.uCom = LerTexto(tcStr, "uCom");
  prod.qCom = LerMoeda(tcDe4, "qCom");
  prod.vUnCom = LerReal(tcDe10, "vUnCom");
  prod.vProd = LerMoeda(tcDe2, "vProd");
  prod.cEANTrib = LerTexto(tcStr, "cEANTrib");
  prod.uTrib = LerTexto(tcStr, "uTrib");
  prod.qTrib = LerMoeda(tcDe4, "qTrib");
  prod.vUnTrib = LerReal(tcDe10, "vUnTrib");
  prod.vFrete = LerMoeda(tcDe2, "vFrete");
  prod.vSeg = LerMoeda(tcDe2, "vSeg");
  prod.vDesc = LerMoeda(tcDe2, "vDesc");
  prod.vOutro = LerMoeda(tcDe2, "vOutro");
  // Read as a number: "1" adds into the total; an absent tag reads "0".
  prod.IndTot = LerEnum(tcDe2, "indTot", StrToindTot);
  prod.xPed = LerTexto(tcStr, "xPed");
  prod.nItemPed = LerTexto(tcStr, "nItemPed");
  prod.nRECOPI = LerTexto(tcStr, "nRECOPI");
  prod.nFCI = LerTexto(tcStr, "nFCI");
}

// The comb group (the current group) with its CIDE, encerrante, ICMSComb,
// ICMSInter and ICMSCons groups.
void TNFeR::LerComb(TComb& comb) {
  using enum TnfeTipoCampo;
  comb.cProdANP = LerInteiro("cProdANP");
  comb.pMixGN = LerMoeda(tcDe4, "pMixGN");
  comb.descANP = LerTexto(tcStr, "descANP");
  comb.pGLP = LerMoeda(tcDe4, "pGLP");
  comb.pGNn = LerMoeda(tcDe4, "pGNn");
  comb.pGNi = LerMoeda(tcDe4, "pGNi");
  comb.vPart = LerMoeda(tcDe2, "vPart");
  comb.CODIF = LerTexto(tcEsp, "CODIF");
  comb.qTemp = LerMoeda(tcDe4, "qTemp");
  // Tag names match case-insensitively, so this is the first UFCons or UFcons
  // anywhere in comb; ICMSCons below may replace the second copy.
  comb.UFcons = LerTexto(tcStr, "UFCons");
  comb.ICMSCons.UFcons = comb.UFcons;
  if (Achou(4, "CIDE")) {
    comb.CIDE.qBCProd = LerMoeda(tcDe4, "qBCProd");
    comb.CIDE.vAliqProd = LerMoeda(tcDe4, "vAliqProd");
    comb.CIDE.vCIDE = LerMoeda(tcDe2, "vCIDE");
  }
  if (Achou(4, "encerrante")) {
    comb.encerrante.nBico = LerInteiro("nBico");
    comb.encerrante.nBomba = LerInteiro("nBomba");
    comb.encerrante.nTanque = LerInteiro("nTanque");
    comb.encerrante.vEncIni = LerMoeda(tcDe3, "vEncIni");
    comb.encerrante.vEncFin = LerMoeda(tcDe3, "vEncFin");
  }
  if (Achou(4, "ICMSComb")) {
    comb.ICMS.vBCICMS = LerMoeda(tcDe2, "vBCICMS");
    comb.ICMS.vICMS = LerMoeda(tcDe2, "vICMS");
    comb.ICMS.vBCICMSST = LerMoeda(tcDe2, "vBCICMSST");
    comb.ICMS.vICMSST = LerMoeda(tcDe2, "vICMSST");
  }
  if (Achou(4, "ICMSInter")) {
    comb.ICMSInter.vBCICMSSTDest = LerMoeda(tcDe2, "vBCICMSSTDest");
    comb.ICMSInter.vICMSSTDest = LerMoeda(tcDe2, "vICMSSTDest");
  }
  if (Achou(4, "ICMSCons")) {
    comb.ICMSCons.vBCICMSSTCons = LerMoeda(tcDe2, "vBCICMSSTCons");
    comb.ICMSCons.vICMSSTCons = LerMoeda(tcDe2, "vICMSSTCons");
    comb.ICMSCons.UFcons = LerTexto(tcStr, "UFcons");
  }
}

// The tax groups inside imposto (found at level 2).
void TNFeR::LerImposto(TImposto& imposto) {
  using enum TnfeTipoCampo;
  // Every search below is at level 3, so each finds its group directly inside
  // imposto; "ICMS" and "PIS" match only their own start tags, not ICMS00 or
  // PISST.
  if (Achou(3, "ICMS")) LerICMS(imposto.ICMS);

  if (Achou(3, "ICMSUFDest")) {
    TICMSUFDest& uf = imposto.ICMSUFDest;
    uf.vBCUFDest = LerMoeda(tcDe2, "vBCUFDest");
    uf.vBCFCPUFDest = LerMoeda(tcDe2, "vBCFCPUFDest");
    uf.pFCPUFDest = LerMoeda(tcDe2, "pFCPUFDest");
    uf.pICMSUFDest = LerMoeda(tcDe2, "pICMSUFDest");
    uf.pICMSInter = LerMoeda(tcDe2, "pICMSInter");
    uf.pICMSInterPart = LerMoeda(tcDe2, "pICMSInterPart");
    uf.vFCPUFDest = LerMoeda(tcDe2, "vFCPUFDest");
    uf.vICMSUFDest = LerMoeda(tcDe2, "vICMSUFDest");
    uf.vICMSUFRemet = LerMoeda(tcDe2, "vICMSUFRemet");
  }

  if (Achou(3, "IPI")) {
    TIPI& ipi = imposto.IPI;
    ipi.clEnq = LerTexto(tcStr, "clEnq");
    ipi.CNPJProd = LerTexto(tcStr, "CNPJProd");
    ipi.cSelo = LerTexto(tcStr, "cSelo");
    ipi.qSelo = LerInteiro("qSelo");
    ipi.cEnq = LerTexto(tcStr, "cEnq");
    // Without IPITrib or IPINT the CST follows the operation type.
    ipi.CST = NFe.Ide.tpNF == TnfeTipoNFe::tnEntrada ? TnfeCstIpi::ipi53 : TnfeCstIpi::ipi03;
    if (Achou(3, "IPITrib")) {
      ipi.CST = LerEnum(tcStr, "CST", StrToCSTIPI);
      ipi.vBC = LerMoeda(tcDe2, "vBC");
      ipi.qUnid = LerMoeda(tcDe4, "qUnid");
      ipi.vUnid = LerMoeda(tcDe4, "vUnid");
      ipi.pIPI = LerMoeda(tcDe2, "pIPI");
      ipi.vIPI = LerMoeda(tcDe2, "vIPI");
    }
    if (Achou(3, "IPINT")) ipi.CST = LerEnum(tcStr, "CST", StrToCSTIPI);
  }

  if (Achou(3, "II")) {
    imposto.II.vBc = LerMoeda(tcDe2, "vBC");
    imposto.II.vDespAdu = LerMoeda(tcDe2, "vDespAdu");
    imposto.II.vII = LerMoeda(tcDe2, "vII");
    imposto.II.vIOF = LerMoeda(tcDe2, "vIOF");
  }

  // PIS and COFINS: the fields of whichever subgroup (Aliq, Qtde, NT, Outr)
  // the group holds.
  if (Achou(3, "PIS")) {
    TPIS& pis = imposto.PIS;
    pis.CST = LerEnum(tcStr, "CST", StrToCSTPIS);
    pis.vBC = LerMoeda(tcDe2, "vBC");
    pis.pPIS = LerMoeda(tcDe2, "pPIS");
    pis.vPIS = LerMoeda(tcDe2, "vPIS");
    pis.qBCProd = LerMoeda(tcDe4, "qBCProd");
    pis.vAliqProd = LerMoeda(tcDe4, "vAliqProd");
  }

  if (Achou(3, "PISST")) {
    TPISST& pisst = imposto.PISST;
    pisst.vBc = LerMoeda(tcDe2, "vBC");
    pisst.pPis = LerMoeda(tcDe2, "pPIS");
    pisst.qBCProd = LerMoeda(tcDe4, "qBCProd");
    pisst.vAliqProd = LerMoeda(tcDe4, "vAliqProd");
    pisst.vPIS = LerMoeda(tcDe2, "vPIS");
  }

  if (Achou(3, "COFINS")) {
    TCOFINS& cofins = imposto.COFINS;
    cofins.CST = LerEnum(tcStr, "CST", StrToCSTCOFINS);
    cofins.vBC = LerMoeda(tcDe2, "vBC");
    cofins.pCOFINS = LerMoeda(tcDe2, "pCOFINS");
    cofins.qBCProd = LerMoeda(tcDe4, "qBCProd");
    cofins.vAliqProd = LerMoeda(tcDe4, "vAliqProd");
    cofins.vCOFINS = LerMoeda(tcDe2, "vCOFINS");
  }

  if (Achou(3, "COFINSST")) {
    TCOFINSST& cofinsst = imposto.COFINSST;
    cofinsst.vBC = LerMoeda(tcDe2, "vBC");
    cofinsst.pCOFINS = LerMoeda(tcDe2, "pCOFINS");
    cofinsst.qBCProd = LerMoeda(tcDe4, "qBCProd");
    cofinsst.vAliqProd = LerMoeda(tcDe4, "vAliqProd");
    cofinsst.vCOFINS = LerMoeda(tcDe2, "vCOFINS");
  }

  if (Achou(3, "ISSQN")) {
    TISSQN& iss = imposto.ISSQN;
    iss.vBC = LerMoeda(tcDe2, "vBC");
    iss.vAliq = LerMoeda(tcDe2, "vAliq");
    iss.vISSQN = LerMoeda(tcDe2, "vISSQN");
    iss.cMunFG = LerInteiro("cMunFG");
    iss.cListServ = LerTexto(tcStr, "cListServ");
    iss.cSitTrib = LerEnum(tcStr, "cSitTrib", StrToISSQNcSitTrib);
    iss.vDeducao = LerMoeda(tcDe2, "vDeducao");
    iss.vOutro = LerMoeda(tcDe2, "vOutro");
    iss.vDescIncond = LerMoeda(tcDe2, "vDescIncond");
    iss.vDescCond = LerMoeda(tcDe2, "vDescCond");
    iss.vISSRet = LerMoeda(tcDe2, "vISSRet");
    // indISSRet is not read: it stays iirSim.
    iss.indISS = LerEnum(tcStr, "indISS", StrToindISS);
    iss.cServico = LerTexto(tcStr, "cServico");
    iss.cMun = LerInteiro("cMun");
    iss.cPais = LerInteiro("cPais");
    iss.nProcesso = LerTexto(tcStr, "nProcesso");
    iss.indIncentivo = LerEnum(tcStr, "indIncentivo", StrToindIncentivo);
  }

  if (Achou(3, "IS")) {
    TIS& is = imposto.IS;
    is.CSTIS = LerTexto(tcStr, "CSTIS");
    is.cClassTribIS = LerTexto(tcStr, "cClassTribIS");
    is.vBCIS = LerMoeda(tcDe2, "vBCIS");
    is.pIS = LerMoeda(tcDe4, "pIS");
    is.vIS = LerMoeda(tcDe2, "vIS");
  }

  if (Achou(3, "IBSCBS")) LerIBSCBS(imposto.IBSCBS);
}

// The IBSCBS group (the current group, found at level 3). The rates and
// their reductions (gRed) are read inside their own group, since the IBS of
// the state, the IBS of the municipality and the CBS use the same tag names.
void TNFeR::LerIBSCBS(TIBSCBS& ibscbs) {
  using enum TnfeTipoCampo;
  ibscbs.CST = LerTexto(tcStr, "CST");
  ibscbs.cClassTrib = LerTexto(tcStr, "cClassTrib");

  if (Achou(4, "gIBSCBS")) {
    TgIBSCBS& g = ibscbs.gIBSCBS;
    g.vBC = LerMoeda(tcDe2, "vBC");
    g.vIBS = LerMoeda(tcDe2, "vIBS");
    // The state's IBS, the municipality's IBS and the CBS: each a rate, a
    // value and the rate's reduction.
    auto lerAliquota = [this](std::string_view grupo, std::string_view tagAliquota,
                              Currency& aliquota, std::string_view tagValor, Currency& valor,
                              TgRed& red) {
      if (!Achou(5, grupo)) return;
      aliquota = LerMoeda(tcDe4, tagAliquota);
      valor = LerMoeda(tcDe2, tagValor);
      if (!Achou(6, "gRed")) return;
      red.pRedAliq = LerMoeda(tcDe4, "pRedAliq");
      red.pAliqEfet = LerMoeda(tcDe4, "pAliqEfet");
    };
    lerAliquota("gIBSUF", "pIBSUF", g.gIBSUF.pIBSUF, "vIBSUF", g.gIBSUF.vIBSUF, g.gIBSUF.gRed);
    lerAliquota("gIBSMun", "pIBSMun", g.gIBSMun.pIBSMun, "vIBSMun", g.gIBSMun.vIBSMun, g.gIBSMun.gRed);
    lerAliquota("gCBS", "pCBS", g.gCBS.pCBS, "vCBS", g.gCBS.vCBS, g.gCBS.gRed);
  }
  if (Achou(4, "gIBSCBSMono")) {
    ibscbs.gIBSCBSMono.vTotIBSMonoItem = LerMoeda(tcDe2, "vTotIBSMonoItem");
    ibscbs.gIBSCBSMono.vTotCBSMonoItem = LerMoeda(tcDe2, "vTotCBSMonoItem");
  }
}

// The ICMS group (the current group, found at level 3): the fields of every
// variant, read from the whole group, then the variant adjustment.
void TNFeR::LerICMS(TICMS& icms) {
  using enum TnfeTipoCampo;
  icms.orig = LerEnum(tcStr, "orig", StrToOrig);
  // A Simples Nacional variant has no CST (cstVazio); a normal one has no
  // CSOSN, read as "0", which matches nothing (csosnVazio).
  icms.CST = LerEnum(tcStr, "CST", StrToCSTICMS);
  icms.CSOSN = LerEnum(tcInt, "CSOSN", StrToCSOSNIcms);
  icms.modBC = LerEnum(tcStr, "modBC", StrTomodBC);
  icms.pRedBC = LerMoeda(tcDe2, "pRedBC");
  icms.vBC = LerMoeda(tcDe2, "vBC");
  icms.pICMS = LerMoeda(tcDe2, "pICMS");
  icms.vICMSOp = LerMoeda(tcDe2, "vICMSOp");
  icms.pDif = LerMoeda(tcDe4, "pDif");
  icms.vICMSDif = LerMoeda(tcDe2, "vICMSDif");
  icms.vICMS = LerMoeda(tcDe2, "vICMS");
  icms.vBCFCP = LerMoeda(tcDe2, "vBCFCP");
  icms.pFCP = LerMoeda(tcDe4, "pFCP");
  icms.vFCP = LerMoeda(tcDe2, "vFCP");
  icms.modBCST = LerEnum(tcStr, "modBCST", StrTomodBCST);
  icms.pMVAST = LerMoeda(tcDe2, "pMVAST");
  icms.pRedBCST = LerMoeda(tcDe2, "pRedBCST");
  icms.vBCST = LerMoeda(tcDe2, "vBCST");
  icms.pICMSST = LerMoeda(tcDe2, "pICMSST");
  icms.vICMSST = LerMoeda(tcDe2, "vICMSST");
  icms.vBCFCPST = LerMoeda(tcDe2, "vBCFCPST");
  icms.pFCPST = LerMoeda(tcDe4, "pFCPST");
  icms.vFCPST = LerMoeda(tcDe2, "vFCPST");
  icms.UFST = LerTexto(tcStr, "UFST");
  icms.pBCOp = LerMoeda(tcDe2, "pBCOp");
  icms.vBCSTRet = LerMoeda(tcDe2, "vBCSTRet");
  icms.vICMSSTRet = LerMoeda(tcDe2, "vICMSSTRet");
  icms.vICMSDeson = LerMoeda(tcDe2, "vICMSDeson");
  icms.vBCFCPSTRet = LerMoeda(tcDe2, "vBCFCPSTRet");
  icms.pFCPSTRet = LerMoeda(tcDe4, "pFCPSTRet");
  icms.vFCPSTRet = LerMoeda(tcDe2, "vFCPSTRet");
  icms.pST = LerMoeda(tcDe4, "pST");
  icms.motDesICMS = LerEnum(tcStr, "motDesICMS", StrTomotDesICMS);
  icms.pCredSN = LerMoeda(tcDe2, "pCredSN");
  icms.vCredICMSSN = LerMoeda(tcDe2, "vCredICMSSN");
  icms.vBCSTDest = LerMoeda(tcDe2, "vBCSTDest");
  icms.vICMSSTDest = LerMoeda(tcDe2, "vICMSSTDest");
  icms.pRedBCEfet = LerMoeda(tcDe4, "pRedBCEfet");
  icms.vBCEfet = LerMoeda(tcDe2, "vBCEfet");
  icms.pICMSEfet = LerMoeda(tcDe4, "pICMSEfet");
  icms.vICMSEfet = LerMoeda(tcDe2, "vICMSEfet");
  icms.vICMSSubstituto = LerMoeda(tcDe2, "vICMSSubstituto");

  // The partition group and the group of ST retained earlier carry plain CSTs;
  // the model tells them apart from the ordinary variants.
  if (Achou(4, "ICMSPart")) {
    if (icms.CST == TnfeCSTIcms::cst10) icms.CST = TnfeCSTIcms::cstPart10;
    else if (icms.CST == TnfeCSTIcms::cst90) icms.CST = TnfeCSTIcms::cstPart90;
  } else if (Achou(4, "ICMSST")) {
    if (icms.CST == TnfeCSTIcms::cst41) icms.CST = TnfeCSTIcms::cstRep41;
    else if (icms.CST == TnfeCSTIcms::cst60) icms.CST = TnfeCSTIcms::cstRep60;
  }
}

}  // namespace velmora
