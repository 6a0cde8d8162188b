// The simplified DANFE on a roll: bands in print order with their heights,
// one page as long as its content, the status notice rules, the key and
// emitter blocks, the item block, CST or CSOSN by regime, the invoice and
// its duplicates, totals and taxes. Notes are filled directly in the model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLSimplificado.h"
#include "document/nfeNFe.h"
#include "report/Controls.h"
#include "report/Report.h"
#include "report/TextMetrics.h"
#include "util/VelUtil.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using report::Band;
using report::Label;
using report::Memo;

// Shorthand for the Currency fields, such as qCom, vProd and the totals; vUnCom takes a plain
// double and is set without it.
Currency C(double v) { return Currency::FromDouble(v); }

// The 44 digits agree with the note built by TSimplificadoTeste: they contain the emitter's CNPJ
// 12345678000195, series 001 and number 000001234.
constexpr const char* kChave = "35240512345678000195550010000012341234567897";

// One printed band: name, top on the page, printed height.
struct Impressa {
  std::string banda;
  // Both are in report units, where the 90 mm page is 340 wide.
  int topo, altura;
  // Equality over all fields lets a test compare the whole print log with one EXPECT_EQ; the
  // stream operator below makes a mismatch readable.
  friend bool operator==(const Impressa&, const Impressa&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Impressa& b) {
    return os << "{" << b.banda << " @" << b.topo << " h" << b.altura << "}";
  }
};

// A note, its settings and the form that prints them, used as a local object so that one test can
// build several. Change nota and danfe first, then call Preparar, then read controls or the page.
// The form is declared after the note and settings it points to, so it is destroyed before them.
// The print hooks capture this, so the object must stay where it was built.
struct TSimplificadoTeste {
  TVelNFeDANFeRL danfe;
  TNFe nota;
  std::unique_ptr<TfrlDANFeRLSimplificado> form = std::make_unique<TfrlDANFeRLSimplificado>();
  std::vector<Impressa> impressas;

  // A layout 4.00 note of `itens` equal items, without invoice or duplicates.
  explicit TSimplificadoTeste(int itens = 1) {
    // In millimetres: 0.7 * 340 / 90 is about 2.6, which gives the 3 units seen in the expected
    // positions.
    danfe.MargemSuperior = danfe.MargemInferior = danfe.MargemEsquerda = danfe.MargemDireita = 0.7;
    nota.infNFe.ID = std::string("NFe") + kChave;
    nota.infNFe.SetVersao(4.0);
    nota.Ide.nNF = 1234;
    nota.Ide.serie = 1;
    nota.Ide.dEmi = EncodeDateTime(2024, 5, 10, 9, 15, 0, 0);
    nota.Ide.tpNF = TnfeTipoNFe::tnSaida;
    nota.Emit.xNome = "Ferragens Lumiar Ltda";
    nota.Emit.CNPJCPF = "12345678000195";
    nota.Emit.IE = "111222333444";
    nota.Emit.EnderEmit.xLgr = "Rua das Acacias";
    nota.Emit.EnderEmit.nro = "45";
    nota.Emit.EnderEmit.xMun = "Sao Paulo";
    nota.Emit.EnderEmit.UF = "SP";
    // The recipient's address is left empty on purpose of the line check in
    // GeneralDataAndRecipientLines, which expects only its separators.
    nota.Dest.xNome = "Construtora Vale Verde Ltda";
    nota.Dest.CNPJCPF = "98765432000110";
    // Codes count from 1, so the first item is PR1. Each line total agrees with its parts: 2 *
    // 37.5 = 75.
    for (int i = 0; i < itens; ++i) {
      TDetCollectionItem& det = nota.Det.New();
      det.Prod.cProd = "PR" + std::to_string(i + 1);
      det.Prod.xProd = "Parafuso sextavado";
      det.Prod.CFOP = "5102";
      det.Prod.uCom = "CX";
      det.Prod.qCom = C(2);
      det.Prod.vUnCom = 37.5;
      det.Prod.vProd = C(75);
    }
    // Keeps the note's total in step with its items, so three items give 225; tests of the totals
    // overwrite it.
    nota.Total.ICMSTot.vNF = C(75.0 * itens);
  }

  // Runs the whole job, recording the bands as they print; fails the test on an error.
  const report::PreparedReport& Preparar() {
    // The form works on the fixture's own objects, not on anything passed in, so edits made before
    // this call are what the job sees.
    form->fpNFe = &nota;
    form->fpDANFe = &danfe;
    impressas.clear();
    std::vector<Band*> bandas;
    // Bands sit at two levels: directly under the report, or inside a SubDetail. Both are
    // gathered, otherwise the nested ones would be absent from the log.
    for (const auto& filho : form->RLNFe.Children()) {
      if (auto* b = dynamic_cast<Band*>(filho.get())) bandas.push_back(b);
      if (auto* sub = dynamic_cast<report::SubDetail*>(filho.get()))
        for (const auto& d : sub->Children()) bandas.push_back(dynamic_cast<Band*>(d.get()));
    }
    // Position and height are copied as each band finishes, because one Band object prints many
    // times: the item band adds one entry for each item, and its Top afterwards could show only
    // one of them.
    for (Band* b : bandas)
      b->OnAfterPrint = [this](Band& s) { impressas.push_back({s.Name(), s.Top(), s.PrintedHeight()}); };
    const report::PreparedReport& p = form->RLNFe.Prepare();
    // EXPECT is needed here, since the ASSERT macros work only in functions returning void. The
    // conditional keeps an absent error from being dereferenced when the message is built.
    EXPECT_FALSE(p.error.has_value()) << (p.error ? p.error->Text() : std::string());
    return p;
  }

  // The default type is enough for geometry and visibility; ask for Label, Memo or another type to
  // reach its own members.
  template <class T = report::Control>
  T& Ctl(std::string_view nome) const {
    return form->Ctl<T>(nome);
  }
  // Reads the control as the job left it, which does not prove that it was printed; Impresso looks
  // at the page itself.
  std::string Texto(std::string_view nome) const { return Ctl<Label>(nome).Text(); }
  // Whether a run of exactly this text was printed.
  static bool Impresso(const report::PreparedReport& p, const std::string& texto) {
    // Looks at the first page only, and the run must match in full: a text split over two runs is
    // not found. With no pages at all, at() throws.
    for (const report::Primitive& item : p.pages.at(0).items)
      if (auto* t = std::get_if<report::TextItem>(&item); t && t->text == texto) return true;
    return false;
  }
};

// ---------------------------------------------------------------- page and bands

TEST(Simplificado, BandsPrintInOrderOneUnderTheOther) {
  TSimplificadoTeste t;
  // Each expected top is the previous top plus its height, starting at the margin: 3 + 129 = 132,
  // 132 + 80 = 212, and so on to 590. Changing one height therefore shifts every entry below it.
  const report::PreparedReport& p = t.Preparar();

  // 0.7 mm margins are 3 units; no logo (emitter 80), no notice, one item,
  // no invoice line (layout 4.00 without an invoice number), no duplicates.
  EXPECT_EQ(t.impressas, (std::vector<Impressa>{
                             {"rlb01_Chave", 3, 129},
                             {"rlb02_Emitente", 132, 80},
                             {"rlb03_DadosGerais", 212, 86},
                             {"rlb04_Destinatario", 298, 124},
                             {"rlb05a_Cab_Itens", 422, 34},
                             {"rlb05b_Desc_Itens", 456, 34},
                             {"rlb06a_Totais", 490, 60},
                             {"rlb06b_Tributos", 550, 40},
                             {"rlb05c_Lin_Itens", 590, 1},
                         }));
  // One page, 90 mm wide, ending with the closing line and the bottom margin.
  ASSERT_EQ(p.PageCount(), 1);
  EXPECT_EQ(p.pages[0].size.width, 340);
  EXPECT_EQ(p.pages[0].sizeMm.width, 90);
  // 591 is the end of the closing band, 590 + 1; the other 3 units are the bottom margin.
  EXPECT_EQ(p.pages[0].size.height, 591 + 3);
  EXPECT_EQ(t.form->RLNFe.Title(), "NF-e: 000.001.234");

  // Frame lines of the bands.
  auto bordas = [&](const Band* b) { return std::pair{b->GetBorders().top, b->GetBorders().bottom}; };
  // Each pair is top, then bottom. The item header draws both lines and the item band only the
  // lower one, so neighbouring bands do not draw the same line twice.
  EXPECT_EQ(bordas(t.form->rlb01_Chave), std::pair(false, false));
  EXPECT_EQ(bordas(t.form->rlb02_Emitente), std::pair(true, false));
  EXPECT_EQ(bordas(t.form->rlb05a_Cab_Itens), std::pair(true, true));
  EXPECT_EQ(bordas(t.form->rlb05b_Desc_Itens), std::pair(false, true));
  EXPECT_EQ(bordas(t.form->rlbFatura), std::pair(false, false));
  // The closing line runs across the band, not beyond it (designed 378 wide).
  EXPECT_EQ(t.Ctl("RLShape68").Width(), t.form->rlb05c_Lin_Itens->Width());
}

// The page grows by exactly the items it holds: 57 items make one page 56
// item blocks longer than 1 item.
TEST(Simplificado, PageHeightFollowsTheContent) {
  // Two separate fixtures, because both prepared reports are compared side by side and must stay
  // alive together.
  TSimplificadoTeste um(1), muitos(57);
  const report::PreparedReport& p1 = um.Preparar();
  const report::PreparedReport& p57 = muitos.Preparar();
  ASSERT_EQ(p1.PageCount(), 1);
  ASSERT_EQ(p57.PageCount(), 1);
  EXPECT_EQ(p57.pages[0].size.width, 340);
  // Taking the difference cancels the bands common to both pages, leaving 56 * 34 = 1904 units.
  EXPECT_EQ(p57.pages[0].size.height - p1.pages[0].size.height, 56 * 34);
  EXPECT_NEAR(p57.pages[0].sizeMm.height, report::UnitsToMm(p57.pages[0].size.height), 1e-9);
  // Nothing blank after the closing line but the bottom margin.
  EXPECT_EQ(muitos.impressas.back().banda, "rlb05c_Lin_Itens");
  // The 1 is the height of the closing band and the 3 is the bottom margin.
  EXPECT_EQ(p57.pages[0].size.height, muitos.impressas.back().topo + 1 + 3);
  int itens = 0;
  for (const Impressa& b : muitos.impressas) itens += b.banda == "rlb05b_Desc_Itens";
  EXPECT_EQ(itens, 57);
}

// ---------------------------------------------------------------- key and emitter

TEST(Simplificado, KeyBlockAndProtocolCaption) {
  struct Caso {
    // The caption depends on emission type and status together, while the protocol text can be
    // replaced by the DANFE setting.
    TnfeTipoEmissao tpEmis;
    int cStat;
    std::string protocolo;  // the DANFE setting
    std::string descricao, texto;
  };
  using enum TnfeTipoEmissao;
  const std::string proprio = "135240000012345 10/05/2024 09:16:00";
  // A trailing colon marks the caption of the design, left as it was when no rule applies: status
  // 204, no protocol, or FS-DA emission even with status 100. The row with "999 01/01/2024" shows
  // that the setting replaces the number and date but leaves the caption to the status.
  for (const Caso& c : {
           Caso{teNormal, 100, "", "Protocolo de Autorização", proprio},
           Caso{teSCAN, 155, "", "Protocolo de Homologação de Cancelamento", proprio},
           Caso{teNormal, 110, "", "Protocolo de Denegação de Uso", proprio},
           Caso{teNormal, 204, "", "Protocolo de Autorização:", proprio},  // design text
           Caso{teFSDA, 100, "", "Protocolo de Autorização:", proprio},
           Caso{teNormal, 100, "999 01/01/2024", "Protocolo de Autorização", "999 01/01/2024"},
           Caso{teNormal, 0, "", "Protocolo de Autorização:", " "},  // no protocol
       }) {
    SCOPED_TRACE(c.cStat);
    TSimplificadoTeste t;
    t.nota.Ide.tpEmis = c.tpEmis;
    t.nota.procNFe.cStat = c.cStat;
    // With status 0 the number and receipt date stay at their defaults, and the expected text is a
    // single space, not an empty string.
    if (c.cStat > 0) {
      t.nota.procNFe.nProt = "135240000012345";
      t.nota.procNFe.dhRecbto = EncodeDateTime(2024, 5, 10, 9, 16, 0, 0);
    }
    t.danfe.Protocolo = c.protocolo;
    t.Preparar();
    EXPECT_EQ(t.Texto("rllDescricao"), c.descricao);
    EXPECT_EQ(t.Texto("rllProtocolo"), c.texto);
    // The readable key is split into groups of four, while the barcode must hold the bare digits.
    EXPECT_EQ(t.Texto("rllChave"), "3524 0512 3456 7800 0195 5500 1000 0012 3412 3456 7897");
    EXPECT_EQ(t.Ctl<report::Barcode>("RLBarcode1").Text(), kChave);
  }
}

TEST(Simplificado, EmitterBandByLogo) {
  // The process id keeps test processes running at the same time from writing to one another's
  // image.
  const fs::path logo = fs::temp_directory_path() / ("velmora-simpl-logo-" + std::to_string(getpid()) + ".png");
  QImage imagem(40, 30, QImage::Format_RGB32);
  imagem.fill(Qt::darkBlue);
  ASSERT_TRUE(imagem.save(QString::fromStdString(logo.string())));
  struct Caso {
    bool comLogo, expande;
    int altura, topoMemo;
  };
  // Expanding matters even without a logo: the band stays 80 high but the text moves from 1 to 13.
  // With a logo, expansion changes both, from 145 and 69 to 188 and 124.
  for (const Caso& c : {Caso{false, false, 80, 1}, Caso{true, false, 145, 69}, Caso{true, true, 188, 124},
                        Caso{false, true, 80, 13}}) {
    SCOPED_TRACE(std::to_string(c.comLogo) + std::to_string(c.expande));
    TSimplificadoTeste t;
    t.danfe.Logo = c.comLogo ? logo.string() : "";
    t.danfe.ExpandeLogoMarca = c.expande;
    t.Preparar();
    // Index 1 is the second band printed. Its top is 132 in every case, as the key band above does
    // not depend on the logo.
    EXPECT_EQ(t.impressas.at(1), (Impressa{"rlb02_Emitente", 132, c.altura}));
    EXPECT_EQ(t.Ctl("rlmEmitente").Top(), c.topoMemo);
    EXPECT_EQ(t.Ctl<report::Image>("rliLogo").Empty(), !c.comLogo);
  }
  fs::remove(logo);
}

TEST(Simplificado, AddressLine) {
  struct Caso {
    std::string nro, xCpl, xBairro, linha;
  };
  // An empty complement or district disappears together with its comma. The number behaves
  // differently: "0" is dropped, but an empty one keeps its place and leaves two commas in a row.
  for (const Caso& c : {
           Caso{"45", "", "", "Rua A, 45, Campinas/ SP"},
           Caso{"45", "Sala 2", "Centro", "Rua A, 45, Sala 2, Centro, Campinas/ SP"},
           Caso{"0", "", "Centro", "Rua A, Centro, Campinas/ SP"},
           Caso{"", "", "", "Rua A, , Campinas/ SP"},
       }) {
    TEndereco e;
    e.xLgr = "Rua A";
    e.nro = c.nro;
    e.xCpl = c.xCpl;
    e.xBairro = c.xBairro;
    e.xMun = "Campinas";
    e.UF = "SP";
    EXPECT_EQ(TfrlDANFeRLSimplificado::EnderecoLinha(e), c.linha);
  }
}

// ---------------------------------------------------------------- general data and recipient

TEST(Simplificado, GeneralDataAndRecipientLines) {
  TSimplificadoTeste t;
  t.nota.Ide.tpEmis = TnfeTipoEmissao::teContingencia;
  t.nota.Dest.IE = "244555666777";
  t.Preparar();
  EXPECT_EQ(t.Texto("rllTipoEmissao"), "CONTINGENCIA FS-DA");
  EXPECT_EQ(t.Texto("rllEntradaSaida"), "1");
  // The number is padded to nine digits with dots and the series to three, so 1234 and 1 become
  // 000.001.234 and 001.
  EXPECT_EQ(t.Texto("lblNumero"), "Número: 000.001.234 - Série: 001");
  EXPECT_EQ(t.Texto("rllEmissao"), "Emissão: 10/05/2024 09:15:00");
  EXPECT_EQ(t.Ctl<Memo>("rlmEmitente").Lines(),
            (std::vector<std::string>{"Ferragens Lumiar Ltda", "Rua das Acacias, 45, Sao Paulo/ SP",
                                      "CNPJ: 12.345.678/0001-95 IE: 111222333444"}));
  // The second line is what an empty address leaves: street, number and city are blank, but their
  // separators remain.
  EXPECT_EQ(t.Ctl<Memo>("rlmDestinatario").Lines(),
            (std::vector<std::string>{"Construtora Vale Verde Ltda", ", , / ",
                                      "CPF/CNPJ: 98.765.432/0001-10 IE: 244555666777"}));

  // The contingency notice takes two lines; the recipient's lines move down by the second.
  const Memo& aviso = t.Ctl<Memo>("rllMsgTipoEmissao");
  // The position checks below mean something only if the notice is shown and really wraps, so the
  // test stops here otherwise.
  ASSERT_TRUE(aviso.Visible());
  ASSERT_GT(aviso.WrappedLines().size(), 1u);
  // 48 is the top without a notice and 15 the height allowed for a single line; only the excess
  // pushes the text down. A notice 30 high would put it at 63.
  EXPECT_EQ(t.Ctl("rlmDestinatario").Top(), 48 + aviso.Height() - 15);
  EXPECT_GE(t.Ctl("rlmDestinatario").Top(), aviso.Bottom());

  TSimplificadoTeste normal;
  normal.Preparar();
  EXPECT_EQ(normal.Texto("rllTipoEmissao"), "EMISSÃO NORMAL");
  EXPECT_FALSE(normal.Ctl("rllMsgTipoEmissao").Visible());
  EXPECT_EQ(normal.Ctl("rlmDestinatario").Top(), 48);
}

// Each rule overrides the ones before it.
TEST(Simplificado, StatusNoticeRulesInOrder) {
  struct Caso {
    TnfeTipoAmbiente tpAmb;
    int cStat;
    bool cancelada;
    TnfeTipoEmissao tpEmis;
    // An empty optional means that no notice is due.
    std::optional<std::string> aviso;
  };
  using enum TnfeTipoEmissao;
  const auto P = TnfeTipoAmbiente::taProducao, H = TnfeTipoAmbiente::taHomologacao;
  const std::string homologacao = "HOMOLOGAÇÂO - SEM VALOR FISCAL", cancelada = "NF-e CANCELADA",
                    contingencia = "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos";
  // The row with test environment, status 110 and FS-DA meets three rules in turn: test notice,
  // denied, contingency; the last one stands. SCAN emission does not count as contingency here, so
  // its row keeps the test notice.
  for (const Caso& c : {
           Caso{P, 0, false, teNormal, std::nullopt},
           Caso{P, 100, false, teNormal, std::nullopt},
           Caso{H, 0, false, teNormal, homologacao},
           Caso{H, 100, false, teNormal, homologacao},  // authorised: the test notice stays
           Caso{H, 101, false, teNormal, cancelada},
           Caso{P, 151, false, teNormal, cancelada},
           Caso{P, 100, true, teNormal, cancelada},     // the Cancelada setting
           Caso{P, 0, true, teNormal, std::nullopt},    // ... needs a protocol status
           Caso{P, 110, false, teNormal, "NF-e DENEGADA"},
           Caso{P, 204, false, teNormal, "Rejeicao: Duplicidade de NF-e"},
           Caso{H, 110, false, teFSDA, contingencia},  // the last rule wins
           Caso{P, 0, false, teContingencia, contingencia},
           Caso{H, 0, false, teSCAN, homologacao},
       }) {
    SCOPED_TRACE(std::to_string(c.cStat) + (c.cancelada ? " cancelada" : ""));
    TNFe nota;
    nota.Ide.tpAmb = c.tpAmb;
    nota.Ide.tpEmis = c.tpEmis;
    nota.procNFe.cStat = c.cStat;
    // Filled in for every case, though only the row with status 204 expects it, so the others also
    // prove that the reason does not leak into their notices.
    nota.procNFe.xMotivo = "Rejeicao: Duplicidade de NF-e";
    EXPECT_EQ(TfrlDANFeRLSimplificado::AvisoSituacao(nota, c.cancelada), c.aviso);
  }
}

// ---------------------------------------------------------------- items

TEST(Simplificado, ItemBlockWithAndWithoutAdditionalInformation) {
  for (const std::string infAdProd : {"", "Lote 7; validade 2026"}) {
    SCOPED_TRACE(infAdProd);
    TSimplificadoTeste t;
    t.danfe.CasasDecimais.SetqCom(4);
    // The EAN is present but its printing is not switched on, so the code column must still show
    // PR1. ItemValuesKeepToTheirBoxes covers the opposite setting.
    t.nota.Det[0].Prod.cEAN = "7891234567895";
    t.nota.Det[0].infAdProd = infAdProd;
    t.Preparar();

    EXPECT_EQ(t.Texto("rlmProdutoItem"), "001");
    EXPECT_EQ(t.Ctl<Memo>("rlmProdutoCodigo").Text(), "PR1");
    EXPECT_EQ(t.Texto("rlmProdutoCFOP"), "5102");
    EXPECT_EQ(t.Texto("rlmProdutoQTDE"), "2,0000");
    EXPECT_EQ(t.Texto("rlmProdutoUnidade"), "CX");
    EXPECT_EQ(t.Texto("rlmProdutoValor"), "37,50");
    EXPECT_EQ(t.Texto("rlmProdutoTotal"), "75,00");
    const Memo& descricao = t.Ctl<Memo>("rlmProdutoDescricao");
    const int topo = t.Ctl("rlmProdutoQTDE").Top();
    if (infAdProd.empty()) {
      EXPECT_EQ(descricao.Lines(), std::vector<std::string>{"Parafuso sextavado"});
      // 18 is the second row's top when the description fits on one line.
      EXPECT_EQ(topo, 18);
      EXPECT_EQ(t.impressas.at(5), (Impressa{"rlb05b_Desc_Itens", 456, 34}));
    } else {
      // A blank line, then the information as it stands.
      EXPECT_EQ(descricao.Lines(),
                (std::vector<std::string>{"Parafuso sextavado", "", "InfAd: Lote 7; validade 2026"}));
      // 16 is the height allowed for a one-line description; whatever it grows beyond that moves
      // the second row down by the same amount.
      EXPECT_EQ(topo, 18 + descricao.Height() - 16);
      EXPECT_GE(topo, descricao.Bottom());
      // The band ends 15 units below the top of the second row. Index 5 is the item band, after
      // the four opening bands and the column header.
      EXPECT_EQ(t.impressas.at(5), (Impressa{"rlb05b_Desc_Itens", 456, topo + 15}));
    }
    // Every value of the second row moved with the quantity.
    for (const char* nome : {"rlmProdutoCFOP", "rlmProdutoCST", "rlmProdutoUnidade", "rlmProdutoValor",
                             "rlmProdutoTotal"})
      EXPECT_EQ(t.Ctl(nome).Top(), topo) << nome;
  }
}

// A number too wide for its box prints smaller, whole and inside the box;
// a code too wide shrinks too, and the row below moves under it.
TEST(Simplificado, ItemValuesKeepToTheirBoxes) {
  TSimplificadoTeste t;
  t.danfe.CasasDecimais.SetqCom(4);
  t.danfe.ImprimeCodigoEan = true;
  // With four decimals this prints as "28.080,0000", too wide for the quantity box at size 8.
  t.nota.Det[0].Prod.qCom = C(28080);
  t.nota.Det[0].Prod.cEAN = "7891234567895";
  const report::PreparedReport& p = t.Preparar();
  const Label& quantidade = t.Ctl<Label>("rlmProdutoQTDE");
  EXPECT_EQ(quantidade.Text(), "28.080,0000");
  EXPECT_LT(quantidade.GetFont().size, 8);
  // Measured with the report's own text metrics, so the check uses the same widths as the layout.
  EXPECT_LE(t.form->RLNFe.GetTextMetrics().Advance(quantidade.GetFont(), quantidade.Text()), quantidade.Width());
  EXPECT_EQ(t.Texto("rlmProdutoValor"), "37,50");
  // Shrinking applies to a single box: the short unit price beside the wide quantity keeps its
  // size.
  EXPECT_EQ(t.Ctl("rlmProdutoValor").GetFont().size, 8);
  const Memo& codigo = t.Ctl<Memo>("rlmProdutoCodigo");
  // One wrapped line proves that the code was made smaller instead of being broken in two.
  EXPECT_EQ(codigo.WrappedLines(), std::vector<std::string>{"7891234567895"});
  EXPECT_LT(codigo.GetFont().size, 8);
  EXPECT_TRUE(TSimplificadoTeste::Impresso(p, "7891234567895"));
  // No box of the item's block reaches past the band's right edge.
  const report::Band& bloco = *t.form->rlb05b_Desc_Itens;
  for (const auto& filho : bloco.Children()) EXPECT_LE(filho->Right(), bloco.Width()) << filho->Name();
}

TEST(Simplificado, CstOrCsosnByRegime) {
  struct Caso {
    TnfeCRT crt;
    std::string cst, legenda;
  };
  // The origin digit comes first: 2 and CSOSN 102 give "2102", 2 and CST 60 give "260". A Simples
  // Nacional company over the revenue limit is treated like the normal regime and prints the CST.
  for (const Caso& c : {Caso{TnfeCRT::crtSimplesNacional, "2102", "Csosn"},
                        Caso{TnfeCRT::crtSimplesExcessoReceita, "260", "Cst"},
                        Caso{TnfeCRT::crtRegimeNormal, "260", "Cst"}}) {
    SCOPED_TRACE(c.legenda + c.cst);
    TSimplificadoTeste t;
    t.nota.Emit.CRT = c.crt;
    TICMS& icms = t.nota.Det[0].Imposto.ICMS;
    icms.orig = TnfeOrigemMercadoria::oeEstrangeiraAdquiridaBrasil;
    // Both codes are filled in every case, so only the emitter's regime can decide which one is
    // printed.
    icms.CST = TnfeCSTIcms::cst60;
    icms.CSOSN = TnfeCSOSNIcms::csosn102;
    const report::PreparedReport& p = t.Preparar();
    EXPECT_EQ(t.Texto("rlmProdutoCST"), c.cst);
    // The column header, printed above the first item, already names it.
    EXPECT_TRUE(TSimplificadoTeste::Impresso(p, c.legenda));
    EXPECT_TRUE(TSimplificadoTeste::Impresso(p, c.cst));
  }
}

// ---------------------------------------------------------------- totals, invoice, duplicates

TEST(Simplificado, TotalsAndApproximateTaxes) {
  struct Caso {
    double vNF, vTotTrib;
    std::string total, tributos;
  };
  // The percentage is the taxes over the note's total: 300 / 1500 = 20%. A total of zero must give
  // 0,00% and not a division by zero.
  for (const Caso& c : {Caso{1500, 300, "1.500,00", "Valor aprox. dos tributos: 300,00(20,00%)(Fonte: IBPT)"},
                        Caso{0, 12.5, "0,00", "Valor aprox. dos tributos: 12,50(0,00%)(Fonte: IBPT)"}}) {
    TSimplificadoTeste t(3);
    // Replaces the 225 set by the fixture, so the amount comes from the note's total, while the
    // count of 3 comes from its items.
    t.nota.Total.ICMSTot.vNF = C(c.vNF);
    t.nota.Total.ICMSTot.vTotTrib = C(c.vTotTrib);
    t.Preparar();
    EXPECT_EQ(t.Ctl<Memo>("rlmPagDesc").Lines(), (std::vector<std::string>{"Qtde Total de Itens", "Valor Total"}));
    EXPECT_EQ(t.Ctl<Memo>("rlmPagValor").Lines(), (std::vector<std::string>{"3", c.total}));
    EXPECT_EQ(t.Texto("rllTributos"), c.tributos);
    EXPECT_FALSE(t.Ctl("rlmIBSCBSIS").Visible());
  }
}

// A note with the reform totals adds their line under the others, inside
// the band; one without them prints as before.
TEST(Simplificado, ReformTotalsLine) {
  TSimplificadoTeste t(3);
  t.nota.Total.ICMSTot.vNF = C(1500);
  // The group must be marked as informed for its amounts to count as present; the IS total below
  // has its own mark.
  t.nota.Total.IBSCBSTot.Informado = true;
  t.nota.Total.IBSCBSTot.gIBS.vIBS = C(0.75);
  t.nota.Total.IBSCBSTot.gCBS.vCBS = C(4.5);
  t.nota.Total.ISTot.Informado = true;
  t.nota.Total.ISTot.vIS = C(1250);
  const report::PreparedReport& p = t.Preparar();
  const Memo& linha = t.Ctl<Memo>("rlmIBSCBSIS");
  const Memo& legendas = t.Ctl<Memo>("rlmPagDesc");
  EXPECT_TRUE(linha.Visible());
  EXPECT_EQ(linha.Lines(), (std::vector<std::string>{"IBS: 0,75 CBS: 4,50 IS: 1.250,00"}));
  // Placed by the height of the caption text, not of its box, so the line follows directly under
  // the last caption.
  EXPECT_EQ(linha.Top(), legendas.Top() + legendas.TextHeight());
  EXPECT_LE(linha.Top() + linha.TextHeight(), t.form->rlb06a_Totais->Height());
  EXPECT_TRUE(TSimplificadoTeste::Impresso(p, "IBS: 0,75 CBS: 4,50 IS: 1.250,00"));
}

TEST(Simplificado, InvoiceLine) {
  struct Caso {
    double versao;
    TnfeIndicadorPagamento indPag;
    std::string nFat;
    bool exibe, visivel;
    std::string pagamento, numero;
  };
  using enum TnfeIndicadorPagamento;
  // Layout 4.00 has the fixed caption "Fatura" and needs an invoice number to show the band.
  // Earlier layouts take the caption from the payment indicator and may show without a number, but
  // "OUTROS" without one stays hidden. Turning the setting off hides the band while its texts are
  // still filled.
  for (const Caso& c : {
           Caso{4.0, ipVista, "", true, false, "Fatura", ""},  // 4.00 without a number: hidden
           Caso{4.0, ipVista, "F-77", true, true, "Fatura", "F-77"},
           Caso{4.0, ipVista, "F-77", false, false, "Fatura", "F-77"},
           Caso{3.1, ipPrazo, "", true, true, "PAGAMENTO A PRAZO", ""},
           Caso{3.1, ipOutras, "", true, false, "OUTROS", ""},
           Caso{2.0, ipNenhum, "F-77", true, true, "", "F-77"},  // never the sample "01"
       }) {
    SCOPED_TRACE(std::to_string(c.versao) + " " + c.nFat);
    TSimplificadoTeste t;
    t.nota.infNFe.SetVersao(c.versao);
    t.nota.Ide.indPag = c.indPag;
    t.nota.Cobr.Fat.nFat = c.nFat;
    // The amounts are set even in rows without an invoice number, which shows that the number
    // alone decides whether value and caption are printed.
    t.nota.Cobr.Fat.vOrig = C(1500);
    t.nota.Cobr.Fat.vLiq = C(1500);
    t.danfe.ExibeCampoFatura = c.exibe;
    t.Preparar();
    EXPECT_EQ(t.form->rlbFaturaReal->Visible(), c.visivel);
    EXPECT_EQ(t.Ctl<Memo>("RlbDadoPagamento").Text(), c.pagamento);
    EXPECT_EQ(t.Texto("RlbDadoNumero"), c.numero);
    EXPECT_EQ(t.Texto("RlbDadoValorLiquido"), c.nFat.empty() ? "" : "1.500,00");
    EXPECT_EQ(t.Texto("RLLabelNUmero"), c.nFat.empty() ? "" : "NÚMERO");
    EXPECT_EQ(t.Texto("C"), "Desconto");
  }
}

TEST(Simplificado, DuplicatesUpToFifteen) {
  struct Caso {
    int duplicatas;
    int linhas;  // rows shown
    int altura;  // printed height of the band
  };
  // 22 a duplicate, but never shorter than its last row (26 + 13 (n - 1) + 10).
  for (const Caso& c : {Caso{0, 0, 0}, Caso{1, 1, 36}, Caso{2, 2, 49}, Caso{3, 3, 66}, Caso{20, 15, 330}}) {
    SCOPED_TRACE(c.duplicatas);
    TSimplificadoTeste t;
    for (int i = 1; i <= c.duplicatas; ++i) {
      TDupCollectionItem& dup = t.nota.Cobr.Dup.New();
      dup.nDup = "D" + std::to_string(i);
      // The index is also the day of the month, so the count in the table must not pass 30.
      dup.dVenc = EncodeDate(2024, 6, i);
      dup.vDup = C(10 * i);
    }
    t.Preparar();
    // Stays 0 when the band never prints, which is the expected result without duplicates.
    int altura = 0;
    for (const Impressa& b : t.impressas)
      if (b.banda == "rlbFatura") altura = b.altura;
    EXPECT_EQ(altura, c.altura);
    if (c.duplicatas == 0) continue;
    for (int i = 1; i <= TfrlDANFeRLSimplificado::kMaxDuplicatas; ++i) {
      const std::string n = std::to_string(i);
      const Label& numero = t.Ctl<Label>("rllFatNum" + n);
      // Rows past the last duplicate must be both hidden and emptied, so that no text from the
      // design remains in them.
      EXPECT_EQ(numero.Visible(), i <= c.linhas) << i;
      EXPECT_EQ(numero.Text(), i <= c.linhas ? "D" + n : "") << i;
    }
    EXPECT_EQ(t.Texto("rllFatData1"), "01/06/2024");
    // The amount identifies the row: with 20 duplicates the last one shown is the fifteenth, worth
    // 150, not the twentieth, worth 200.
    EXPECT_EQ(t.Texto("rllFatValor" + std::to_string(c.linhas)), FormatFloatBr(C(10 * c.linhas)));
  }
}

}  // namespace
}  // namespace velmora
