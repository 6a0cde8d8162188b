// The tag reader: field conversions, group extraction by level and item,
// attributes, unescaping and the file loaders.
#include "document/nfeLeitor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/nfeAuxiliar.h"
#include "util/VelExceptions.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

using enum TnfeTipoCampo;

TValorCampo Campo(std::string_view grupo, TnfeTipoCampo tipo, std::string_view tag,
                  std::string_view parada = {}) {
  TLeitor leitor;
  leitor.SetGrupo(std::string(grupo));
  return leitor.rCampo(tipo, tag, parada);
}

// ---------------------------------------------------------------- rCampo

struct CasoTexto {
  const char* grupo;
  TnfeTipoCampo tipo;
  const char* tag;
  const char* parada;
  const char* esperado;  // the value read as text
};

TEST(TLeitorRCampo, ConvertsAndReadsAsText) {
  const char* emit = "<emit><CNPJ>123</CNPJ><xNome>A &amp; B</xNome></emit>";
  const CasoTexto casos[] = {
      {emit, tcStr, "xnome", "", "A & B"},  // tag name case-insensitive, unescaped
      {emit, tcEsp, " xNome ", "", "A &amp; B"},
      {"<X> AbC </X>", tcStr, "x", "", "AbC"},  // content keeps its case, trimmed
      {"<x>ação &#xE9;</x>", tcStr, "x", "", "ação é"},
      {"<n>-12</n>", tcInt, "n", "", "12"},  // only the digits count
      {"<n>1.5</n>", tcInt, "n", "", "15"},
      {"<n>12345678901234</n>", tcInt, "n", "", "0"},  // beyond 32 bits
      {"<v>10,5</v>", tcDe2, "v", "", "10.5"},
      {"<v>10.5</v>", tcDe4, "v", "", "10.5"},
      {"<v>1.000,50</v>", tcDe2, "v", "", "0"},  // two decimal marks: not a number
      {"<v>abc</v>", tcDe10, "v", "", "0"},
      {"<v>1</v>", tcDe2, "v", "", "1"},
      // Empty or absent content: "" for the text codes, "0" for every other.
      {"<n></n>", tcInt, "n", "", "0"},
      {"<n/>", tcInt, "n", "", "0"},
      {"<a/>", tcStr, "n", "", ""},
      {"<a/>", tcEsp, "n", "", ""},
      {"<a/>", tcDe2, "n", "", "0"},
      {"<a/>", tcDat, "n", "", "0"},
      {"<d>  </d>", tcDatHor, "d", "", "0"},
      {"<x>v", tcStr, "x", "", ""},  // no end tag
      {"</x><x>v</x>", tcStr, "x", "", ""},  // an end tag before the start tag
      // The first occurrence anywhere in the group, at any depth.
      {"<a><b><v>1</v></b><v>2</v></a>", tcStr, "v", "", "1"},
      // A start tag with attributes.
      {"<x a=\"1\">v</x>", tcStr, "x", "", "v"},
      {"<g><x a=\"1\">v</x><y>w</y></g>", tcStr, "x", "y", "v"},
      {"<g><x a=\"1\">v</x></g>", tcStr, "x", "nada", "v"},
      {"<g><y>w</y><x a=\"1\">v</x></g>", tcStr, "x", "y", ""},
      // Stop tag: a field behind it belongs to a later sibling.
      {"<det><prod><x>1</x></prod><imposto><vBC>5</vBC></imposto></det>", tcDe2, "vBC", "prod", "0"},
      {"<det><vBC>5</vBC><prod><x>1</x></prod></det>", tcDe2, "vBC", "prod", "5"},
      {"<det><vBC>5</vBC></det>", tcDe2, "vBC", "prod", "5"},  // stop tag absent
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.grupo) + " / " + c.tag);
    EXPECT_EQ(Campo(c.grupo, c.tipo, c.tag, c.parada).AsString(), c.esperado);
  }
}

TEST(TLeitorRCampo, TypedResults) {
  EXPECT_EQ(Campo("<n>42</n>", tcInt, "n").AsInteger(), 42);
  EXPECT_DOUBLE_EQ(Campo("<v>10.1234567890</v>", tcDe10, "v").AsFloat(), 10.123456789);
  EXPECT_EQ(Campo("<v>1.23456</v>", tcDe4, "v").AsCurrency(), Currency::FromRaw(12346));
  EXPECT_EQ(Campo("<v></v>", tcDe2, "v").AsCurrency(), Currency());
  EXPECT_EQ(Campo("<d></d>", tcDat, "d").AsDateTime(), 0.0);
  EXPECT_EQ(Campo("<v>7</v>", tcDe2, "v").AsInteger(), 7);
}

struct CasoData {
  TnfeTipoCampo tipo;
  const char* conteudo;
  int ano, mes, dia, hora, min, seg;
};

TEST(TLeitorRCampo, DatesAndTimes) {
  const CasoData casos[] = {
      {tcDat, "2020-07-15", 2020, 7, 15, 0, 0, 0},
      {tcDatHor, "2020-07-15T10:20:30-03:00", 2020, 7, 15, 10, 20, 30},  // offset dropped
      {tcDatHor, "15/07/202010:20:30", 2020, 7, 15, 10, 20, 30},
      {tcDatCFe, "20200715", 2020, 7, 15, 0, 0, 0},
      {tcDatVcto, "15/07/2020", 2020, 7, 15, 0, 0, 0},
      {tcDatHorCFe, "20200715102030", 2020, 7, 15, 10, 20, 30},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.conteudo);
    const std::string grupo = std::string("<d>") + c.conteudo + "</d>";
    EXPECT_DOUBLE_EQ(Campo(grupo, c.tipo, "d").AsDateTime(),
                     EncodeDateTime(c.ano, c.mes, c.dia, c.hora, c.min, c.seg, 0));
  }
  EXPECT_DOUBLE_EQ(Campo("<h>10:20:30</h>", tcHor, "h").AsDateTime(), EncodeTime(10, 20, 30, 0));
  EXPECT_DOUBLE_EQ(Campo("<h>102030</h>", tcHorCFe, "h").AsDateTime(), EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(Campo("<d>2020-07-15T10:20:30</d>", tcDatHor, "d").AsString(), "15/07/2020 10:20:30");
  EXPECT_EQ(Campo("<d>2020-07-15</d>", tcDat, "d").AsString(), "15/07/2020");
}

TEST(TLeitorRCampo, ConversionErrors) {
  struct Caso {
    TnfeTipoCampo tipo;
    const char* conteudo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {tcDat, "2020-13-01", "data inválida em d: 2020-13-01"},
      {tcDat, "2020-0x-01", "data inválida em d: 2020-0x-01"},
      {tcDatHor, "2020-07-15", "data inválida em d: 2020-07-15"},  // no time part
      {tcDatHor, "2020-07-15T25:00:00", "data inválida em d: 2020-07-15T25:00:00"},
      {tcHor, "1h:20:30", "hora inválida em d: 1h:20:30"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.conteudo);
    try {
      Campo(std::string("<d>") + c.conteudo + "</d>", c.tipo, "d");
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

TEST(TLeitorRCampo, CodesNotAcceptedRaise) {
  for (const auto tipo : {tcBoolStr, tcStrOrig, tcNumStr}) {
    try {
      Campo("<indX> a&amp;b </indX>", tipo, " indX ");
      ADD_FAILURE() << "no error";
    } catch (const EConvertError&) {
      ADD_FAILURE() << "not a conversion error";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Tag <INDX> com conteúdo inválido. a&amp;b");
    }
  }
}

TEST(TLeitorRCampo, CNPJOrCPF) {
  TLeitor leitor;
  leitor.SetGrupo("<emit><CNPJ>123</CNPJ><xNome>A</xNome></emit>");
  EXPECT_EQ(leitor.rCampoCNPJCPF(), "123");
  leitor.SetGrupo("<dest><CNPJ> </CNPJ><CPF>98765432100</CPF></dest>");
  EXPECT_EQ(leitor.rCampoCNPJCPF(), "98765432100");
  leitor.SetGrupo("<dest><xNome>A</xNome></dest>");
  EXPECT_EQ(leitor.rCampoCNPJCPF(), "");
}

// A value read as a variant text: what the reader does with cMunFG and the
// dia attribute.
TEST(TValorCampo, TextToIntegerLikeAVariant) {
  EXPECT_EQ(TValorCampo::Texto(" 3550308 ").AsInteger(), 3550308);
  EXPECT_EQ(TValorCampo::Texto("-4").AsInteger(), -4);
  EXPECT_EQ(TValorCampo::Texto("2.5").AsInteger(), 2);  // halves to even
  EXPECT_EQ(TValorCampo::Texto("3,5").AsInteger(), 4);
  for (const char* texto : {"", "abc", "12a"}) {
    SCOPED_TRACE(texto);
    try {
      TValorCampo::Texto(texto).AsInteger();
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Could not convert variant of type (String) into type (Integer)");
    }
  }
  EXPECT_THROW(TValorCampo::Texto("x").AsFloat(), EConvertError);
  EXPECT_THROW(TValorCampo::Texto("1").AsDateTime(), EConvertError);
  EXPECT_EQ(TValorCampo().AsString(), "0");
}

// ---------------------------------------------------------------- rExtrai

const char* const TRES_DET =
    "<NFe><det nItem=\"1\"><v>a</v></det>\r\n<det nItem=\"2\"><v>b</v></det>"
    "<det nItem=\"3\"><v>c</v></det><total/></NFe>";

TEST(TLeitorRExtrai, ItemsAndLevels) {
  TLeitor leitor;
  leitor.Arquivo = TRES_DET;
  EXPECT_EQ(leitor.rExtrai(1, "det", "", 2), "<det nItem=\"2\"><v>b</v></det>");
  EXPECT_EQ(leitor.Grupo(), "<det nItem=\"2\"><v>b</v></det>");
  EXPECT_EQ(leitor.rExtrai(1, "det", "", 3), "<det nItem=\"3\"><v>c</v></det>");
  EXPECT_EQ(leitor.rExtrai(1, "det"), "<det nItem=\"1\"><v>a</v></det>");

  // Not found: empty result and group, but level 1 keeps the first det, so
  // level 2 still searches inside it.
  EXPECT_EQ(leitor.rExtrai(1, "det", "", 4), "");
  EXPECT_EQ(leitor.Grupo(), "");
  EXPECT_EQ(leitor.rCampo(tcStr, "v").AsString(), "");
  EXPECT_EQ(leitor.rExtrai(2, "v"), "<v>a</v>");

  // Level 2 is searched in level 1 only.
  leitor.Arquivo = "<a><x>1</x></a><b><x>2</x></b>";
  ASSERT_NE(leitor.rExtrai(1, "b"), "");
  EXPECT_EQ(leitor.rExtrai(2, "x"), "<x>2</x>");
  EXPECT_EQ(leitor.rCampo(tcInt, "x").AsInteger(), 2);
}

TEST(TLeitorRExtrai, TagForms) {
  struct Caso {
    const char* texto;
    const char* inicio;
    const char* fim;
    const char* esperado;
  };
  const Caso casos[] = {
      {"<ide>x</ide>", "ide", "", "<ide>x</ide>"},
      {"<x/><Ide>x</Ide>", "ide", "", ""},  // tag names are case-sensitive
      {"<infNFe Id=\"N\" versao=\"4\"><a/></infNFe>", " infNFe ", "", "<infNFe Id=\"N\" versao=\"4\"><a/></infNFe>"},
      {"<ns:x>1</ns:x>", "x", "", ""},  // prefixed tag names are not found
      {"<ideX>1</ideX><ide>2</ide>", "ide", "", "<ide>2</ide>"},
      // The group ends at its first end tag, even a nested one.
      {"<a><a>x</a></a>", "a", "", "<a><a>x</a>"},
      {"<det nItem=\"7\"><v/></det>", "det nItem=\"7\"", "det", "<det nItem=\"7\"><v/></det>"},
      {"<det nItem=\"07\"><v/></det>", "det nItem=\"7\"", "det", ""},
      // Without any end tag the text is cut after length+3 characters
      // (counted as characters, not bytes).
      {"<a>çéxyz", "a", "abc", "<a>çé"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    TLeitor leitor;
    leitor.Arquivo = c.texto;
    EXPECT_EQ(leitor.rExtrai(1, c.inicio, c.fim), c.esperado);
  }
}

// A walk gives, group by group, what rExtrai with the item number gives,
// also on texts where the skips are odd: end tags missing or written with a
// prefix, groups of another name in between, a start tag only.
TEST(TLeitorRExtrai, WalkGivesTheSameGroupsAsItemNumbers) {
  const char* const textos[] = {
      "<cobr><dup>1</dup> <dup a=\"x\">2</dup><vol>v</vol><dup>3</dup></cobr>",
      "<dup>1</dup><dup>2</dup:x><dup>3</dup><dup>4",
      "<dup><dup>1</dup>2</dup><dup>3</dup>",
      "<dup>sem fim <dup> nenhum <dup>",
      "<dupx>1</dupx><dup>2</dup><dup:y>3</dup:y>",
      "</dup></dup><dup>1</dup>",
      "nada aqui",
  };
  for (const char* texto : textos) {
    SCOPED_TRACE(texto);
    std::vector<std::string> porNumero, porPercurso;
    TLeitor a, b;
    a.Arquivo = b.Arquivo = texto;
    for (int i = 1; i <= 8; ++i) porNumero.push_back(a.rExtrai(1, "dup", {}, i));
    TPercursoGrupos percurso;
    for (int i = 1; i <= 8; ++i) porPercurso.push_back(b.rExtraiSeguinte(1, "dup", percurso));
    EXPECT_EQ(porPercurso, porNumero);
  }

  // The level above changes during the walk: the walk goes on in the new text
  // at the same item number, as rExtrai would.
  TLeitor l;
  l.Arquivo = "<a><x>1</x><x>2</x></a><b><x>3</x><x>4</x><x>5</x></b>";
  ASSERT_FALSE(l.rExtrai(1, "a").empty());
  TPercursoGrupos percurso;
  EXPECT_EQ(l.rExtraiSeguinte(2, "x", percurso), "<x>1</x>");
  ASSERT_FALSE(l.rExtrai(1, "b").empty());
  EXPECT_EQ(l.rExtraiSeguinte(2, "x", percurso), "<x>4</x>");
  EXPECT_EQ(l.rExtraiSeguinte(2, "x", percurso), "<x>5</x>");
  EXPECT_EQ(l.rExtraiSeguinte(2, "x", percurso), "");
}

TEST(TLeitorRExtrai, LevelOutsideTheListRaises) {
  TLeitor leitor;
  leitor.Arquivo = "<a>1</a>";
  EXPECT_THROW(leitor.rExtrai(0, "a"), EListError);
  EXPECT_THROW(leitor.rExtrai(11, "a"), EListError);
  EXPECT_EQ(leitor.rExtrai(10, "a"), "");  // level 9 is empty
}

// ---------------------------------------------------------------- rAtributo

TEST(TLeitorRAtributo, Values) {
  struct Caso {
    const char* grupo;
    const char* atributo;
    const char* tag;
    const char* esperado;
  };
  const char* infNFe = "<infNFe versao=\"4.00\" Id=\"NFe3520\"><ide/></infNFe>";
  const Caso casos[] = {
      {infNFe, "Id=", "infNFe", "NFe3520"},
      {infNFe, "versao", "infNFe", "4.00"},
      {infNFe, "Id", "", "NFe3520"},
      {infNFe, "xCampo", "", ""},
      {infNFe, " ", "infNFe", ""},
      // The wrapper's versao does not shadow the one of infNFe ...
      {"<nfeProc versao=\"3.10\"><NFe><infNFe versao=\"4.00\" Id=\"N1\">", "versao=", "infNFe", "4.00"},
      // ... and an attribute found only before the tag is not taken.
      {"<nfeProc Id=\"N0\"><NFe><infNFe versao=\"4.00\">", "Id=", "infNFe", ""},
      {"<obsCont xCampo='Pedido'><xTexto>\"1\"</xTexto></obsCont>", "xCampo", "", "Pedido"},
      {"<obsCont xCampo=\"it's\">", "xCampo", "", "it's"},
      {"<obsCont xCampo='say \"hi\"'>", "xCampo", "", "say \"hi\""},
      {"<forDia dia =\"5\">", "dia", "", "5"},  // a blank before "="
      {"<x a=\"  b &amp; c \">", "a", "", "b & c"},
      {"<infNFe Id=\"\" versao=\"4.00\">", "Id=", "infNFe", ""},
      {"<x a=\"b>", "a", "", ""},  // no closing quote
      {"<Reference URI=\"#NFe35\">", "Reference URI=", "", "#NFe35"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.grupo) + " / " + c.atributo);
    TLeitor leitor;
    leitor.SetGrupo(c.grupo);
    EXPECT_EQ(leitor.rAtributo(c.atributo, c.tag), c.esperado);
  }
}

TEST(TLeitor, PosLast) {
  EXPECT_EQ(TLeitor::PosLast("ab", "xabyab"), 5);
  EXPECT_EQ(TLeitor::PosLast("aa", "aaa"), 2);
  EXPECT_EQ(TLeitor::PosLast("z", "abc"), 0);
  EXPECT_EQ(TLeitor::PosLast("", "abc"), 0);
  EXPECT_EQ(TLeitor::PosLast(">", "é>x"), 2);  // characters, not bytes
}

// ---------------------------------------------------------------- unescaping

TEST(ReverterFiltroTextoXML, Cases) {
  const std::pair<const char*, const char*> casos[] = {
      {"<![CDATA[a&amp;b]]>", "a&amp;b"},
      {" <![CDATA[ x ]]> e ]]>", "x  e ]]>"},  // one marker of each, nothing decoded
      {" x &lt;y&gt; ", "x <y>"},
      {"&amp;lt;", "<"},  // "&amp;" goes first
      {"&quot;a&#39;", "\"a'"},
      {"caf&#xE9;!", "café!"},
      {"&#xe9;&#xE9;", "éé"},
      {"x&#x20AC;", "x ¬"},  // one character per byte, not one code point
      {"&#xZZ;", "ZZ"},        // not hex: its digits
      {"a&#x41", "aA"},        // no ";": the reference runs to the end
      {"&#x26;#x41;", "A"},    // a decoded "&" can start a new reference
      {"&#233;", "&#233;"},    // decimal references stay
  };
  for (const auto& [entrada, esperado] : casos) {
    SCOPED_TRACE(entrada);
    EXPECT_EQ(ReverterFiltroTextoXML(entrada), esperado);
  }
}

// ---------------------------------------------------------------- loaders

class TLeitorArquivo : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(caminho); }
  void Grava(const std::string& bytes) { std::ofstream(caminho, std::ios::binary) << bytes; }
  // One file per process: ctest runs these tests in parallel processes.
  std::string caminho =
      ::testing::TempDir() + "velmora_leitor_arquivo_" + std::to_string(getpid()) + ".xml";
};

TEST_F(TLeitorArquivo, LinesJoinedWithCRLF) {
  Grava("\xEF\xBB\xBF<a>\n<b>ç</b>\r\n\r<c/>");
  TLeitor leitor;
  EXPECT_TRUE(leitor.CarregarArquivo(caminho));
  EXPECT_EQ(leitor.Arquivo, "<a>\r\n<b>ç</b>\r\n\r\n<c/>\r\n");
}

TEST_F(TLeitorArquivo, AnsiBytes) {
  Grava("<b>a\xE7\xE3o</b>");  // "ação" in Windows-1252
  TLeitor leitor;
  leitor.CarregarArquivo(caminho);
  EXPECT_EQ(leitor.Arquivo, "<b>ação</b>\r\n");
}

TEST_F(TLeitorArquivo, MissingFileRaises) {
  TLeitor leitor;
  leitor.Arquivo = "antes";
  EXPECT_THROW(leitor.CarregarArquivo(caminho + ".nada"), EFileError);
  EXPECT_THROW(leitor.CarregarArquivo(::testing::TempDir()), EFileError);  // a folder
  EXPECT_EQ(leitor.Arquivo, "antes");
}

TEST(TLeitor, LoadsStream) {
  std::istringstream fluxo("<a>\nç</a>");
  TLeitor leitor;
  EXPECT_TRUE(leitor.CarregarArquivo(fluxo));
  EXPECT_EQ(leitor.Arquivo, "<a>\nç</a>");
}

}  // namespace
}  // namespace velmora
