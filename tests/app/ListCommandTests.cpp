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

TEST_F(ListCommand, FailingFilesAreReportedAndTheRestIsListed) {
  const std::string ausente = (pasta_ / "ausente.xml").string();
  // The second document lacks its key: the first is listed, the third is not read.
  std::string semId = DocumentoNFe({.nNF = 22, .comId = false});
  const std::string quebrado =
      Arquivo("quebrado.xml", DocumentoNFe({.nNF = 21}) + semId + DocumentoNFe({.nNF = 23}));
  const std::string bom = Arquivo("bom.xml", DocumentoNFe({.nNF = 24}));

  EXPECT_EQ(Listar({ausente, quebrado, bom}), 1);
  std::istringstream linhas(out_.str());
  std::vector<std::string> chaves;
  for (std::string linha; std::getline(linhas, linha);) chaves.push_back(linha.substr(0, 44));
  EXPECT_EQ(chaves, (std::vector<std::string>{ChaveDoc(21), ChaveDoc(24)}));
  EXPECT_EQ(err_.str(), ausente + ": Não foi possível ler o arquivo \"" + ausente +
                            "\": arquivo não encontrado\n" + quebrado +
                            ": 2ª NF-e do arquivo: Não encontrei o atributo: Id\n");
}

// A value that does not convert is told in Portuguese with its note and field.
TEST_F(ListCommand, ConversionErrorsNameTheNoteAndTheField) {
  std::string nota = DocumentoNFe({.nNF = 25});
  const std::string data = "2024-01-15T10:30:00";
  nota.replace(nota.find(data), data.size(), "2024-13-45T10:30:00");
  const std::string arquivo = Arquivo("data.xml", nota);
  EXPECT_EQ(Listar({arquivo}), 1);
  EXPECT_EQ(err_.str(), arquivo + ": NF-e nº 25, campo dhEmi: data inválida\n");

  const struct {
    const char* de;
    const char* para;
  } casos[] = {
      {"Invalid argument to time encode", "hora inválida"},
      {"'2a' is not a valid integer value", "\"2a\" não é um número inteiro válido"},
      {"'1,2,3' is not a valid floating point value", "\"1,2,3\" não é um número válido"},
      {"Não encontrei o atributo: Id", "Não encontrei o atributo: Id"},
  };
  for (const auto& c : casos) EXPECT_EQ(TraduzirErro(c.de), c.para);
}

TEST_F(ListCommand, FileWithoutNFeIsNoError) {
  const std::string pedido = Arquivo("pedido.xml", "<pedido><numero>5</numero></pedido>");
  const std::string nota = Arquivo("nota.xml", DocumentoNFe({.nNF = 31}));
  EXPECT_EQ(Listar({pedido, nota}), 0);
  EXPECT_EQ(err_.str(), pedido + ": nenhuma NF-e encontrada no arquivo\n");
  EXPECT_EQ(out_.str().substr(0, 44), ChaveDoc(31));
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
  EXPECT_EQ(RunCommandLine({"velmora", "--list", QString::fromStdString(nota)}, out, err), 0);
  EXPECT_EQ(out.str().substr(0, 47), ChaveDoc(41) + "\t41");
  EXPECT_EQ(err.str(), "");

  std::ostringstream out2, err2;
  EXPECT_EQ(RunCommandLine({"velmora", "--list"}, out2, err2), 1);
  EXPECT_EQ(out2.str(), "");
  EXPECT_EQ(err2.str(), "velmora: --list precisa de ao menos um arquivo XML\n");
}

}  // namespace
}  // namespace velmora::app
