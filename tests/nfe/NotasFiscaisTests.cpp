// The note collection: presets, decoding, cutting into documents, errors and
// printing through the DANFE link.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "FakeDANFE.h"
#include "NFeDocumentos.h"
#include "nfe/VelNFe.h"
#include "nfe/VelNFeException.h"
#include "nfe/VelNFeNotasFiscais.h"

namespace velmora {
namespace {

using test::ChaveDoc;
using test::Doc;
using test::DocumentoNFe;
using test::FakeDANFE;
using test::kDeclaracaoUTF8;

std::string Fixture(const std::string& nome) {
  return std::string(VELMORA_FIXTURES_DIR) + "/" + nome;
}

std::vector<int> Numeros(const TNotasFiscais& notas) {
  std::vector<int> n;
  for (int i = 0; i < notas.Count(); ++i) n.push_back(notas[i].NFe.Ide.nNF);
  return n;
}

TEST(NotaFiscal, PresetsFromTheSettings) {
  TVelNFe nfe;
  {
    const TNFe& n = nfe.NotasFiscais().Add().NFe;
    EXPECT_EQ(n.Ide.modelo, 55);
    EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 4.0);
    EXPECT_EQ(n.Ide.tpNF, TnfeTipoNFe::tnSaida);
    EXPECT_EQ(n.Ide.indPag, TnfeIndicadorPagamento::ipVista);
    EXPECT_EQ(n.Ide.verProc, "1.0");
    EXPECT_EQ(n.Ide.tpAmb, TnfeTipoAmbiente::taHomologacao);
    EXPECT_EQ(n.Ide.tpEmis, TnfeTipoEmissao::teNormal);
    EXPECT_EQ(n.Ide.tpImp, TnfeTipoImpressao::tiSemGeracao);  // no DANFE linked
    EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.nro, "SEM NUMERO");
    EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
  }
  // The settings as the main window stores them, and a linked DANFE.
  auto& geral = nfe.Configuracoes().Geral;
  geral.ModeloDF = TnfeModeloDF::moNFCe;
  geral.VersaoDF = TnfeVersaoDF::ve200;
  geral.FormaEmissao = TnfeTipoEmissao::teContingencia;
  nfe.Configuracoes().WebServices.Ambiente = TnfeTipoAmbiente::taProducao;
  FakeDANFE danfe;
  danfe.TipoDANFE = TnfeTipoImpressao::tiPaisagem;
  nfe.SetDANFE(&danfe);
  const TNFe& n = nfe.NotasFiscais().Add().NFe;
  EXPECT_EQ(n.Ide.modelo, 65);
  EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 2.0);
  EXPECT_EQ(n.Ide.tpEmis, TnfeTipoEmissao::teContingencia);
  EXPECT_EQ(n.Ide.tpAmb, TnfeTipoAmbiente::taProducao);
  EXPECT_EQ(n.Ide.tpImp, TnfeTipoImpressao::tiPaisagem);
}

TEST(TNotasFiscais, CutsTheTextIntoDocuments) {
  const std::string nfe1 = DocumentoNFe({.nNF = 1});
  const std::string proc2 = DocumentoNFe({.nNF = 2, .raiz = "nfeProc"});
  const std::string proc3 = DocumentoNFe({.nNF = 3, .raiz = "nfeProc"});
  const std::string proc4 = DocumentoNFe({.nNF = 4, .raiz = "procNFe"});
  struct Caso {
    const char* nome;
    std::string texto;
    std::vector<int> notas;
  };
  const Caso casos[] = {
      {"bare NFe", kDeclaracaoUTF8 + nfe1, {1}},
      {"nfeProc", proc2, {2}},
      {"procNFe root", "\r\n" + proc4 + "\r\n", {4}},
      {"nfeProc after nfeProc, no blanks", proc2 + proc3, {2, 3}},
      {"blank lines between", proc2 + "\r\n\r\n \t" + proc3 + "\n", {2, 3}},
      {"batch of bare NFe",
       "<enviNFe><idLote>1</idLote>" + nfe1 + DocumentoNFe({.nNF = 5}) + "</enviNFe>",
       {1, 5}},
      // The first piece runs to the first "</nfeProc>": it holds both
      // documents and the reader reads the first.
      {"bare NFe before an nfeProc", nfe1 + proc2, {1}},
      {"no NF-e at all", "<pedido><numero>7</numero></pedido>", {}},
      {"empty text", "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TVelNFe nfe;
    EXPECT_EQ(nfe.NotasFiscais().LoadFromString(c.texto), !c.notas.empty());
    EXPECT_EQ(Numeros(nfe.NotasFiscais()), c.notas);
  }
}

TEST(TNotasFiscais, ResultConcernsTheWholeCollection) {
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  EXPECT_FALSE(notas.LoadFromString("<pedido/>"));
  ASSERT_TRUE(notas.LoadFromString(DocumentoNFe({.nNF = 8})));
  EXPECT_TRUE(notas.LoadFromString("<pedido/>"));
  EXPECT_EQ(notas.Count(), 1);
  notas.Clear();
  EXPECT_EQ(notas.Count(), 0);
  EXPECT_THROW(notas.Items(0), EListError);
}

TEST(TNotasFiscais, ProtocolAndDerivedValues) {
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  notas.LoadFromString(DocumentoNFe({.nNF = 42, .raiz = "nfeProc"}) + DocumentoNFe({.nNF = 43}));
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas[0].NumID(), ChaveDoc(42));
  EXPECT_EQ(notas[0].cStat(), 100);
  EXPECT_EQ(notas[0].Msg(), "Autorizado o uso da NF-e");
  EXPECT_EQ(notas[0].CalcularNomeArquivo(), ChaveDoc(42) + "-nfe.xml");
  EXPECT_EQ(notas[1].cStat(), 0);
  EXPECT_EQ(notas[1].Msg(), "");
  EXPECT_EQ(notas[0].NomeArq, "");

  NotaFiscal& vazia = notas.Add();
  EXPECT_EQ(vazia.NumID(), "");
  try {
    vazia.CalcularNomeArquivo();
    FAIL() << "no exception";
  } catch (const EVelNFeException& e) {
    EXPECT_STREQ(e.what(), "ID Inválido. Impossível Salvar XML");
  }
}

// A key issued by an alphanumeric CNPJ keeps its letters in NumID and the
// file name.
TEST(TNotasFiscais, AlphanumericKeyKeepsItsLetters) {
  const std::string chave = "35261012ABC34501DE35550010000001231123456784";
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  notas.LoadFromString(DocumentoNFe({.chave = chave, .cnpjEmitente = "12ABC34501DE35"}));
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].NumID(), chave);
  EXPECT_EQ(notas[0].CalcularNomeArquivo(), chave + "-nfe.xml");
  EXPECT_EQ(notas[0].NFe.Emit.CNPJCPF, "12ABC34501DE35");
}

// A cancellation event reaches its note whether it stands in the note's own
// nfeProc or in another text loaded before or after it; other notes, other
// events and unregistered cancellations change nothing. An events-only text
// adds no note but counts its events.
TEST(TNotasFiscais, CancellationEventsAcrossTexts) {
  const std::string nota = DocumentoNFe({.nNF = 7, .raiz = "nfeProc"});
  const std::string outra = DocumentoNFe({.nNF = 8, .raiz = "nfeProc"});
  const std::string evento = test::EventoNFe(ChaveDoc(7));
  const std::string retEvento = evento.substr(evento.find("<retEvento"),
                                              evento.find("</procEventoNFe>") - evento.find("<retEvento"));
  std::string mesmoArquivo = nota;
  mesmoArquivo.insert(mesmoArquivo.rfind("</nfeProc>"), retEvento);

  struct Caso {
    const char* nome;
    std::vector<std::string> textos;
    bool cancelada7;
  };
  const Caso casos[] = {
      {"same nfeProc", {mesmoArquivo + outra}, true},
      {"event file after", {nota + outra, evento}, true},
      {"event file before", {evento, outra, nota}, true},
      {"rejected cancellation", {nota + outra, test::EventoNFe(ChaveDoc(7), 573)}, false},
      {"correction letter", {nota + outra, test::EventoNFe(ChaveDoc(7), 135, "110110")}, false},
      {"another note's event", {nota + outra, test::EventoNFe(ChaveDoc(9))}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TVelNFe nfe;
    TNotasFiscais& notas = nfe.NotasFiscais();
    for (const std::string& texto : c.textos) notas.LoadFromString(texto);
    ASSERT_EQ(notas.Count(), 2);
    for (int i = 0; i < notas.Count(); ++i) {
      const TNFe& n = notas[i].NFe;
      const bool esperado = c.cancelada7 && n.Ide.nNF == 7;
      EXPECT_EQ(EventoCancelaNFe(n.EventoCancelamento), esperado) << n.Ide.nNF;
      if (esperado) {
        EXPECT_EQ(n.EventoCancelamento.nProt, "135240000099999");
      }
      EXPECT_EQ(notas[i].cStat(), 100);  // the protocol itself is untouched
    }
  }

  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  EXPECT_FALSE(notas.LoadFromString(kDeclaracaoUTF8 + test::EventoNFe(ChaveDoc(7))));
  EXPECT_EQ(notas.Count(), 0);
  EXPECT_EQ(notas.EventosLidos(), 1);
  notas.LoadFromString(nota);
  EXPECT_EQ(notas.EventosLidos(), 1);
  notas.Clear();
  EXPECT_EQ(notas.EventosLidos(), 0);
  notas.LoadFromString(nota);  // the event went with Clear
  EXPECT_FALSE(EventoCancelaNFe(notas[0].NFe.EventoCancelamento));
}

// How file bytes are decoded. Each case puts a document whose issuer is
// `nome` behind the given start and encodes it as given.
TEST(TNotasFiscais, DecodesFileBytes) {
  const std::string nome = "Comércio de Peças Ávila Ltda";  // UTF-8 here
  const std::string nome1252 =
      "Com\xE9rcio de Pe\xE7"
      "as \xC1vila Ltda";
  const std::string bom = "\xEF\xBB\xBF";
  struct Caso {
    const char* nome;
    std::string inicio;
    bool emUTF8;  // document bytes in UTF-8, else Windows-1252
    std::string esperado;
  };
  const Caso casos[] = {
      {"UTF-8 declared", kDeclaracaoUTF8 + "\n", true, nome},
      {"UTF-8 declared in lower case", R"(<?xml version="1.0" encoding="utf-8"?>)", true, nome},
      {"UTF-8 without any declaration", "", true, nome},
      {"UTF-8, declaration without encoding",
       R"(<?xml version="1.0"?>)"
       "\r\n",
       true, nome},
      {"UTF-8 with BOM and declaration", bom + kDeclaracaoUTF8, true, nome},
      {"UTF-8 with BOM only", bom, true, nome},
      {"BOM, then Windows-1252 declared", bom + R"(<?xml version="1.0" encoding="windows-1252"?>)",
       false, nome},
      {"Windows-1252 declared", R"(<?xml version="1.0" encoding="windows-1252"?>)", false, nome},
      {"ISO-8859-1 declared", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", false, nome},
      {"Windows-1252 without declaration", "", false, nome},
      {"declares UTF-8 but is Windows-1252", kDeclaracaoUTF8, false, nome},
      // Another encoding declared wins over bytes that happen to be UTF-8.
      {"ISO-8859-1 declared, UTF-8 bytes", R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", true,
       "ComÃ©rcio de PeÃ§as Ã\xC2\x81vila Ltda"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string doc = DocumentoNFe({.emitente = c.emUTF8 ? nome : nome1252});
    std::istringstream bytes(c.inicio + doc);
    TVelNFe nfe;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromStream(bytes));
    const NotaFiscal& nota = nfe.NotasFiscais()[0];
    EXPECT_EQ(nota.NFe.Emit.xNome, c.esperado);
    // The byte-order mark never reaches the text.
    EXPECT_EQ(nota.XMLOriginal().find("\xEF\xBB\xBF"), std::string::npos);
    EXPECT_EQ(nota.XMLOriginal().find("?<"), std::string::npos);
  }

  // A later document that declares UTF-8 itself, with text whose
  // Windows-1252 form is UTF-8 once more (a name encoded twice): that form is
  // what is read, as UTF-8. The first document's declaration is removed
  // with the text's, so its name stays as written.
  {
    const std::string duasVezes = "ComÃ©rcio de PeÃ§as Ã\xC2\x81vila Ltda";
    TVelNFe nfe;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(kDeclaracaoUTF8 + DocumentoNFe({.nNF = 1, .emitente = duasVezes}) +
                                                  kDeclaracaoUTF8 + DocumentoNFe({.nNF = 2, .emitente = duasVezes})));
    ASSERT_EQ(Numeros(nfe.NotasFiscais()), (std::vector<int>{1, 2}));
    EXPECT_EQ(nfe.NotasFiscais()[0].NFe.Emit.xNome, duasVezes);
    EXPECT_EQ(nfe.NotasFiscais()[1].NFe.Emit.xNome, nome);
  }

  // Documents joined with their own declarations: only the first is removed,
  // and the later ones, decoded once already, must not be decoded again.
  std::istringstream juntos(kDeclaracaoUTF8 + DocumentoNFe({.nNF = 1, .emitente = nome}) +
                            kDeclaracaoUTF8 + DocumentoNFe({.nNF = 2, .emitente = nome}));
  TVelNFe nfe;
  ASSERT_TRUE(nfe.NotasFiscais().LoadFromStream(juntos));
  ASSERT_EQ(Numeros(nfe.NotasFiscais()), (std::vector<int>{1, 2}));
  EXPECT_EQ(nfe.NotasFiscais()[1].NFe.Emit.xNome, nome);
}

TEST(TNotasFiscais, CharactersOutsideWindows1252) {
  TVelNFe nfe;
  nfe.NotasFiscais().LoadFromString(DocumentoNFe({.produto = "Chá 龍井 – nº 5"}));
  // Letters without a Windows-1252 equivalent arrive as "?"; those it holds
  // (the dash among them) arrive intact.
  EXPECT_EQ(nfe.NotasFiscais()[0].NFe.Det[0].Prod.xProd, "Chá ?? – nº 5");
}

// Entity references are decoded inside each field once it is cut out: an
// escaped tag stays text and never ends a field or makes another one.
TEST(TNotasFiscais, EntitiesAreDecodedInsideEachField) {
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  notas.LoadFromString(DocumentoNFe({.nNF = 12,
                                     .emitente = "Irm&atilde;os Souza &amp; Filhos &#233;",
                                     .infCpl = "Ver nota &lt;/infCpl&gt; anexa",
                                     .natOp = "VENDA &lt;/natOp&gt;&lt;nNF&gt;999999&lt;/nNF&gt;"}));
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].NFe.Emit.xNome, "Irmãos Souza & Filhos &#233;");
  EXPECT_EQ(notas[0].NFe.InfAdic.infCpl, "Ver nota </infCpl> anexa");
  EXPECT_EQ(notas[0].NFe.Ide.natOp, "VENDA </natOp><nNF>999999</nNF>");
  EXPECT_EQ(notas[0].NFe.Ide.nNF, 12);
  // The original text keeps the entities.
  EXPECT_NE(notas[0].XMLOriginal().find("&lt;/infCpl&gt;"), std::string::npos);
}

TEST(TNotasFiscais, XMLOriginalAndXMLAssinado) {
  TVelNFe nfe;
  NotaFiscal& nota = nfe.NotasFiscais().Add();
  const std::string semDeclaracao = DocumentoNFe({});
  nota.SetXMLOriginal(semDeclaracao);
  EXPECT_EQ(nota.XMLOriginal(), kDeclaracaoUTF8 + semDeclaracao);
  EXPECT_EQ(nota.XMLAssinado(), "");
  EXPECT_EQ(nota.NFe.infNFe.ID, "");  // stored, not read

  const std::string assinado = kDeclaracaoUTF8 + DocumentoNFe({.assinado = true});
  nota.SetXMLOriginal(assinado);
  EXPECT_EQ(nota.XMLOriginal(), assinado);
  EXPECT_EQ(nota.XMLAssinado(), assinado);

  // Another declaration stays behind the new one.
  const std::string latin = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" + semDeclaracao;
  nota.SetXMLOriginal(latin);
  EXPECT_EQ(nota.XMLOriginal(), kDeclaracaoUTF8 + latin);

  nota.SetXML(DocumentoNFe({.nNF = 77}));
  EXPECT_EQ(nota.NFe.Ide.nNF, 77);
}

TEST(TNotasFiscais, LoadFromFileSeveralDocuments) {
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  const std::string arquivo = Fixture("tres-nfeproc-utf8.xml");
  ASSERT_TRUE(notas.LoadFromFile(arquivo));
  ASSERT_EQ(Numeros(notas), (std::vector<int>{201, 202, 203}));
  const int itens[] = {2, 1, 3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(notas[i].NomeArq, arquivo);
    EXPECT_EQ(notas[i].NFe.Emit.xNome, "Comércio de Peças Ávila Ltda");
    EXPECT_EQ(notas[i].NFe.Det.Count(), itens[i]);
    EXPECT_EQ(notas[i].cStat(), 100);
    // The file's UTF-8 declaration was dropped and a fresh one put in front.
    EXPECT_TRUE(notas[i].XMLOriginal().starts_with(kDeclaracaoUTF8 + "<nfeProc ")) << i;
  }
  // Loading appends: the same file again gives every note twice.
  notas.LoadFromString(DocumentoNFe({.nNF = 9}));
  ASSERT_TRUE(notas.LoadFromFile(arquivo));
  EXPECT_EQ(Numeros(notas), (std::vector<int>{201, 202, 203, 9, 201, 202, 203}));
  EXPECT_EQ(notas[3].NomeArq, "");
  EXPECT_EQ(notas[6].NomeArq, arquivo);
}

TEST(TNotasFiscais, LoadFromFileEncodings) {
  struct Caso {
    const char* arquivo;
    std::string emitente;
    std::string detalhe;  // infCpl or the first item's description
  };
  const Caso casos[] = {
      {"nfe-windows-1252.xml", "Açougue São João Ltda", "Pedido <urgente> n&#186; 7"},
      {"nfe-utf8-bom.xml", "Panificadora Estrela d'Água ME", "Entrega no balcao"},
      {"nfe-utf8-sem-declaracao.xml", "Cerâmica Taquaral Ltda", "Telha colonial – 1ª linha"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    TVelNFe nfe;
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(Fixture(c.arquivo)));
    ASSERT_EQ(nfe.NotasFiscais().Count(), 1);
    const TNFe& n = nfe.NotasFiscais()[0].NFe;
    EXPECT_EQ(n.Emit.xNome, c.emitente);
    EXPECT_TRUE(n.InfAdic.infCpl == c.detalhe || n.Det[0].Prod.xProd == c.detalhe);
  }
  // A declaration other than UTF-8 is kept, behind the new one.
  TVelNFe nfe;
  nfe.NotasFiscais().LoadFromFile(Fixture("nfe-windows-1252.xml"));
  EXPECT_TRUE(nfe.NotasFiscais()[0].XMLOriginal().starts_with(
      kDeclaracaoUTF8 + R"(<?xml version="1.0" encoding="windows-1252"?>)"));
}

TEST(TNotasFiscais, FileWithoutNFe) {
  TVelNFe nfe;
  EXPECT_FALSE(nfe.NotasFiscais().LoadFromFile(Fixture("nao-nfe.xml")));
  EXPECT_EQ(nfe.NotasFiscais().Count(), 0);
}

TEST(TNotasFiscais, FileErrors) {
  namespace fs = std::filesystem;
  struct Caso {
    std::string caminho;
    std::string motivo;
  };
  const Caso casos[] = {
      {Fixture("nao-existe.xml"), "arquivo não encontrado"},
      {std::string(VELMORA_FIXTURES_DIR), "o caminho indica uma pasta"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caminho);
    TVelNFe nfe;
    nfe.NotasFiscais().LoadFromString(DocumentoNFe({}));
    try {
      nfe.NotasFiscais().LoadFromFile(c.caminho);
      FAIL() << "no exception";
    } catch (const EFileError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Não foi possível ler o arquivo \"" + c.caminho + "\": " + c.motivo);
    }
    EXPECT_EQ(nfe.NotasFiscais().Count(), 1);
  }
}

TEST(TNotasFiscais, ReaderErrorStopsTheLoad) {
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  try {
    notas.LoadFromFile(Fixture("nfe-segunda-sem-id.xml"));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Não encontrei o atributo: Id");
  }
  // The first note is complete, the failing one stays, the third is not read.
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas[0].NFe.Ide.nNF, 601);
  EXPECT_EQ(notas[0].NFe.Det.Count(), 1);
  EXPECT_EQ(notas[1].NumID(), "");
  EXPECT_EQ(notas[1].NomeArq, "");  // the load did not complete
}

TEST(TNotasFiscais, PrintingNeedsTheDANFE) {
  TVelNFe nfe;
  TNotasFiscais& notas = nfe.NotasFiscais();
  notas.LoadFromString(DocumentoNFe({.nNF = 1}) + DocumentoNFe({.nNF = 2}));

  auto mensagem = [](auto chamada) {
    try {
      chamada();
    } catch (const EVelNFeException& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  EXPECT_EQ(mensagem([&] { notas.Imprimir(); }), "Componente DANFE não associado.");
  EXPECT_EQ(mensagem([&] { notas.ImprimirPDF(); }), "Componente DANFE não associado.");
  EXPECT_EQ(mensagem([&] { notas.VerificarDANFE(); }), "Componente DANFE não associado.");
  EXPECT_EQ(mensagem([&] { notas[0].Imprimir(); }), "Componente DANFe não associado.");
  nfe.Configuracoes().Geral.ModeloDF = TnfeModeloDF::moNFCe;
  EXPECT_EQ(mensagem([&] { notas[1].ImprimirPDF(); }), "Componente DANFCe não associado.");

  FakeDANFE danfe;
  nfe.SetDANFE(&danfe);
  notas.VerificarDANFE();
  notas.Imprimir();
  notas.ImprimirPDF();
  notas[1].Imprimir();
  notas[0].ImprimirPDF();
  ASSERT_EQ(danfe.Chamadas.size(), 4u);
  EXPECT_EQ(danfe.Chamadas[0].operacao, "ImprimirDANFE");
  EXPECT_EQ(danfe.Chamadas[0].nota, nullptr);
  EXPECT_EQ(danfe.Chamadas[1].operacao, "ImprimirDANFEPDF");
  EXPECT_EQ(danfe.Chamadas[1].nota, nullptr);
  EXPECT_EQ(danfe.Chamadas[2].operacao, "ImprimirDANFE");
  EXPECT_EQ(danfe.Chamadas[2].nota, &notas[1].NFe);
  EXPECT_EQ(danfe.Chamadas[3].operacao, "ImprimirDANFEPDF");
  EXPECT_EQ(danfe.Chamadas[3].nota, &notas[0].NFe);
}

}  // namespace
}  // namespace velmora
