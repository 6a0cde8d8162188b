// The note collection of the NF-e component: turns a file, a stream or a text
// into one note per NF-e document found in it, and forwards printing to the
// linked DANFE component.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/nfeNFe.h"
#include "document/nfeNFeR.h"
#include "nfe/VelComponent.h"
#include "nfe/VelNFeDANFEInterface.h"

namespace velmora {

class TNotasFiscais;
class TVelNFe;

// One loaded NF-e document: its model, its own reader and the XML it came from.
class NotaFiscal {
 public:
  // Presets the model from the NF-e component's settings (see Add).
  explicit NotaFiscal(TNotasFiscais& AOwner);
  NotaFiscal(const NotaFiscal&) = delete;
  NotaFiscal& operator=(const NotaFiscal&) = delete;

  TNFe NFe;

  // Full path given to LoadFromFile; empty for notes from a stream or a text.
  std::string NomeArq;
  // Validation is not done by this program: these stay empty.
  std::string Alertas;
  std::string ErroValidacao;
  std::string ErroValidacaoCompleto;
  std::string ErroRegrasdeNegocios;

  // Reads one document into NFe and returns true; errors of the reader pass
  // through, leaving NFe with what was read before them. Entity references
  // are decoded before any tag is read, and the default NF-e namespace
  // declaration is removed.
  bool LerXML(std::string_view AXML);
  void SetXML(std::string_view AValue) { LerXML(AValue); }

  // The note's XML as UTF-8 text, always with an XML declaration: a text
  // that does not declare UTF-8 in its first 50 characters gets
  // <?xml version="1.0" encoding="UTF-8"?> in front (any declaration it had
  // stays behind the new one).
  const std::string& XMLOriginal() const { return FXMLOriginal; }
  // Stores the text (and XMLAssinado) without reading it.
  void SetXMLOriginal(std::string_view AValue);
  // XMLOriginal when it holds an XML signature, else empty.
  const std::string& XMLAssinado() const;

  // The 44 characters of the access key: the digits of infNFe.ID, and the
  // upper-case letters of a key issued by an alphanumeric CNPJ.
  std::string NumID() const;
  // Status and reason of the authorisation protocol read with the note
  // (0 and empty when the file carried none).
  int cStat() const { return NFe.procNFe.cStat; }
  const std::string& Msg() const { return NFe.procNFe.xMotivo; }

  // NumID followed by "-nfe.xml"; raises EVelNFeException
  // "ID Inválido. Impossível Salvar XML" when the note has no key.
  std::string CalcularNomeArquivo() const;

  // This note's DANFE through the linked DANFE component; without one,
  // EVelNFeException "Componente DANFe não associado." ("DANFCe" for NFC-e).
  void Imprimir() const;
  void ImprimirPDF() const;

 private:
  // Raises when no DANFE component is linked.
  IVelNFeDANFE& DANFE() const;

  TNotasFiscais& FOwner;
  TNFeR FNFeR{NFe};
  // LerXML of a text whose Windows-1252 form is known already.
  friend class TNotasFiscais;
  bool LerXML(std::string_view AXML, std::string_view AAnsi);
  // LerXML of a text that CabeEmCp1252, without its Windows-1252 form.
  bool LerXMLCp1252(std::string_view AXML);
  // Reads the text (its entities still in it) without the NF-e namespace.
  void Ler(std::string_view texto);

  std::string FXMLOriginal;
  bool FAssinado = false;  // XMLOriginal holds a signature
};

// A document of a loaded text that could not be read.
struct TFalhaNota {
  int Posicao = 0;     // 1-based position of the document in its text
  std::string Motivo;  // the reader's error, in Portuguese where it names a field
};

// Files larger than this are refused before they are read: real NF-e files,
// batches of several notes included, are far below it.
inline constexpr std::size_t kTamanhoMaximoArquivo = 16 * 1024 * 1024;

class TNotasFiscais {
 public:
  // The owner must be a TVelNFe: anything else raises EVelNFeException
  // "AOwner deve ser do tipo TVelNFe".
  explicit TNotasFiscais(TVelComponent* AOwner);
  TNotasFiscais(const TNotasFiscais&) = delete;
  TNotasFiscais& operator=(const TNotasFiscais&) = delete;

  TVelNFe& VelNFe() const { return FVelNFe; }

  int Count() const { return static_cast<int>(FItems.size()); }
  // 0-based, in load order; an index outside 0..Count()-1 raises EListError.
  NotaFiscal& Items(int i);
  const NotaFiscal& Items(int i) const;
  NotaFiscal& operator[](int i) { return Items(i); }
  const NotaFiscal& operator[](int i) const { return Items(i); }

  // A new note, preset from the settings, appended at the end.
  NotaFiscal& Add();
  // Frees the notes and forgets the events read.
  void Clear() {
    FItems.clear();
    FEventos.clear();
  }

  // Registered events (retEvento groups) read since the last Clear, from
  // every loaded text: an event file adds to it and no note, so a file
  // holding only events is told apart from one without anything of NF-e.
  int EventosLidos() const { return static_cast<int>(FEventos.size()); }

  // Loading only appends. Each returns whether the collection holds any
  // note afterwards (so a text without NF-e gives true when notes were
  // already there). AGerarNFe would ask for each note's XML to be generated
  // again; this program does not generate XML and ignores it.
  //
  // LoadFromFile raises EFileError (the collection unchanged) for a file that
  // cannot be read or is larger than kTamanhoMaximoArquivo; it sets NomeArq on the notes it added. A UTF-8
  // byte-order mark is dropped; the bytes are then decoded as UTF-8 when the
  // first 50 characters declare UTF-8 or declare no encoding at all, and the
  // bytes are valid UTF-8. Everything else is read as Windows-1252.
  bool LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe = false);
  // As LoadFromFile, reading the whole stream from its start.
  bool LoadFromStream(std::istream& AStream, bool AGerarNFe = false);
  // From text that is already decoded. A UTF-8 declaration in the first 50
  // characters is removed; the text is then cut into one document per
  // "</nfeProc>" (else "</procNFe>") or "</NFe>". Characters that
  // Windows-1252 cannot hold reach the reader as their closest equivalent,
  // else "?". A reader error passes through: earlier notes stay complete,
  // the failing one stays partly read, later pieces are not read.
  //
  // Events: the registered events of the text are kept (EventosLidos), and
  // every note of the collection, loaded before or after, whose key has a
  // cancellation among the events kept gets it as NFe.EventoCancelamento;
  // so a note and its cancellation may come in separate files.
  bool LoadFromString(std::string_view AXMLString, bool AGerarNFe = false);

  // As LoadFromFile and LoadFromString, but a document whose reading fails
  // does not stop the others: it is taken out of the collection and reported
  // in AFalhas, and the documents after it are read. A document with its
  // protocol wrapper (nfeProc, procNFe) whose end tag is missing, a text cut
  // inside the protocol, is reported too instead of being read as a note
  // without protocol.
  bool LoadFromFile(const std::string& CaminhoArquivo, std::vector<TFalhaNota>& AFalhas);
  bool LoadFromStream(std::istream& AStream, std::vector<TFalhaNota>& AFalhas);
  bool LoadFromString(std::string_view AXMLString, std::vector<TFalhaNota>& AFalhas);

  // Every note's DANFE, through the linked DANFE component; without one,
  // EVelNFeException "Componente DANFE não associado.".
  void Imprimir();
  void ImprimirPDF();
  void VerificarDANFE() const;

 private:
  bool Carregar(std::string_view AXMLString, std::vector<TFalhaNota>* AFalhas);
  // Gives the note the cancellation among FEventos that names its key.
  void AplicarEventos(NotaFiscal& ANota) const;

  TVelNFe& FVelNFe;
  std::vector<std::unique_ptr<NotaFiscal>> FItems;
  std::vector<TRetEvento> FEventos;
};

}  // namespace velmora
