// The --list mode: one tab-separated line per note, errors on the error
// stream, and the exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QStringList>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ErroDeLeitura.h"
#include "app/ListCommand.h"
#include "nfe/NFeDocumentos.h"
#include "util/VelUtil.h"

namespace velmora::app {
namespace {

namespace fs = std::filesystem;
using test::ChaveDoc;
using test::Doc;
using test::DocumentoNFe;

std::string Trocar(std::string texto, const std::string& de, const std::string& para) {
  const std::size_t p = texto.find(de);
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

class ListCommand : public testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() / ("velmora-list-" + std::to_string(getpid()));
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }

  std::string Arquivo(const std::string& nome, const std::string& bytes) {
    const fs::path p = pasta_ / nome;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  int Listar(const std::vector<std::string>& arquivos) {
    out_.str("");
    err_.str("");
    return RunList(arquivos, out_, err_);
  }

  fs::path pasta_;
  std::ostringstream out_, err_;
};

TEST_F(ListCommand, OneLinePerNoteAcrossFiles) {
  // Two authorised documents and a bare one in a UTF-8 file.
  const std::string varios = Arquivo(
      "varios.xml",
      test::kDeclaracaoUTF8 + "\n" +
          DocumentoNFe(
              {.nNF = 11, .emitente = "Vidraçaria Horizonte Ltda", .itens = 2, .raiz = "nfeProc"}) +
          "\n" + DocumentoNFe({.nNF = 12, .raiz = "nfeProc"}) + DocumentoNFe({.nNF = 13}));
  // A Windows-1252 file: recipient abroad, a tab inside a name, another total.
  std::string exterior = DocumentoNFe({.nNF = 14, .emitente = "Açougue São João Ltda"});
  exterior = Trocar(exterior, "<CPF>12345678909</CPF><xNome>Marta Quintela</xNome>",
                    "<idEstrangeiro>AR778899</idEstrangeiro><xNome>Estancia\tLa Plata</xNome>");
  exterior = Trocar(exterior, "<vNF>150.00</vNF>", "<vNF>21474836.5</vNF>");
  const std::string latin =
      Arquivo("latin.xml",
              R"(<?xml version="1.0" encoding="windows-1252"?>)" + NativeToAnsiString(exterior));

  EXPECT_EQ(Listar({varios, latin}), 0);
  const std::string d = "\t1\t15/01/2024\t12345678000195\t";
  EXPECT_EQ(out_.str(),
            ChaveDoc(11) + "\t11" + d +
                "Vidraçaria Horizonte Ltda\t12345678909\tMarta Quintela\t150.00\t2\t100\n" +
                ChaveDoc(12) + "\t12" + d +
                "Ferragens Lumiar Ltda\t12345678909\tMarta Quintela\t150.00\t1\t100\n" +
                ChaveDoc(13) + "\t13" + d +
                "Ferragens Lumiar Ltda\t12345678909\tMarta Quintela\t150.00\t1\t0\n" +
                ChaveDoc(14) + "\t14" + d +
                "Açougue São João Ltda\tAR778899\tEstancia La Plata\t21474836.50\t1\t0\n");
  EXPECT_EQ(err_.str(), "");
}

// A note that cannot be read is left out and named by its position; the notes
// after it in the same file are still read.
TEST_F(ListCommand, FailingFilesAndNotesAreReportedAndTheRestIsListed) {
  const std::string ausente = (pasta_ / "ausente.xml").string();
  const std::string quebrado =
      Arquivo("quebrado.xml", DocumentoNFe({.nNF = 21}) + DocumentoNFe({.nNF = 22, .comId = false}) +
                                  DocumentoNFe({.nNF = 23}));
  const std::string bom = Arquivo("bom.xml", DocumentoNFe({.nNF = 24}));

  EXPECT_EQ(Listar({ausente, quebrado, bom}), 1);
  std::istringstream linhas(out_.str());
  std::vector<std::string> chaves;
  for (std::string linha; std::getline(linhas, linha);) chaves.push_back(linha.substr(0, 44));
  EXPECT_EQ(chaves, (std::vector<std::string>{ChaveDoc(21), ChaveDoc(23), ChaveDoc(24)}));
  EXPECT_EQ(err_.str(), ausente + ": Não foi possível ler o arquivo \"" + ausente +
                            "\": arquivo não encontrado\n" + quebrado +
                            ": nota 2: Não encontrei o atributo: Id\n");
}

// The platform's conversion messages reach the user in Portuguese.
TEST(ErroDeLeitura, ConversionMessagesInPortuguese) {
  const struct {
    const char* de;
    const char* para;
  } casos[] = {
      {"Invalid argument to date encode", "data inválida"},
      {"Invalid argument to time encode", "hora inválida"},
      {"'2a' is not a valid integer value", "\"2a\" não é um número inteiro válido"},
      {"'1,2,3' is not a valid floating point value", "\"1,2,3\" não é um número válido"},
      {"Não encontrei o atributo: Id", "Não encontrei o atributo: Id"},
  };
  for (const auto& c : casos) EXPECT_EQ(TraduzirErro(c.de), c.para);
}

// Each bad note of a file is reported with its position and why, in
// Portuguese, and every other note is listed.
TEST_F(ListCommand, EveryReadableNoteOfAFileIsListed) {
  std::string notas;
  for (int n = 1; n <= 5; ++n) {
    Doc d{.nNF = 70 + n};
    if (n == 2) d.dhEmi = "2024-02-30T10:00:00-03:00";
    if (n == 4) d.vNF = "99999999999999999";  // beyond what an amount can hold
    notas += DocumentoNFe(d);
  }
  const std::string arquivo = Arquivo("cinco.xml", notas);
  EXPECT_EQ(Listar({arquivo}), 1);
  std::istringstream linhas(out_.str());
  std::vector<std::string> chaves;
  for (std::string linha; std::getline(linhas, linha);) chaves.push_back(linha.substr(0, 44));
  EXPECT_EQ(chaves, (std::vector<std::string>{ChaveDoc(71), ChaveDoc(73), ChaveDoc(75)}));
  EXPECT_EQ(err_.str(), arquivo + ": nota 2: data inválida em dhEmi: 2024-02-30T10:00:00-03:00\n" +
                            arquivo + ": nota 4: valor fora do limite em vNF: 99999999999999999\n");
}

// A file that holds no NF-e at all fails, whatever it holds instead.
TEST_F(ListCommand, FileWithoutNFeFails) {
  const std::string inteira = DocumentoNFe({.nNF = 31});
  const struct {
    const char* nome;
    std::string bytes;
    const char* motivo;
  } casos[] = {
      {"pedido.xml", "<pedido><numero>5</numero></pedido>", ""},
      {"vazio.xml", "", " (arquivo vazio)"},
      {"cortado.xml", inteira.substr(0, inteira.size() / 2), ""},
      {"aleatorio.xml", std::string("\x8f\x01\xfe<\x7f\x00\xaa\x12", 8), ""},
      {"utf16.xml", std::string("\xff\xfe<\0N\0F\0e\0>\0", 12),
       " (texto em UTF-16, que o programa não lê: salve o arquivo em UTF-8)"},
  };
  const std::string nota = Arquivo("nota.xml", inteira);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = Arquivo(c.nome, c.bytes);
    EXPECT_EQ(Listar({arquivo, nota}), 1);
    EXPECT_EQ(err_.str(), arquivo + ": nenhuma NF-e encontrada no arquivo" + c.motivo + "\n");
    EXPECT_EQ(out_.str().substr(0, 44), ChaveDoc(31));
  }
}

// A document whose protocol wrapper was cut after its NFe is damaged, not a
// note without protocol.
TEST_F(ListCommand, ProtocolCutShortIsADamagedNote) {
  const std::string inteira = DocumentoNFe({.nNF = 35, .raiz = "nfeProc"});
  const std::string cortada = inteira.substr(0, inteira.find("<cStat>"));
  const std::string arquivo = Arquivo("cortada.xml", DocumentoNFe({.nNF = 34}) + cortada);
  EXPECT_EQ(Listar({arquivo}), 1);
  EXPECT_EQ(out_.str().substr(0, 44), ChaveDoc(34));
  EXPECT_EQ(out_.str().find(ChaveDoc(35)), std::string::npos);
  EXPECT_EQ(err_.str(), arquivo + ": nota 2: documento incompleto: falta </nfeProc> (o protocolo "
                                  "de autorização foi cortado)\n");
}

// An input without end, or far larger than any NF-e, is refused.
TEST_F(ListCommand, EndlessInputIsRefused) {
  EXPECT_EQ(Listar({"/dev/zero"}), 1);
  EXPECT_EQ(err_.str(), "/dev/zero: Não foi possível ler o arquivo \"/dev/zero\": arquivo grande "
                        "demais (mais de 16 MB), não parece ser uma NF-e\n");
}

// A note of an alphanumeric CNPJ keeps its letters in the key and the CNPJ;
// its cancellation, in an event file given after it, shows in its status;
// the event file itself is input, not a file without NF-e.
TEST_F(ListCommand, AlphanumericNoteAndItsCancellationInAnotherFile) {
  const std::string fixtures = VELMORA_FIXTURES_DIR;
  const std::string nota = fixtures + "/nfeproc-cnpj-alfanumerico.xml";
  const std::string evento = fixtures + "/evento-cancelamento-alfanumerico.xml";
  const std::string linha =
      "35261012ABC34501DE35550010000001231123456784\t123\t1\t05/10/2026\t12ABC34501DE35\t"
      "Cerâmica Horizonte Azul Ltda\tAB1CD2EF000170\tConstrutora Pedra Lisa Ltda\t2399.00\t2\t";
  struct Caso {
    std::vector<std::string> arquivos;
    const char* situacao;
  };
  for (const Caso& c : {Caso{{nota}, "100"}, Caso{{nota, evento}, "135"}, Caso{{evento, nota}, "135"}}) {
    SCOPED_TRACE(c.arquivos.front());
    EXPECT_EQ(Listar(c.arquivos), 0);
    EXPECT_EQ(out_.str(), linha + c.situacao + "\n");
    EXPECT_EQ(err_.str(), "");
  }
}

TEST_F(ListCommand, CommandLineOption) {
  const std::string nota = Arquivo("nota.xml", DocumentoNFe({.nNF = 41}));
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"velmora", "--list", nota}, out, err), 0);
  EXPECT_EQ(out.str().substr(0, 47), ChaveDoc(41) + "\t41");
  EXPECT_EQ(err.str(), "");

  std::ostringstream out2, err2;
  EXPECT_EQ(RunCommandLine({"velmora", "--list"}, out2, err2), 2);
  EXPECT_EQ(out2.str(), "");
  EXPECT_EQ(err2.str(), "velmora: --list precisa de ao menos um arquivo XML\n");
}

}  // namespace
}  // namespace velmora::app
