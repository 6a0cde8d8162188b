// The portrait DANFE form as a whole: bands in print order with their kinds
// and heights, the data records, the preparation's own steps, the font pass
// by roles, and the page-dependent switches on a note of several pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "document/nfeNFe.h"
#include "nfe/NFeDocumentos.h"
#include "nfe/VelNFe.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using report::Band;
using report::BandKind;

// There is no default branch, so a kind without a case of its own comes out as "?" and makes the
// comparison of the band list fail visibly.
const char* NomeTipo(BandKind k) {
  switch (k) {
    case BandKind::Header:
      return "header";
    case BandKind::Title:
      return "title";
    case BandKind::ColumnHeader:
      return "column header";
    case BandKind::Detail:
      return "detail";
    case BandKind::ColumnFooter:
      return "column footer";
    case BandKind::Summary:
      return "summary";
    case BandKind::Footer:
      return "footer";
  }
  return "?";
}

// Gives a band as name, kind and height, such as "rlbItens detail 12". The height is the band's
// own, not the printed one.
std::string Descrever(const Band& b) {
  return b.Name() + " " + NomeTipo(b.Kind()) + " " + std::to_string(b.Height());
}

// Walks the report's direct children in their stored order and puts the bands of a sub-detail
// between brackets. Children that are neither, such as the watermark image, are skipped. Nothing
// is prepared, so these are the design heights: the recipient band has 108 here and prints 105 at
// a row height of 30.
TEST(RetratoForm, BandsInPrintOrder) {
  TfrlDANFeRLRetrato form;
  std::vector<std::string> bandas;
  for (const auto& filho : form.RLNFe.Children()) {
    if (auto* b = dynamic_cast<Band*>(filho.get())) bandas.push_back(Descrever(*b));
    if (auto* sub = dynamic_cast<report::SubDetail*>(filho.get())) {
      bandas.push_back("[" + sub->Name());
      for (const auto& d : sub->Children())
        if (auto* b = dynamic_cast<Band*>(d.get())) bandas.push_back(Descrever(*b));
      bandas.push_back("]");
    }
  }
  EXPECT_EQ(bandas, (std::vector<std::string>{
                        "rlbReciboHeader header 57",
                        "rlbReciboHeaderBarra header 88",
                        "rlbDivisaoRecibo header 16",
                        "rlbEmitente header 182",
                        "rlbDestinatario title 108",
                        "rlbRetirada title 112",
                        "rlbEntrega title 112",
                        "rlbFaturaReal title 46",
                        "rlbFatura title 230",
                        "rlbPagamentoReal title 88",
                        "rlbImposto title 79",
                        "rlbIBSCBSIS title 44",  // hidden unless the note has IBS/CBS/IS totals
                        "rlbTransp title 110",
                        "rlbCanceladaDenegada column header 30",
                        "rlbAvisoContingencia column header 36",
                        "rlbCabecalhoItens column header 31",
                        "[subItens",
                        "rlbItens detail 12",
                        "RLBandInfAd detail 14",
                        "]",
                        "rlbContinuacaoInformacoesComplementares summary 41",
                        "rlbISSQN footer 52",
                        "rlbDadosAdicionais footer 169",
                    }));

  // Three bands keep their height whatever they hold.
  for (const Band* b : {form.rlbEmitente, form.rlbReciboHeaderBarra, form.rlbDadosAdicionais}) {
    EXPECT_FALSE(b->AutoSize()) << b->Name();
    EXPECT_FALSE(b->AutoExpand()) << b->Name();
  }
  // Unlike the three bands above, this one is sized automatically, and its printed height varies
  // with the common row height.
  EXPECT_TRUE(form.rlbDestinatario->AutoSize());
  EXPECT_FALSE(form.rlbCanceladaDenegada->Visible());
  EXPECT_TRUE(form.rlbCabecalhoItens->PageBreakBefore());

  // The page and the watermark lying on it.
  EXPECT_EQ(form.RLNFe.PageWidth(), 794);
  EXPECT_EQ(form.RLNFe.PageHeight(), 1123);
  EXPECT_EQ(form.RLNFe.GetFont().size, 15);  // Arial, height 20
  const report::Image& marca = *form.rliMarcaDagua1;
  EXPECT_EQ(marca.Parent(), &form.RLNFe);
  // Only the design place. When a note is prepared with a watermark, the top is worked out per
  // page and 670 no longer holds.
  EXPECT_EQ((std::vector<int>{marca.Left(), marca.Top(), marca.Width(), marca.Height()}),
            (std::vector<int>{241, 670, 327, 234}));
  EXPECT_TRUE(marca.Center() && marca.Scaled() && !marca.Stretch());
  EXPECT_EQ(form.fpCorDestaqueProdutos, report::Color::Rgb(0xE5E5E5));
}

// Calls the data handlers directly, without a Prepare, to pin down when each one reports the end
// of its data.
TEST(RetratoForm, RecordsOneReportRecordAndOneSubRecordPerItem) {
  TfrlDANFeRLRetrato form;
  TNFe nota;
  for (int i = 0; i < 3; ++i) nota.Det.New();
  form.fpNFe = &nota;

  bool eof = false;
  report::RecordAction acao = report::RecordAction::Ignore;
  form.RLNFeDataRecord(form.RLNFe, 1, 1, eof, acao);
  EXPECT_FALSE(eof);
  EXPECT_EQ(acao, report::RecordAction::Use);
  // The report has a single record, the note itself, so the second request ends it. The flag stays
  // true from here on, and the first item below has to set it back to false.
  form.RLNFeDataRecord(form.RLNFe, 2, 1, eof, acao);
  EXPECT_TRUE(eof);

  for (int rec = 1; rec <= 4; ++rec) {
    // Reset before each call, so that finding Use afterwards proves the handler has set it.
    acao = report::RecordAction::Ignore;
    form.subItensDataRecord(*form.subItens, rec, 1, eof, acao);
    // FNumItem is the zero-based item index of the record. It is set on the closing call as well:
    // record 4 gives 3, one past the last of three items, so it may index Det only while eof is
    // false.
    EXPECT_EQ(form.FNumItem, rec - 1);
    EXPECT_EQ(eof, rec > 3) << rec;
    EXPECT_EQ(acao, report::RecordAction::Use);
  }
  // The form holds a pointer to the note, so emptying the list is seen by the next call, and a
  // note without items ends at its first record.
  nota.Det.Clear();
  form.subItensDataRecord(*form.subItens, 1, 1, eof, acao);
  EXPECT_TRUE(eof);
}

class RetratoNota : public testing::Test {
 protected:
  void SetUp() override { danfe_.SetVelNFe(&nfe_); }

  // Loads a generated document and returns the last note in the list. The reference points into
  // nfe_'s list, so it is valid only as long as that note stays there.
  const TNFe& Carregar(const test::Doc& d) {
    nfe_.NotasFiscais().LoadFromString(test::DocumentoNFe(d));
    return nfe_.NotasFiscais()[nfe_.NotasFiscais().Count() - 1].NFe;
  }
  // Hands the form its note and settings before Prepare, which reads both. The function returns
  // void because ASSERT_FALSE needs that; a failure leaves this helper only. The error text is
  // evaluated just when the assertion fails, so a missing error is not dereferenced.
  void Preparar(TfrlDANFeRLRetrato& form, const TNFe& nota) {
    form.fpNFe = &nota;
    form.fpDANFe = &danfe_;
    const report::PreparedReport& p = form.RLNFe.Prepare();
    ASSERT_FALSE(p.error) << p.error->Text();
  }

  // Declared before danfe_, which is given a pointer to it: members are destroyed in reverse
  // order, so the notes outlive their user.
  TVelNFe nfe_;
  TVelNFeDANFeRL danfe_;
};

TEST_F(RetratoNota, PreparationSetsTitleMarginsAndItemLineHeight) {
  const TNFe& nota = Carregar({.nNF = 55, .itens = 2});
  danfe_.MargemSuperior = 0.7;
  danfe_.MargemEsquerda = 3;
  // Item lines: at least 12 high, else the setting.
  for (const auto& [espaco, altura] :
       std::vector<std::pair<int, int>>{{7, 12}, {12, 12}, {13, 13}, {20, 20}}) {
    danfe_.EspacoEntreProdutos = espaco;
    // A new form for each setting, since preparing changes the height of rlbItens and a reused
    // form would start from the previous one.
    TfrlDANFeRLRetrato form;
    Preparar(form, nota);
    EXPECT_EQ(form.rlbItens->Height(), altura) << espaco;
    EXPECT_EQ(form.RLNFe.Title(), test::ChaveDoc(55));
    EXPECT_EQ(form.RLNFe.Prepared().title, test::ChaveDoc(55));
    // The margins are compared exactly, in millimetres, as they were set. The right one is not set
    // in this test, so 5.1 is its default.
    EXPECT_EQ(form.RLNFe.TopMarginMm(), 0.7);
    EXPECT_EQ(form.RLNFe.LeftMarginMm(), 3);
    EXPECT_EQ(form.RLNFe.RightMarginMm(), 5.1);
    EXPECT_EQ(form.fpQuantItens, 2);
    EXPECT_FALSE(form.rlbCanceladaDenegada->Visible());
  }
}

// The control of the form with this name, or (while its block does not
// declare it) a stand-in added to `banda`, so that the font pass finds it.
// The stand-in carries the role the design gives the control.
template <class T>
T& ControleOuSubstituto(TfrlDANFeRLRetrato& form, Band& banda, const std::string& nome,
                        int papel = 0) {
  if (auto* c = form.RLNFe.Find<T>(nome)) return *c;
  T& c = banda.Add<T>(nome);
  c.SetTag(papel);
  return c;
}

TEST(RetratoForm, FontPassByRoles) {
  struct Sonda {
    const char* nome;
    int papel;
    report::Font desenho;
    report::TextAlign alinhamento;
  };
  // The number in each name is the height and the argument the size in points, three quarters of
  // it rounded: 11 gives 8.25, so 8, and 9 gives 6.75, so 7.
  const report::Font arial11b{"Arial", 8, true}, arial9{"Arial", 7}, arial19b{"Arial", 14, true},
      arial7{"Arial", 5}, courier9{"Courier New", 7};
  // One probe for each treatment the pass knows here. Role 703 takes size and weight from the
  // settings; 0, 704 and 10 take the family and keep their design size, apart from the Courier
  // reduction; 20 keeps its family and gets 8. The last two are left-aligned as well, which shows
  // that the PDF width loss goes by role and not by alignment alone.
  const std::vector<Sonda> sondas = {
      {"valorEsq", 703, arial11b, report::TextAlign::Left},
      {"valorDir", 703, arial11b, report::TextAlign::Right},
      {"consulta", 704, arial9, report::TextAlign::Center},
      {"numero", 0, arial19b, report::TextAlign::Center},
      {"legenda", 10, arial7, report::TextAlign::Left},
      {"informacoes", 20, courier9, report::TextAlign::Left},
  };
  struct Esperado {
    std::string nome;
    double tamanho;
    bool negrito;
    int largura;
  };
  struct Caso {
    TNomeFonte fonte;
    bool negrito;
    int demaisCampos;
    int aux;                         // fpAuxDiferencaPDF
    std::vector<Esperado> esperado;  // in the order of `sondas`
  };
  // clang-format off
  const std::vector<Caso> casos = {
      // The default: Times New Roman, values regular at 8 points; the
      // additional information keeps its own family.
      {TNomeFonte::nfTimesNewRoman, false, 8, 0,
       {{"Times New Roman", 8, false, 100}, {"Times New Roman", 8, false, 100},
        {"Times New Roman", 7, false, 100}, {"Times New Roman", 14, true, 100},
        {"Times New Roman", 5, false, 100}, {"Courier New", 8, false, 100}}},
      // PDF: left-aligned values lose 10 units of width, the others none.
      {TNomeFonte::nfArial, true, 10, 10,
       {{"Arial", 10, true, 90}, {"Arial", 10, true, 100}, {"Arial", 7, false, 100},
        {"Arial", 14, true, 100}, {"Arial", 5, false, 100}, {"Courier New", 8, false, 100}}},
      // Courier: one point less for roles 0, 703 and 704.
      {TNomeFonte::nfCourierNew, false, 8, 0,
       {{"Courier New", 7, false, 100}, {"Courier New", 7, false, 100},
        {"Courier New", 6, false, 100}, {"Courier New", 13, true, 100},
        {"Courier New", 5, false, 100}, {"Courier New", 8, false, 100}}},
  };
  // clang-format on

  for (const Caso& caso : casos) {
    // The pass works on the fonts it finds, for instance 14 less 1 under Courier, so each case
    // needs a form it has not touched yet.
    TfrlDANFeRLRetrato form;
    TVelNFeDANFeRL danfe;
    danfe.Fonte.Nome = caso.fonte;
    danfe.Fonte.Negrito = caso.negrito;
    danfe.Fonte.TamanhoFonteDemaisCampos = caso.demaisCampos;
    form.fpDANFe = &danfe;
    form.fpAuxDiferencaPDF = caso.aux;

    for (const Sonda& s : sondas) {
      auto& l = form.rlbDestinatario->Add<report::Label>(s.nome);
      // With automatic sizing off, the width of 100 can change only through the pass.
      l.SetAutoSize(false);
      l.SetAlignment(s.alinhamento);
      l.SetTag(s.papel);
      l.SetFont(s.desenho);
      l.SetBounds(50, 20, 100, 14);
    }
    // Item lines are in the sub-detail: the pass does not reach them.
    auto& item = form.rlbItens->Add<report::Label>("sondaItem");
    item.SetTag(705);
    item.SetFont(report::Font{"Arial", 6});
    auto& endereco =
        ControleOuSubstituto<report::Memo>(form, *form.rlbEmitente, "rlmEndereco", 703);
    auto& razao = ControleOuSubstituto<report::Memo>(form, *form.rlbEmitente, "rlmEmitente", 4);

    form.AjustaFontesReport();
    for (std::size_t i = 0; i < sondas.size(); ++i) {
      const report::Control& l = *form.rlbDestinatario->Find(sondas[i].nome);
      const Esperado& e = caso.esperado[i];
      const std::string onde =
          std::string(sondas[i].nome) + " / fonte " + std::to_string(static_cast<int>(caso.fonte));
      EXPECT_EQ(l.GetFont().name, e.nome) << onde;
      EXPECT_EQ(l.GetFont().size, e.tamanho) << onde;
      EXPECT_EQ(l.GetFont().bold, e.negrito) << onde;
      // The left edge stays at 50, so the 10 units lost for the PDF come off the right side.
      EXPECT_EQ(l.Left(), 50) << onde;
      EXPECT_EQ(l.Width(), e.largura) << onde;
    }
    EXPECT_EQ(item.GetFont(), (report::Font{"Arial", 6}));
    // Issuer name and address have size settings of their own, which win over the role: with
    // TamanhoFonteDemaisCampos at 10 the address still gets 7, although its role is 703. The
    // Courier reduction does not touch either of them.
    EXPECT_EQ(razao.GetFont().size, 8);     // TamanhoFonteRazaoSocial
    EXPECT_EQ(endereco.GetFont().size, 7);  // TamanhoFonteEndereco 0: the layout's 7
  }

  TfrlDANFeRLRetrato form;
  TVelNFeDANFeRL danfe;
  // Sizes other than zero are taken as they are, so 9 replaces the layout's 7.
  danfe.Fonte.TamanhoFonteEndereco = 9;
  danfe.Fonte.TamanhoFonteRazaoSocial = 12;
  form.fpDANFe = &danfe;
  auto& endereco = ControleOuSubstituto<report::Memo>(form, *form.rlbEmitente, "rlmEndereco", 703);
  auto& razao = ControleOuSubstituto<report::Memo>(form, *form.rlbEmitente, "rlmEmitente", 4);
  form.AjustaFontesReport();
  EXPECT_EQ(endereco.GetFont().size, 9);
  EXPECT_EQ(razao.GetFont().size, 12);
}

TEST(RetratoForm, CourierShrinksTheNumberAndTheKey) {
  TfrlDANFeRLRetrato form;
  TVelNFeDANFeRL danfe;
  danfe.Fonte.Nome = TNomeFonte::nfCourierNew;
  form.fpDANFe = &danfe;
  auto& numero = ControleOuSubstituto<report::Label>(form, *form.rlbEmitente, "rllNumNF1");
  auto& chave = ControleOuSubstituto<report::Label>(form, *form.rlbEmitente, "rllChave", 703);
  // A known font and top, so that the sums below do not depend on the design.
  numero.SetFont(report::Font{"Arial", 10, true});
  numero.SetTop(82);
  form.AjustaFontesReport();
  // This gives 6. The top moves down by one unit to go with the smaller text.
  EXPECT_EQ(numero.GetFont().size, 10 - 1 - 3);  // role 0, then three points less
  EXPECT_EQ(numero.Top(), 83);
  // Also 6, starting from the default size for the other fields and not from the control's design
  // font.
  EXPECT_EQ(chave.GetFont().size, 8 - 1 - 1);  // role 703 at 8, one less, then one more
}

TEST_F(RetratoNota, PageSwitchesOnANoteOfSeveralPages) {
  // Enough items to run past the first page; the exact number of pages is left open.
  const TNFe& nota = Carregar({.nNF = 77, .itens = 150});
  danfe_.ExibeDadosISSQN = true;
  // The process number in the name keeps test runs going on at the same time from overwriting or
  // removing each other's picture.
  const fs::path marca =
      fs::temp_directory_path() / ("velmora-marca-" + std::to_string(getpid()) + ".png");
  // The same size as the watermark control, so scaling and centring leave no margin and the
  // picture's y is the control's top.
  QImage imagem(327, 234, QImage::Format_RGB32);
  imagem.fill(Qt::lightGray);
  ASSERT_TRUE(imagem.save(QString::fromStdString(marca.string())));
  danfe_.MarcadAgua = marca.string();

  TfrlDANFeRLRetrato form;
  auto& titulo =
      ControleOuSubstituto<report::Label>(form, *form.rlbCabecalhoItens, "lblDadosDoProduto", 30);
  // Which bands print on which page, and where the page-1 item header and
  // additional data stand.
  std::map<std::string, std::set<int>> paginas;
  std::map<std::string, int> contagem;
  int topoItens1 = -1, topoDados1 = -1;
  std::vector<Band*> bandas;
  for (const auto& filho : form.RLNFe.Children())
    if (auto* b = dynamic_cast<Band*>(filho.get())) bandas.push_back(b);
  // Added by hand because it belongs to subItens and is not among the report's direct children.
  bandas.push_back(form.rlbItens);
  for (Band* b : bandas) {
    // The hooks must be in place before Preparar. The band pointer is captured by value, since the
    // loop variable changes, and the collecting variables by reference.
    b->OnAfterPrint = [&, b](Band&) {
      const int pagina = form.RLNFe.PageNumber();
      paginas[b->Name()].insert(pagina);
      ++contagem[b->Name()];
      // Positions are noted while page 1 is being printed, because later pages place the item
      // header elsewhere.
      if (pagina == 1 && b == form.rlbCabecalhoItens) topoItens1 = b->Top();
      if (pagina == 1 && b == form.rlbDadosAdicionais) topoDados1 = b->Top();
    };
  }

  Preparar(form, nota);
  fs::remove(marca);
  const auto& pages = form.RLNFe.Prepared().pages;
  const int n = static_cast<int>(pages.size());
  // Stops the test here on a single page, as the checks on later pages would have nothing to look
  // at.
  ASSERT_GE(n, 2);
  std::set<int> todas;
  for (int p = 1; p <= n; ++p) todas.insert(p);

  EXPECT_EQ(paginas["rlbEmitente"], todas);
  EXPECT_EQ(paginas["rlbCabecalhoItens"], todas);
  for (const char* soPagina1 : {"rlbReciboHeader", "rlbDivisaoRecibo", "rlbDestinatario",
                                "rlbImposto", "rlbTransp", "rlbISSQN", "rlbDadosAdicionais"})
    EXPECT_EQ(paginas[soPagina1], std::set<int>{1}) << soPagina1;
  EXPECT_EQ(contagem["rlbDestinatario"], 1);
  EXPECT_EQ(contagem["rlbItens"], 150);
  // Read after the last page: the band printed on page 1 and was hidden for the rest, and the item
  // heading has changed to its continuation text.
  EXPECT_FALSE(form.rlbISSQN->Visible());
  EXPECT_EQ(titulo.Text(), "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");

  // The watermark: halfway between the item header and the additional data
  // on page 1, at 300 on the later pages.
  ASSERT_GE(topoItens1, 0);
  ASSERT_GE(topoDados1, 0);
  std::vector<double> topos;
  for (const report::Page& page : pages)
    for (const report::Primitive& item : page.items)
      if (const auto* img = std::get_if<report::ImageItem>(&item)) topos.push_back(img->target.y);
  // One picture per page and no others, which also makes topos[p] belong to page p + 1 and the
  // indexing below valid.
  ASSERT_EQ(static_cast<int>(topos.size()), n);
  // Whole-number arithmetic, in the same order as the expected placing. With the header at 600 and
  // the additional data at 900, say, the middle is 150 + 600 = 750, and taking off half the
  // picture, 117, puts the top at 633.
  EXPECT_EQ(topos[0], (topoDados1 - topoItens1) / 2 + topoItens1 - 234 / 2);
  for (int p = 1; p < n; ++p) EXPECT_EQ(topos[p], 300) << "page " << p + 1;
}

TEST_F(RetratoNota, WatermarkOnlyFromAnExistingFile) {
  const TNFe& nota = Carregar({.nNF = 78});
  danfe_.MarcadAgua = "/nao/existe/marca.png";
  TfrlDANFeRLRetrato form;
  // Preparar also asserts that the report has no error, so a missing picture file must not stop
  // the printing.
  Preparar(form, nota);
  EXPECT_TRUE(form.rliMarcaDagua1->Empty());
}

}  // namespace
}  // namespace velmora
