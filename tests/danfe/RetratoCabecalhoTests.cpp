// Portrait DANFE, receipt stub and header: row geometry, stub rows and
// placement, status and protocol texts by status code and issue type, the
// contingency band, the access key and its bar code, and the sheet number,
// checked on the prepared form's controls and on the pages it produced.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "document/nfeNFe.h"
#include "nfe/VelNFe.h"
#include "report/TextMetrics.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

using namespace report;

// The 44-digit access key used by the whole fixture. It contains the CNPJ 12345678000195, series
// 001 and number 000000123 that SetUp gives the note, so keep them in step when changing either.
// SetUp stores it behind the prefix "NFe", and the tests expect both the bar code and the printed
// key without that prefix.
constexpr const char* kChave = "35240112345678000195550010000001231000001237";

// GoogleTest builds a new fixture object for each TEST_F, so note and settings start from SetUp's
// values in every test. Within one test they persist: a loop that calls Preparar several times
// carries forward whatever an earlier pass changed, and each case has to set every field it
// depends on.
class RetratoCabecalho : public ::testing::Test {
 protected:
  void SetUp() override {
    // The baseline is an authorised outgoing note: status 100 with a protocol number and a receipt
    // time. Tests of other situations overwrite just the fields they need.
    nota.infNFe.ID = std::string("NFe") + kChave;
    nota.Ide.nNF = 123;
    nota.Ide.serie = 1;
    nota.Ide.natOp = "VENDA DE MERCADORIA";
    nota.Ide.tpNF = TnfeTipoNFe::tnSaida;
    nota.Ide.dEmi = EncodeDateTime(2024, 1, 5, 9, 0, 0, 0);
    nota.Emit.xNome = "Oficina Tapioca Azul Ltda";
    nota.Emit.xFant = "Tapioca Azul";
    nota.Emit.CNPJCPF = "12345678000195";
    nota.Emit.IE = "111222333444";
    nota.Emit.IEST = "555666777";
    TenderEmit& e = nota.Emit.EnderEmit;
    // The blanks around the street, the number "0" and the missing complement are deliberate. The
    // address test expects the street trimmed and the number dropped, so tidying these values
    // would take away what it checks.
    e.xLgr = " Rua das Acácias ";
    e.nro = "0";
    e.xBairro = "Vila Nova";
    // Held as a number, the postal code has no leading zero: 1310100 has to print as 01310-100.
    e.CEP = 1310100;
    e.cMun = 3550308;
    e.xMun = "São Paulo";
    e.UF = "SP";
    e.fone = "1133334444";
    nota.Dest.xNome = "Padaria Lua Cheia ME";
    nota.Dest.CNPJCPF = "98765432000110";
    nota.Dest.EnderDest.cMun = 3304557;
    nota.Dest.EnderDest.UF = "RJ";
    nota.Total.ICMSTot.vNF = Currency::FromDouble(1234.56);
    nota.procNFe.cStat = 100;
    nota.procNFe.nProt = "135240000012345";
    nota.procNFe.dhRecbto = EncodeDateTime(2024, 1, 5, 10, 20, 30, 0);
  }

  // Runs the whole preparation and pagination of a fresh form.
  const PreparedReport& Preparar() {
    // Replacing the form destroys the previous one with its controls. References obtained through
    // Ctl before this call must not be used after it; tests that prepare twice fetch their
    // controls again.
    form = std::make_unique<TfrlDANFeRLRetrato>();
    form->fpNFe = &nota;
    form->fpDANFe = &danfe;
    // The note and the settings must be attached before this call, since the preparation reads
    // them to fill the controls and lay out the pages.
    const PreparedReport& r = form->RLNFe.Prepare();
    EXPECT_FALSE(r.error) << (r.error ? r.error->Text() : "");
    EXPECT_GE(r.PageCount(), 1);
    return r;
  }

  // Needs a form, so Preparar must have run first: until then the pointer is null. T has to match
  // the control's real kind when more than the common Control members are read, such as Memo for
  // the lines or Barcode for the module width.
  template <class T = Control>
  T& Ctl(const char* nome) const {
    return form->Ctl<T>(nome);
  }
  // Reads the control as a Label. The texts of memos and bar codes go through Ctl with their own
  // type.
  std::string Texto(const char* nome) const { return Ctl<Label>(nome).Text(); }
  bool Visivel(const char* nome) const { return Ctl(nome).Visible(); }

  // The form keeps plain pointers to these two objects. Members are destroyed in reverse order of
  // declaration, so declaring the form last makes it go first, while the note and the settings
  // still exist.
  TVelNFeDANFeRL danfe;
  TNFe nota;
  std::unique_ptr<TfrlDANFeRLRetrato> form;
};

// Returns the first text item whose whole text equals the one given, or nullptr. A part of a
// longer text does not count: "NF-e" does not match "NF-e CANCELADA", and "fl. 1" does not match
// "fl. 10". The pointer refers into the page and lasts only as long as the prepared report.
const TextItem* AchaTexto(const Page& page, const std::string& texto) {
  for (const Primitive& p : page.items)
    if (const auto* t = std::get_if<TextItem>(&p); t && t->text == texto) return t;
  return nullptr;
}

// Finds boxes by size alone, compared exactly, so callers pass the whole units in which the frame
// is drawn: 740 by 57 for the standard stub, 742 by 65 or 85 for the bar-code stub. The position
// is not looked at, which lets the same search prove that a page has no stub.
std::vector<RectItem> Caixas(const Page& page, double largura, double altura) {
  std::vector<RectItem> achadas;
  for (const Primitive& p : page.items)
    if (const auto* r = std::get_if<RectItem>(&p);
        r && r->rect.width == largura && r->rect.height == altura)
      achadas.push_back(*r);
  return achadas;
}

// Dotted lines across the page: the cut line.
std::vector<LineItem> LinhasPontilhadas(const Page& page) {
  std::vector<LineItem> achadas;
  // The width is taken as end minus start, so a line counts only when drawn from left to right.
  // The limit of 700 leaves out short dotted lines without tying the test to the exact length of
  // the cut line.
  for (const Primitive& p : page.items)
    if (const auto* l = std::get_if<LineItem>(&p);
        l && l->style == PenStyle::Dot && l->to.x - l->from.x > 700)
      achadas.push_back(*l);
  return achadas;
}

// ---------------------------------------------------------------- geometry

TEST_F(RetratoCabecalho, HeaderRowsFollowTheCommonRowHeight) {
  // Three heights show that the geometry is computed from the setting rather than fixed. With H =
  // 30 the first row starts at 116, the second at 146, and the rows end at 176 in a band 180 high;
  // with H = 20 the band is 160 high, with H = 45 it is 210.
  for (int H : {30, 20, 45}) {
    SCOPED_TRACE(H);
    danfe.AltLinhaComun = H;
    Preparar();
    EXPECT_EQ(form->rlbEmitente->Height(), 2 * H + 120);
    EXPECT_EQ(form->rlbEmitente->PrintedHeight(), 2 * H + 120);
    EXPECT_EQ(Ctl("RLDraw6").Top(), 116);
    // The outline is one unit taller than the two rows, so that it includes the closing line: with
    // H = 30 it takes 61 units from 116. The dividers of a single row have the same extra unit, H
    // + 1.
    EXPECT_EQ(Ctl("RLDraw6").Height(), 2 * H + 1);
    EXPECT_EQ(Ctl("RLDraw8").Top(), 116 + H);
    EXPECT_EQ(Ctl("RLDraw9").Height(), H + 1);
    for (const char* divisor : {"RLDraw10", "RLDraw11"}) {
      EXPECT_EQ(Ctl(divisor).Top(), 116 + H) << divisor;
      EXPECT_EQ(Ctl(divisor).Height(), H + 1) << divisor;
    }
    // Captions hang one unit below the top line of their row, while values are placed by their
    // bottom edge on the end of the row. A taller row therefore puts the added space between
    // caption and value.
    for (const char* legenda : {"RLLabel28", "rllDadosVariaveis3_Descricao"})
      EXPECT_EQ(Ctl(legenda).Top(), 117) << legenda;
    for (const char* legenda : {"RLLabel29", "RLLabel30", "RLLabel31"})
      EXPECT_EQ(Ctl(legenda).Top(), 117 + H) << legenda;
    for (const char* valor : {"rllNatOperacao", "rllDadosVariaveis3"})
      EXPECT_EQ(Ctl(valor).Bottom(), 116 + H) << valor;
    for (const char* valor : {"rllInscricaoEstadual", "rllInscrEstSubst", "rllCNPJ"})
      EXPECT_EQ(Ctl(valor).Bottom(), 116 + 2 * H) << valor;
  }
}

TEST_F(RetratoCabecalho, StubSignatureRowMovesWithTheSummary) {
  struct Caso {
    bool resumo;
    std::string texto;
    int linha;
    std::string esperado;
  };
  // The summary needs room above the signature row, which starts at 25 with it and at 15 without
  // it. The row still ends at 57, so its height goes from 32 to 42. A text in TextoResumoCanhoto
  // replaces the whole generated sentence instead of being added to it.
  const Caso casos[] = {
      {true, "", 25,
       "EMISSÃO: 05/01/2024  -  DEST. / REM.: Padaria Lua Cheia ME  -  VALOR TOTAL: R$ 1.234,56"},
      {true, "Conferir volumes na entrega", 25, "Conferir volumes na entrega"},
      {false, "", 15, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    danfe.ExibeResumoCanhoto = c.resumo;
    danfe.TextoResumoCanhoto = c.texto;
    const PreparedReport& r = Preparar();
    // Despite its name, iAlturaCanhoto is checked here against the top of the signature row, not
    // against the height of the stub.
    EXPECT_EQ(form->iAlturaCanhoto, c.linha);
    EXPECT_EQ(Ctl("rliCanhoto1").Top(), c.linha);
    EXPECT_EQ(Ctl("rliCanhoto2").Top(), c.linha);
    EXPECT_EQ(Ctl("rliCanhoto2").Bottom(), 57);
    EXPECT_EQ(Ctl("rllDataRecebimento").Top(), c.linha + 3);
    EXPECT_EQ(Ctl("rllIdentificacao").Top(), c.linha + 3);
    EXPECT_EQ(Visivel("rllResumo"), c.resumo);
    if (c.resumo) {
      EXPECT_EQ(Texto("rllResumo"), c.esperado);
      // Finding the sentence as one text item also shows that it was printed on a single line and
      // not split.
      EXPECT_NE(AchaTexto(r.pages[0], c.esperado), nullptr);
    }
    // The stub heads page 1: its box, then the dotted cut line, then the header.
    EXPECT_FALSE(form->rlbReciboHeaderBarra->Visible());
    EXPECT_LT(form->rlbReciboHeader->Top(), form->rlbDivisaoRecibo->Top());
    EXPECT_LT(form->rlbDivisaoRecibo->Top(), form->rlbEmitente->Top());
    EXPECT_EQ(Caixas(r.pages[0], 740, 57).size(), 1u);
  }
}

TEST_F(RetratoCabecalho, BarCodeStubLayout) {
  struct Caso {
    bool resumo;
    int altura, linha, numero;
  };
  // The summary makes this stub 20 units taller and moves its row line from 20 to 36, leaving 45
  // or 49 units below the line. The bar code starts 3 units under the line and is 40 high, so it
  // spans 23 to 63 in a stub of 65, and 39 to 79 in one of 85.
  for (const Caso c : {Caso{false, 65, 20, 1}, Caso{true, 85, 36, 13}}) {
    SCOPED_TRACE(c.altura);
    danfe.PosCanhotoLayout = TPosReciboLayout::prlBarra;
    danfe.ExibeResumoCanhoto = c.resumo;
    const PreparedReport& r = Preparar();
    EXPECT_FALSE(form->rlbReciboHeader->Visible());
    EXPECT_EQ(form->rlbReciboHeaderBarra->PrintedHeight(), c.altura);
    EXPECT_EQ(Ctl("rlBarraiCanhoto").Height(), c.altura);
    EXPECT_EQ(Ctl("rlBarraiCanhoto1").Top(), c.linha);
    EXPECT_EQ(Ctl("rlBarraiCanhoto1").Width(), 742);
    EXPECT_EQ(Ctl("rlBarraiCanhoto2").Top(), c.linha);
    EXPECT_EQ(Ctl("rlBarraiCanhoto2").Bottom(), c.altura);
    EXPECT_EQ(Ctl("rlBarraiCanhoto3").Left(), 447);
    EXPECT_EQ(Ctl("rlBarraiCanhoto3").Top(), 0);
    EXPECT_EQ(Ctl("rlBarraiCanhoto3").Bottom(), c.altura);
    EXPECT_EQ(Ctl("rlBarraDataRecebimento").Top(), c.linha + 1);
    EXPECT_EQ(Ctl("rlBarraIdentificacao").Top(), c.linha + 1);
    for (const char* nome : {"rllBarraNFe", "rlBarraNumNF0", "rlBarraSERIE0"})
      EXPECT_EQ(Ctl(nome).Top(), c.numero) << nome;
    EXPECT_EQ(Ctl("rllBarraNFe").Left(), 450);
    EXPECT_EQ(Ctl("rlBarraNumNF0").Left(), 490);
    EXPECT_EQ(Ctl("rlBarraSERIE0").Left(), 600);
    EXPECT_TRUE(Ctl<Label>("rlBarraNumNF0").GetFont().bold);
    EXPECT_FALSE(Ctl<Label>("rlBarraSERIE0").GetFont().bold);

    auto& barras = Ctl<Barcode>("RLBarraBarcode");
    EXPECT_EQ(barras.Text(), kChave);
    EXPECT_EQ(barras.Left(), 454);
    EXPECT_EQ(barras.Top(), c.linha + 3);
    EXPECT_EQ(barras.Height(), 40);
    // Only a limit is checked here, because the width of the symbol follows from the encoded key;
    // its left edge is fixed at 454, and the frame is 742 wide.
    EXPECT_LE(barras.Right(), 742);

    // The sentence is compared with the standard stub's label, which is filled in this layout too.
    // The comparison shows that both agree and that the memo holds one line; the wording itself is
    // checked in NumbersSentenceAddressAndRegistrations.
    EXPECT_EQ(Ctl<Memo>("RLBarraRecebemosDe").Lines(),
              std::vector<std::string>{Texto("rllRecebemosDe")});
    if (c.resumo) {
      EXPECT_EQ(Ctl("RLBarraResumo").Top(), 16);
      EXPECT_EQ(Ctl<Memo>("RLBarraResumo").Lines(), std::vector<std::string>{Texto("rllResumo")});
    }
    EXPECT_EQ(Caixas(r.pages[0], 742, c.altura).size(), 1u);
  }
}

TEST_F(RetratoCabecalho, StubAtTheBottomEndsPageOneOnly) {
  danfe.PosCanhoto = TPosRecibo::prRodape;
  danfe.EspacoEntreProdutos = 100;  // enough empty item lines for three pages
  for (int i = 0; i < 25; ++i) nota.Det.New();
  const PreparedReport& r = Preparar();
  // At least two pages are required, since otherwise the closing loop over the later pages would
  // run zero times and prove nothing.
  ASSERT_GE(r.PageCount(), 2);

  const std::vector<RectItem> stub = Caixas(r.pages[0], 740, 57);
  ASSERT_EQ(stub.size(), 1u);
  // A page of 297 mm at 96 units per inch is 1123 units high. The bottom of the stub must lie
  // exactly on the margin line, not merely above it.
  const double fundo = 1123 - MmToWholeUnits(danfe.MargemInferior);
  EXPECT_DOUBLE_EQ(stub[0].rect.Bottom(), fundo);
  // Additional data, then the cut line, then the stub.
  const std::vector<LineItem> corte = LinhasPontilhadas(r.pages[0]);
  ASSERT_EQ(corte.size(), 1u);
  EXPECT_GT(corte[0].from.y, form->rlbDadosAdicionais->Top());
  EXPECT_LT(corte[0].from.y, stub[0].rect.y);
  // Both the stub and the cut line become footer bands when the stub goes to the bottom. A footer
  // could repeat on each page, so the loop below checks that neither appears after page 1.
  EXPECT_EQ(form->rlbReciboHeader->Kind(), BandKind::Footer);
  EXPECT_EQ(form->rlbDivisaoRecibo->Kind(), BandKind::Footer);

  for (int p = 1; p < r.PageCount(); ++p) {
    EXPECT_TRUE(Caixas(r.pages[p], 740, 57).empty()) << p;
    EXPECT_TRUE(LinhasPontilhadas(r.pages[p]).empty()) << p;
  }
}

// ---------------------------------------------------------------- texts

TEST_F(RetratoCabecalho, NumbersSentenceAddressAndRegistrations) {
  // The bar-code layout is chosen so that its own number and series labels can be checked with the
  // others. The number is padded to nine digits and the series to three: 123 prints as 000000123
  // and 1 as 001.
  danfe.PosCanhotoLayout = TPosReciboLayout::prlBarra;
  danfe.Fax = "1133335555";
  danfe.Email = "contato@tapiocaazul.com.br";
  Preparar();
  for (const char* nome : {"rllNumNF0", "rllNumNF1", "rlBarraNumNF0"})
    EXPECT_EQ(Texto(nome), "Nº 000000123") << nome;
  for (const char* nome : {"rllSERIE0", "rllSERIE1", "rlBarraSERIE0"})
    EXPECT_EQ(Texto(nome), "SÉRIE 001") << nome;
  EXPECT_EQ(Texto("rllEntradaSaida"), "1");
  EXPECT_EQ(Texto("rllRecebemosDe"),
            "RECEBEMOS DE Oficina Tapioca Azul Ltda OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA "
            "FISCAL INDICADO AO LADO");
  EXPECT_EQ(Ctl<Memo>("rlmEmitente").Text(), "Oficina Tapioca Azul Ltda");
  // Number "0" is left out; the blank kept for the empty complement stays.
  EXPECT_EQ(Ctl<Memo>("rlmEndereco").Lines(),
            (std::vector<std::string>{
                "Rua das Acácias  - Vila Nova - CEP:01310-100 - São Paulo - SP",
                "TEL: (11)3333-4444 - FAX: (11)3333-5555", "contato@tapiocaazul.com.br"}));
  EXPECT_EQ(Ctl("rlmEndereco").Top(), 50);
  EXPECT_EQ(Ctl("rlmEndereco").Height(), 52);
  // No logo: the address takes the name's width.
  EXPECT_EQ(Ctl("rlmEndereco").Left(), 8);
  EXPECT_EQ(Ctl("rlmEndereco").Width(), 258);
  EXPECT_EQ(Texto("rllNatOperacao"), "VENDA DE MERCADORIA");
  EXPECT_EQ(Texto("rllInscricaoEstadual"), "111222333444");
  EXPECT_EQ(Texto("rllInscrEstSubst"), "555666777");
  EXPECT_EQ(Texto("rllCNPJ"), "12.345.678/0001-95");

  // With a number and a complement, and the trade name.
  nota.Emit.EnderEmit.nro = "45";
  // The blanks around the complement must be trimmed: one blank separates it from the number and
  // one precedes the dash. The number 987654321 below already has nine digits and so prints
  // without padding.
  nota.Emit.EnderEmit.xCpl = " Galpão 2 ";
  nota.Ide.nNF = 987654321;
  danfe.ImprimeNomeFantasia = true;
  Preparar();
  EXPECT_EQ(Ctl<Memo>("rlmEndereco").Lines().at(0),
            "Rua das Acácias, 45 Galpão 2 - Vila Nova - CEP:01310-100 - São Paulo - SP");
  EXPECT_EQ(Ctl<Memo>("rlmEmitente").Text(), "Tapioca Azul");
  EXPECT_EQ(Texto("rllNumNF1"), "Nº 987654321");
}

// One situation with the texts and visibilities it must give. A null pointer and an empty string
// mean different things here: null expects the control to be hidden, "" expects it visible with no
// text. The field valor is read only when legenda is not null.
struct CasoSituacao {
  const char* nome;
  bool cancelada;
  int cStat;
  TnfeTipoEmissao tpEmis;
  bool comProtocolo;
  const char* motivo;  // nullptr: status text hidden
  const char* faixa;   // nullptr: cancelled/denied band hidden
  const char* legenda;  // nullptr: protocol caption and value hidden
  const char* valor;
  bool consulta[3];
  bool aviso;  // contingency band
};

constexpr const char* kProt = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
// Protocol number, a blank, then the receipt date and time, built from the values the loop puts
// into the note. Changing either there means changing this text as well.
constexpr const char* kProtValor = "135240000012345 05/01/2024 10:20:30";

TEST_F(RetratoCabecalho, StatusAndProtocolByStatusCodeAndIssueType) {
  using enum TnfeTipoEmissao;
  // Neighbouring cases differ in few fields, to show what decides each text. Without a protocol,
  // normal and SCAN issue print the "not sent" text, but SVC-AN and EPEC leave it empty and keep
  // the protocol caption. The Cancelada setting turns on both the status text and the band,
  // whereas status 135 gives the text alone. Status 302 gives both.
  const CasoSituacao casos[] = {
      {"autorizada", false, 100, teNormal, true, nullptr, nullptr, kProt, kProtValor,
       {true, true, true}, false},
      {"cancelada pelo ajuste", true, 100, teNormal, true, "NF-e CANCELADA", "NF-e CANCELADA", kProt,
       kProtValor, {true, true, true}, false},
      {"sem protocolo", false, 0, teNormal, false, "NF-E NÃO ENVIADA PARA SEFAZ", nullptr, nullptr,
       nullptr, {false, false, false}, false},
      {"SCAN sem protocolo", false, 0, teSCAN, false, "NF-E NÃO ENVIADA PARA SEFAZ", nullptr,
       nullptr, nullptr, {false, false, false}, true},
      {"SVC-AN sem protocolo", false, 0, teSVCAN, false, "", nullptr, kProt, " ",
       {false, false, false}, true},
      {"cancelamento homologado", false, 135, teNormal, true, "NF-e CANCELADA", nullptr, kProt,
       kProtValor, {true, true, true}, false},
      {"denegada", false, 302, teNormal, true, "NF-e DENEGADA", "NF-e DENEGADA", kProt, kProtValor,
       {true, true, true}, false},
      {"rejeitada", false, 539, teNormal, true, "Rejeicao: Duplicidade de NF-e", nullptr, nullptr,
       nullptr, {true, true, true}, false},
      {"EPEC sem protocolo", false, 0, teDPEC, false, "", nullptr, "NÚMERO DE REGISTRO DO EPEC", "",
       {true, true, false}, true},
      {"EPEC autorizada", false, 100, teDPEC, true, nullptr, nullptr, kProt, kProtValor,
       {true, true, false}, false},
      {"off-line", false, 100, teOffLine, true, nullptr, nullptr, kProt, "", {false, false, false},
       true},
  };
  for (const CasoSituacao& c : casos) {
    SCOPED_TRACE(c.nome);
    danfe.Cancelada = c.cancelada;
    nota.procNFe.cStat = c.cStat;
    // The reason is set in every case, though only the rejected note expects to print it. The
    // other cases thereby show that the note's own reason does not slip through for them.
    nota.procNFe.xMotivo = "Rejeicao: Duplicidade de NF-e";
    nota.Ide.tpEmis = c.tpEmis;
    nota.procNFe.nProt = c.comProtocolo ? "135240000012345" : "";
    // Zero stands for no receipt time. Both protocol fields are set again on each pass, because
    // the note is shared by all the cases and would otherwise keep the protocol of the one before.
    nota.procNFe.dhRecbto = c.comProtocolo ? EncodeDateTime(2024, 1, 5, 10, 20, 30, 0) : 0;
    const PreparedReport& r = Preparar();

    EXPECT_EQ(Visivel("rllXmotivo"), c.motivo != nullptr);
    if (c.motivo) {
      EXPECT_EQ(Texto("rllXmotivo"), c.motivo);
    }
    // The band is separate from the status text checked above: status 135 shows the text without
    // it. Where the band is expected, its caption is also looked up on page 1, since a visible
    // control alone does not prove that anything was printed.
    EXPECT_EQ(form->rlbCanceladaDenegada->Visible(), c.faixa != nullptr);
    if (c.faixa) {
      EXPECT_EQ(Texto("RLLCanceladaDenegada"), c.faixa);
      EXPECT_NE(AchaTexto(r.pages[0], c.faixa), nullptr);
    }
    EXPECT_EQ(Visivel("rllDadosVariaveis3_Descricao"), c.legenda != nullptr);
    EXPECT_EQ(Visivel("rllDadosVariaveis3"), c.legenda != nullptr);
    if (c.legenda) {
      EXPECT_EQ(Texto("rllDadosVariaveis3_Descricao"), c.legenda);
      EXPECT_EQ(Texto("rllDadosVariaveis3"), c.valor);
    }
    EXPECT_EQ(Visivel("rllDadosVariaveis1a"), c.consulta[0]);
    EXPECT_EQ(Visivel("rllDadosVariaveis1b"), c.consulta[1]);
    EXPECT_EQ(Visivel("rllDadosVariaveis1c"), c.consulta[2]);
    EXPECT_FALSE(Visivel("rlbCodigoBarrasFS"));
    EXPECT_EQ(form->rlbAvisoContingencia->Visible(), c.aviso);
    if (c.aviso) {
      // There are two notices: EPEC has its own wording, and the other contingency cases in the
      // table share the general one.
      EXPECT_EQ(Texto("rllAvisoContingencia"),
                c.tpEmis == teDPEC ? "DANFE impresso em contingência - DPEC regularmente recebida "
                                     "pela Receita Federal do Brasil"
                                   : "DANFE em Contingência - Impresso em decorrência de problemas "
                                     "técnicos");
    }
  }
}

// A cancellation event read with the note prints it as the Cancelada
// setting does; an event that cancels nothing changes nothing.
TEST_F(RetratoCabecalho, CancellationEventPrintsTheNoteAsCancelled) {
  struct Caso { const char* tpEvento; int cStat; bool cancelada; };
  // Both the event type and its status must fit. The two refused cases each have one of them
  // wrong: type 110110 with status 135, and type 110111 with status 573. They run after the
  // cancelled ones on the same settings object, so a cancellation left behind by an earlier pass
  // would show up here.
  for (const Caso c : {Caso{"110111", 135, true}, Caso{"110111", 155, true},
                       Caso{"110110", 135, false}, Caso{"110111", 573, false}}) {
    SCOPED_TRACE(std::string(c.tpEvento) + " " + std::to_string(c.cStat));
    nota.EventoCancelamento.tpEvento = c.tpEvento;
    nota.EventoCancelamento.cStat = c.cStat;
    const PreparedReport& r = Preparar();
    EXPECT_EQ(form->rlbCanceladaDenegada->Visible(), c.cancelada);
    EXPECT_EQ(Visivel("rllXmotivo"), c.cancelada);  // cStat 100: no status text otherwise
    if (c.cancelada) {
      EXPECT_EQ(Texto("rllXmotivo"), "NF-e CANCELADA");
      EXPECT_NE(AchaTexto(r.pages[0], "NF-e CANCELADA"), nullptr);
    }
    EXPECT_FALSE(danfe.Cancelada);  // the setting itself is left alone
  }
}

TEST_F(RetratoCabecalho, ProtocolSettingReplacesTheNotesProtocol) {
  danfe.Protocolo = "999888777666555 01/02/2024 08:00:00";
  Preparar();
  EXPECT_EQ(Texto("rllDadosVariaveis3"), "999888777666555 01/02/2024 08:00:00");

  // The setting also wins on an EPEC note that has no protocol number of its own.
  nota.Ide.tpEmis = TnfeTipoEmissao::teDPEC;
  nota.procNFe.nProt = "";
  Preparar();
  EXPECT_EQ(Texto("rllDadosVariaveis3"), "999888777666555 01/02/2024 08:00:00");
}

TEST_F(RetratoCabecalho, PaperContingencyPrintsTheDataCodeAndItsBarCode) {
  TVelNFe velNFe;
  danfe.SetVelNFe(&velNFe);
  nota.Ide.tpEmis = TnfeTipoEmissao::teFSDA;
  nota.Total.ICMSTot.vICMS = Currency::FromDouble(10);
  const std::string codigo = velNFe.GerarChaveContingencia(nota);
  // The grouping below cuts the code at fixed positions up to 32, and substr throws when the
  // position lies beyond the end. Stopping here turns a short code into a plain failure. The 36
  // characters give nine groups of four.
  ASSERT_EQ(codigo.size(), 36u);

  const PreparedReport& r = Preparar();
  EXPECT_EQ(Texto("rllDadosVariaveis3_Descricao"), "DADOS DA NF-E");
  EXPECT_EQ(Texto("rllDadosVariaveis3"), codigo.substr(0, 4) + " " + codigo.substr(4, 4) + " " +
                                             codigo.substr(8, 4) + " " + codigo.substr(12, 4) +
                                             " " + codigo.substr(16, 4) + " " +
                                             codigo.substr(20, 4) + " " + codigo.substr(24, 4) +
                                             " " + codigo.substr(28, 4) + " " + codigo.substr(32, 4));
  auto& fs = Ctl<Barcode>("rlbCodigoBarrasFS");
  EXPECT_TRUE(fs.Visible());
  EXPECT_EQ(fs.Text(), codigo);
  // The box from 429 to 740 has its middle at 584.5, so the centre is allowed one unit of
  // rounding. Dividing by 2.0 keeps the half unit of an odd width.
  EXPECT_NEAR(fs.Left() + fs.Width() / 2.0, 584, 1);
  EXPECT_GE(fs.Left(), 429);
  EXPECT_LE(fs.Right(), 740);
  for (const char* nome : {"rllDadosVariaveis1a", "rllDadosVariaveis1b", "rllDadosVariaveis1c"})
    EXPECT_FALSE(Visivel(nome)) << nome;
  EXPECT_TRUE(form->rlbAvisoContingencia->Visible());
  EXPECT_NE(AchaTexto(r.pages[0], Texto("rllDadosVariaveis3")), nullptr);

  // Without a linked NF-e component the code is the same.
  danfe.SetVelNFe(nullptr);
  // The second run must compute the code from the note alone. Removing the link also matters for
  // lifetime: velNFe is local to this test and is destroyed before the fixture's settings object.
  Preparar();
  EXPECT_EQ(Ctl<Barcode>("rlbCodigoBarrasFS").Text(), codigo);
}

TEST_F(RetratoCabecalho, ContingencyEntryLinePrintsWhatTheNoteTells) {
  nota.Ide.tpEmis = TnfeTipoEmissao::teSVCAN;
  struct Caso {
    TDateTime dhCont;
    const char* xJust;
    const char* linha;
  };
  const TDateTime entrada = EncodeDateTime(2024, 1, 5, 8, 15, 0, 0);
  // The four cases combine date and reason, present or not. Each part prints with its own caption
  // only when it is filled, and the blank between them appears only when both are there. A date of
  // zero counts as absent. The band itself stays visible even when the line is empty.
  const Caso casos[] = {
      {entrada, "Falha na comunicação com a SEFAZ",
       "Data / Hora da entrada em contingência: 05/01/2024 08:15:00 Motivo contingência: Falha na "
       "comunicação com a SEFAZ"},
      {entrada, "", "Data / Hora da entrada em contingência: 05/01/2024 08:15:00"},
      {0, "Falha na comunicação com a SEFAZ",
       "Motivo contingência: Falha na comunicação com a SEFAZ"},
      {0, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.linha);
    nota.Ide.dhCont = c.dhCont;
    nota.Ide.xJust = c.xJust;
    Preparar();
    EXPECT_TRUE(form->rlbAvisoContingencia->Visible());
    EXPECT_EQ(Texto("rllContingencia"), c.linha);
  }

  // Narrow margins keep the form's width, centred on the page; the grey
  // notice stays as wide as the boxes above it.
  danfe.MargemEsquerda = danfe.MargemDireita = 0.7;
  const PreparedReport& r = Preparar();
  EXPECT_EQ(form->rlbAvisoContingencia->Width(), 742);
  // On a page 794 units wide, the 742 units of the form leave 52, which is 26 on each side. The
  // narrow margins would allow a wider band, and the test shows that it does not stretch.
  EXPECT_EQ(form->rlbAvisoContingencia->Left(), 26);
  int cinzas = 0;
  // The notice is recognised by its fill colour and its height of 19. Counting the matches keeps
  // the width check from passing merely because no grey box was found.
  for (const Primitive& p : r.pages[0].items)
    if (const auto* q = std::get_if<RectItem>(&p);
        q && q->filled && q->fill == Color::Rgb(0x808080) && q->rect.height == 19) {
      ++cinzas;
      EXPECT_EQ(q->rect.width, 742);
    }
  EXPECT_EQ(cinzas, 1);
}

TEST_F(RetratoCabecalho, TestEnvironmentNotice) {
  nota.Ide.tpAmb = TnfeTipoAmbiente::taHomologacao;
  Preparar();
  EXPECT_TRUE(Visivel("rllHomologacao"));
  EXPECT_EQ(Texto("rllHomologacao"), "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");

  nota.Ide.tpAmb = TnfeTipoAmbiente::taProducao;
  Preparar();
  EXPECT_FALSE(Visivel("rllHomologacao"));
}

// ---------------------------------------------------------------- key and pages

TEST_F(RetratoCabecalho, AccessKeyTextAndBarCode) {
  const PreparedReport& r = Preparar();
  auto& chave = Ctl<Label>("rllChave");
  auto& barras = Ctl<Barcode>("rlbCodigoBarras");
  EXPECT_EQ(chave.Text(), "3524 0112 3456 7800 0195 5500 1000 0001 2310 0000 1237");
  // An auto-sized label takes its width from its text, so its left edge has to be worked out for
  // the centre to stay on 586, the same centre as the bar code that holds it.
  EXPECT_TRUE(chave.AutoSize());
  EXPECT_EQ(chave.Holder(), &barras);
  EXPECT_LE(chave.Right(), 730);
  EXPECT_NEAR(chave.Left() + chave.Width() / 2.0, 586, 1);

  EXPECT_TRUE(barras.Visible());
  EXPECT_EQ(barras.Text(), kChave);
  EXPECT_NEAR(barras.Left() + barras.Width() / 2.0, 586, 1);
  EXPECT_GE(barras.Left(), 429);
  EXPECT_LE(barras.Right(), 740);
  // Drawn over the status text.
  auto& e = *form->rlbEmitente;
  EXPECT_GT(e.IndexOf(barras), e.IndexOf(Ctl("rllXmotivo")));
  EXPECT_NE(AchaTexto(r.pages[0], chave.Text()), nullptr);
}

// A note of an alphanumeric CNPJ: the key and the CNPJ keep their letters,
// and the longer symbol narrows its modules to stay in the key box (and in
// the bar-code stub's frame), where a numeric key keeps 1-unit modules.
TEST_F(RetratoCabecalho, AlphanumericKeyAndCnpjKeepTheirLetters) {
  struct Caso {
    const char* chave;
    const char* cnpj;
    const char* chaveImpressa;
    const char* cnpjImpresso;
    bool modulosEstreitos;
  };
  // Both keys have 44 characters and both CNPJs have 14, so the letters alone account for the
  // longer symbol. The CNPJ mask cuts at the same positions either way: 12ABC34501DE35 becomes
  // 12.ABC.345/01DE-35.
  const Caso casos[] = {
      {kChave, "12345678000195", "3524 0112 3456 7800 0195 5500 1000 0001 2310 0000 1237",
       "12.345.678/0001-95", false},
      {"35261012ABC34501DE35550010000001231123456784", "12ABC34501DE35",
       "3526 1012 ABC3 4501 DE35 5500 1000 0001 2311 2345 6784", "12.ABC.345/01DE-35", true},
  };
  for (const Caso& c : casos) {
    for (const TPosReciboLayout canhoto : {TPosReciboLayout::prlPadrao, TPosReciboLayout::prlBarra}) {
      SCOPED_TRACE(std::string(c.chave) + (canhoto == TPosReciboLayout::prlBarra ? " stub" : ""));
      nota.infNFe.ID = std::string("NFe") + c.chave;
      nota.Emit.CNPJCPF = c.cnpj;
      danfe.PosCanhotoLayout = canhoto;
      const PreparedReport& r = Preparar();
      EXPECT_EQ(Texto("rllCNPJ"), c.cnpjImpresso);
      EXPECT_EQ(Texto("rllChave"), c.chaveImpressa);
      EXPECT_NE(AchaTexto(r.pages[0], c.cnpjImpresso), nullptr);

      auto& barras = Ctl<Barcode>("rlbCodigoBarras");
      EXPECT_EQ(barras.Text(), c.chave);
      // Compares two truth values, so the test fails both when the key with letters keeps full
      // modules and when the numeric key is narrowed without need.
      EXPECT_EQ(barras.DrawnModuleWidth() < 1, c.modulosEstreitos);
      // Inside the key box's outline (429 to 740), around the design centre.
      EXPECT_GE(barras.Left(), 430);
      EXPECT_LE(barras.Right(), 739);
      EXPECT_NEAR(barras.Left() + barras.Width() / 2.0, 586, 1);
      if (canhoto == TPosReciboLayout::prlBarra) {
        auto& stub = Ctl<Barcode>("RLBarraBarcode");
        EXPECT_EQ(stub.Text(), c.chave);
        EXPECT_EQ(stub.Left(), 454);
        // The stub gives the symbol less room than the key box: 287 units from 454 to 741, against
        // 309 from 430 to 739. Fitting in one does not prove that it fits in the other.
        EXPECT_LE(stub.Right(), 741);
      }
    }
  }
}

TEST_F(RetratoCabecalho, KeyTextShrinksToTheKeyBox) {
  const TextMetrics& medida = *DefaultTextMetrics();
  // Size 16 is too large for the key box, which forces the reduction. The text is centred on 586
  // and may reach 730, so it can be at most 2 x 144 = 288 units wide.
  danfe.Fonte.TamanhoFonteDemaisCampos = 16;
  Preparar();
  auto& chave = Ctl<Label>("rllChave");
  EXPECT_LE(chave.Right(), 730);
  EXPECT_LT(chave.GetFont().size, 16);
  // The largest size that fits: one point more would not.
  Font maior = chave.GetFont();
  maior.size += 1;
  // Works out the right edge for one point more, as the centre plus half the text width, and
  // expects it past 730. Without this check, a label that shrank far too much would also pass.
  EXPECT_GT(586 + medida.Advance(maior, chave.Text()) / 2, 730);

  // A key that can never fit stops at the smallest size instead of shrinking
  // away.
  nota.infNFe.ID = "NFe" + std::string(kChave) + kChave + kChave;
  Preparar();
  // Size 6 is the floor. At that size the tripled key still passes 730, and the overrun is
  // accepted so that the text stays a readable size.
  EXPECT_EQ(Ctl<Label>("rllChave").GetFont().size, 6);
  EXPECT_GT(Ctl<Label>("rllChave").Right(), 730);
}

TEST_F(RetratoCabecalho, SheetNumberOnEveryPage) {
  danfe.EspacoEntreProdutos = 100;
  for (int i = 0; i < 25; ++i) nota.Det.New();
  const PreparedReport& r = Preparar();
  const int paginas = r.PageCount();
  ASSERT_GE(paginas, 2);
  // Text items carry page coordinates, while 402 is measured inside the form. The left edge of the
  // band area has to be added before the two can be compared.
  const int esquerda = form->RLNFe.BandAreaLeft();  // the form, centred between the margins
  for (int p = 0; p < paginas; ++p) {
    SCOPED_TRACE(p);
    const TextItem* folha = AchaTexto(r.pages[p], "fl. " + std::to_string(p + 1));
    const TextItem* total = AchaTexto(r.pages[p], "/" + std::to_string(paginas));
    ASSERT_NE(folha, nullptr);
    ASSERT_NE(total, nullptr);
    // "fl. n" ends at 402, where "/N" starts.
    EXPECT_NEAR(folha->x + folha->advance, esquerda + 402, 0.01);
    EXPECT_NEAR(total->x, esquerda + 402, 0.01);
    // The header repeats; the stub stays on page 1.
    EXPECT_NE(AchaTexto(r.pages[p], "DANFE"), nullptr);
    EXPECT_EQ(Caixas(r.pages[p], 740, 57).size(), p == 0 ? 1u : 0u);
  }
}

// ---------------------------------------------------------------- options

TEST_F(RetratoCabecalho, ContinuousFormLeavesOutThePrePrintedParts) {
  danfe.FormularioContinuo = true;
  const PreparedReport& r = Preparar();
  for (const char* nome : {"rllRecebemosDe", "rllResumo", "rliCanhoto", "rliDivisao", "rllDANFE",
                           "rlmEmitente", "rlmEndereco", "rliEmitente", "rllChaveAcesso",
                           "rliChave3"})
    EXPECT_FALSE(Visivel(nome)) << nome;
  // The page is checked as well as the controls. These are fixed captions, and
  // SheetNumberOnEveryPage finds "DANFE" on each page with the option off, so its absence here is
  // the work of the option. The list after this one shows that the note's own data still prints.
  for (const char* texto : {"DANFE", "CHAVE DE ACESSO", "NF-e"})
    EXPECT_EQ(AchaTexto(r.pages[0], texto), nullptr) << texto;
  for (const char* texto : {"Nº 000000123", "SÉRIE 001", "VENDA DE MERCADORIA", "12.345.678/0001-95",
                            "3524 0112 3456 7800 0195 5500 1000 0001 2310 0000 1237"})
    EXPECT_NE(AchaTexto(r.pages[0], texto), nullptr) << texto;
}

TEST_F(RetratoCabecalho, ExpandedLogoAndLogoOnTop) {
  danfe.ExpandeLogoMarca = true;
  Preparar();
  EXPECT_FALSE(Visivel("rlmEmitente"));
  EXPECT_FALSE(Visivel("rlmEndereco"));
  const Control& logo = Ctl("rliLogo");
  EXPECT_EQ((std::vector<int>{logo.Left(), logo.Top(), logo.Width(), logo.Height()}),
            (std::vector<int>{2, 14, 268, 101}));

  // The first option must be switched off again: the settings object is shared by both runs, and
  // the expanded logo hides the name and the address that are checked next.
  danfe.ExpandeLogoMarca = false;
  danfe.LogoemCima = true;
  Preparar();
  auto caixa = [this](const char* nome) {
    const Control& c = Ctl(nome);
    return std::vector<int>{c.Left(), c.Top(), c.Width(), c.Height()};
  };
  // The logo starts at 16 and is 42 high, so it ends at 58, exactly where the name begins. Both
  // texts are 255 wide, three units less than the logo.
  EXPECT_EQ(caixa("rliLogo"), (std::vector<int>{8, 16, 258, 42}));
  EXPECT_EQ(caixa("rlmEmitente"), (std::vector<int>{8, 58, 255, 28}));
  EXPECT_EQ(caixa("rlmEndereco"), (std::vector<int>{8, 80, 255, 25}));
  EXPECT_TRUE(Visivel("rlmEmitente"));
}

}  // namespace
}  // namespace velmora
