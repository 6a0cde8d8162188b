// Portrait DANFE, ISSQN, additional data and continuation: when the ISSQN
// box prints, the split of the complementary text at the box's 120 units
// into the continuation and where that prints, the growing mode, texts
// taller than a page, and the print, system and authority lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "RetratoBlocosSupport.h"

namespace velmora {
namespace {

using report::Band;
using report::Label;
using report::Memo;
using test::TRetratoTeste;

Currency C(double v) { return Currency::FromDouble(v); }

// "p0001 p0002 ..." : numbered words, so that every word printed can be
// found again, in order, among the pages' texts.
std::string Palavra(int i) {
  // Zero padding gives every word the same five characters, so no word can be found inside another
  // and each takes similar room. PalavrasImpressas looks for exactly four digits, which limits the
  // numbers to 9999; the largest used here is 4000.
  char buf[16];
  std::snprintf(buf, sizeof buf, "p%04d", i);
  return buf;
}
// Words are joined by single blanks with none at the end, and a count of zero gives an empty text.
// 500 words make 500 x 6 - 1 = 2999 characters.
std::string Palavras(int quantas) {
  std::string s;
  for (int i = 1; i <= quantas; ++i) s += (i > 1 ? " " : "") + Palavra(i);
  return s;
}

// The numbered words printed on a page, in drawing order, with the bottom
// of the lowest of them.
struct TPalavrasPagina {
  std::vector<std::string> palavras;
  double fundo = 0;
};
TPalavrasPagina PalavrasImpressas(const report::Page& page) {
  // Static, so that the expression is compiled once and not again for each page.
  static const std::regex palavra("p[0-9]{4}");
  TPalavrasPagina r;
  for (const report::Primitive& item : page.items) {
    const auto* t = std::get_if<report::TextItem>(&item);
    if (!t) continue;
    bool achou = false;
    for (auto it = std::sregex_iterator(t->text.begin(), t->text.end(), palavra);
         it != std::sregex_iterator(); ++it) {
      r.palavras.push_back(it->str());
      achou = true;
    }
    // The y of the item is taken as the baseline, and a quarter of the font size is added for the
    // part of the letters below it. Points become units by 96/72: a 9-point font is 12 units,
    // which puts the bottom 3 units under the baseline. Items without a numbered word do not
    // count.
    if (achou) r.fundo = std::max(r.fundo, t->y + t->font.size * 96.0 / 72.0 * 0.25);
  }
  return r;
}

// Pages on which `banda` printed.
std::set<int>& PaginasDe(TRetratoTeste& t, Band& banda, std::set<int>& paginas) {
  // Call this before Preparar, because the pages are recorded while the report runs. The handler
  // keeps references to the form holder and to the set, so both must still exist during the run.
  // Assigning it replaces any earlier OnAfterPrint handler of the same band.
  banda.OnAfterPrint = [&t, &paginas](Band&) { paginas.insert(t.form->RLNFe.PageNumber()); };
  return paginas;
}

TEST(RetratoDadosAdicionais, IssqnBoxWhenAskedOrWhenTheNoteHasServices) {
  struct Caso {
    bool exibe;
    double vServ;
    std::string IM;
    bool visivel;
  };
  // The box prints when the setting asks for it, or when the note has both a service value and a
  // municipal registration. The second and third cases each lack one of the two. The last shows
  // that the setting suffices, with zeros printed as "0,00" and not left blank.
  const Caso casos[] = {
      {false, 100, "4455667", true},
      {false, 100, "", false},
      {false, 0, "4455667", false},
      {true, 0, "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.exibe) + " " + std::to_string(c.vServ) + " '" + c.IM + "'");
    TRetratoTeste t;
    t.danfe.ExibeDadosISSQN = c.exibe;
    t.nota.Total.ISSQNtot.vServ = C(c.vServ);
    t.nota.Total.ISSQNtot.vBC = C(c.vServ / 2);
    // For a service value of 100 this gives 1234.5, large enough to show the thousands separator:
    // "1.234,50".
    t.nota.Total.ISSQNtot.vISS = C(c.vServ * 12.345);
    t.nota.Emit.IM = c.IM;
    std::set<int> paginas;
    PaginasDe(t, *t.form->rlbISSQN, paginas);
    t.Preparar();
    EXPECT_EQ(t.form->rlbISSQN->Visible(), c.visivel);
    EXPECT_EQ(paginas, c.visivel ? std::set<int>{1} : std::set<int>{});
    if (!c.visivel) continue;
    EXPECT_EQ(t.Texto("rllISSQNValorServicos"), c.vServ ? "100,00" : "0,00");
    EXPECT_EQ(t.Texto("rllISSQNBaseCalculo"), c.vServ ? "50,00" : "0,00");
    EXPECT_EQ(t.Texto("rllISSQNValorISSQN"), c.vServ ? "1.234,50" : "0,00");
    EXPECT_EQ(t.Texto("rllISSQNInscricao"), c.IM);
  }
}

TEST(RetratoDadosAdicionais, TextTallerThanTheBoxGoesOnAfterTheItems) {
  for (bool primeiraPagina : {false, true}) {
    SCOPED_TRACE(primeiraPagina ? "continuation allowed on page 1" : "continuation on page 2");
    TRetratoTeste t;
    const std::string texto = Palavras(500);
    t.nota.InfAdic.infCpl = texto;
    t.nota.Det.New().Prod.xProd = "Item";
    t.danfe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = primeiraPagina;
    std::set<int> paginas;
    PaginasDe(t, *t.form->rlbContinuacaoInformacoesComplementares, paginas);
    const report::PreparedReport& p = t.Preparar();

    // The box keeps the words that fit in 120 units: one word more would not.
    auto& dados = t.Ctl<Memo>("rlmDadosAdicionais");
    auto& continuacao = t.Ctl<Memo>("rlmContinuacaoDadosAdicionais");
    const std::string mantido = dados.Text();
    const std::string resto = continuacao.Text();
    ASSERT_FALSE(mantido.empty());
    ASSERT_FALSE(resto.empty());
    EXPECT_EQ(mantido + " " + resto, texto);  // the blank at the cut belongs to neither
    EXPECT_LE(dados.TextHeight(), 120);
    auto& medidor = t.Ctl<Memo>("rlmDadosAdicionaisAuxiliar");
    // Puts the kept text plus the first word of the rest into the auxiliary memo and measures it.
    // Passing 120 proves that the cut was made as late as possible; the limit checked above would
    // also be met by a box that kept far too little. Both texts were copied beforehand, so this
    // does not disturb them.
    medidor.SetText(mantido + " " + resto.substr(0, resto.find(' ')));
    EXPECT_GT(medidor.TextHeight(), 120);

    // The continuation prints once, framed, on page 2 unless page 1 is allowed.
    EXPECT_TRUE(t.form->rlbContinuacaoInformacoesComplementares->Visible());
    EXPECT_EQ(paginas, std::set<int>{primeiraPagina ? 1 : 2});
    EXPECT_EQ(p.PageCount(), primeiraPagina ? 1 : 2);
    EXPECT_EQ(t.Ctl("LinhaDCInferior").Top(), continuacao.Bottom() + 2);
    // Both border lines belong to the frame, hence the extra unit: with the top line at 0 and the
    // bottom line at 50, the side lines are 51 high.
    const int moldura = t.Ctl("LinhaDCInferior").Top() - t.Ctl("LinhaDCSuperior").Top() + 1;
    EXPECT_EQ(t.Ctl("LinhaDCEsquerda").Height(), moldura);
    EXPECT_EQ(t.Ctl("LinhaDCDireita").Height(), moldura);
    EXPECT_GT(continuacao.WrappedLines().size(), 1u);
  }
}

TEST(RetratoDadosAdicionais, TextsThatNeedNoContinuation) {
  struct Caso {
    const char* nome;
    std::string infCpl;
    bool continua;
    std::string naCaixa;
  };
  const std::string semBrancos(3000, 'x');
  // A semicolon in the note's text becomes a line break in the box. The text of 3000 letters is
  // far too long for the box, and as the split is made only at blanks, none of it can stay there.
  const Caso casos[] = {
      {"empty", "", false, ""},
      {"short, with a line break", "Pedido 4471;Entrega no balcão", false,
       "Pedido 4471\r\nEntrega no balcão"},
      // Nowhere to cut: the whole text goes on, the box stays empty.
      {"no blank at all", semBrancos, true, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetratoTeste t;
    t.nota.InfAdic.infCpl = c.infCpl;
    t.Preparar();
    EXPECT_EQ(t.form->rlbContinuacaoInformacoesComplementares->Visible(), c.continua);
    EXPECT_EQ(t.Ctl<Memo>("rlmDadosAdicionais").Text(), c.naCaixa);
    if (c.continua) {
      EXPECT_EQ(t.Ctl<Memo>("rlmContinuacaoDadosAdicionais").Text(), c.infCpl);
    }
  }
}

TEST(RetratoDadosAdicionais, ContinuationTallerThanAPageRunsOverPages) {
  TRetratoTeste t;
  const int quantas = 4000;
  t.nota.InfAdic.infCpl = Palavras(quantas);
  t.nota.Det.New().Prod.xProd = "Item";
  const report::PreparedReport& p = t.Preparar();
  ASSERT_GE(p.PageCount(), 3);

  // Every word once, in order, and nothing below the bottom margin.
  std::vector<std::string> todas;
  const double margemInferior = t.form->RLNFe.PageHeight() - report::MmToWholeUnits(t.danfe.MargemInferior);
  for (int i = 0; i < p.PageCount(); ++i) {
    const TPalavrasPagina pagina = PalavrasImpressas(p.pages[static_cast<std::size_t>(i)]);
    // A page without words would mean that the continuation left a gap or opened a page for
    // nothing.
    EXPECT_FALSE(pagina.palavras.empty()) << "page " << i + 1;
    EXPECT_LE(pagina.fundo, margemInferior) << "page " << i + 1;
    todas.insert(todas.end(), pagina.palavras.begin(), pagina.palavras.end());
  }
  // The count has to be settled before the loop indexes the list up to quantas. The loop then
  // stops at the first wrong word, so one shifted word does not produce thousands of failures.
  ASSERT_EQ(static_cast<int>(todas.size()), quantas);
  for (int i = 0; i < quantas; ++i) ASSERT_EQ(todas[static_cast<std::size_t>(i)], Palavra(i + 1));
}

TEST(RetratoDadosAdicionais, GrowingModeBoxFollowsItsText) {
  struct Caso {
    const char* nome;
    std::string infCpl, xMsg;
  };
  const Caso casos[] = {
      {"one line", "Pedido 4471", ""},
      {"twenty lines", Palavras(300), "Mensagem do fisco"},
      // The authority's message is taller than the complementary text: the
      // box holds it too.
      {"taller message", "Pedido 4471", Palavras(60)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetratoTeste t;
    t.danfe.ExpandirDadosAdicionaisAuto = true;
    t.danfe.Sistema = "Sistema de teste";
    t.danfe.Usuario = "ANA";
    t.nota.InfAdic.infCpl = c.infCpl;
    t.nota.procNFe.xMsg = c.xMsg;
    int topo = 0;
    t.form->rlbDadosAdicionais->OnAfterPrint = [&](Band& b) { topo = b.Top(); };
    t.Preparar();

    EXPECT_FALSE(t.form->rlbContinuacaoInformacoesComplementares->Visible());
    auto& dados = t.Ctl<Memo>("rlmDadosAdicionais");
    EXPECT_EQ(dados.Text(), c.infCpl);
    // The taller of the two texts sets the height. With a text of 15 units the box is 36 high and
    // runs from 20 to 56, the system and print lines start at 56, and the band ends at 64, which
    // is both 49 + 15 and 56 + 8.
    const int texto = std::max(dados.TextHeight(), t.Ctl<Memo>("rlmDadosFisco").TextHeight());
    const auto& caixa = t.Ctl("RLDraw50");
    EXPECT_EQ(caixa.Height(), texto + 21);
    EXPECT_EQ(t.Ctl("RLDraw51").Height(), caixa.Height());
    EXPECT_EQ(t.Ctl("rllSistema").Top(), caixa.Bottom());
    EXPECT_EQ(t.Ctl("rllUsuario").Top(), caixa.Bottom());
    if (std::string(c.nome) == "one line") {
      EXPECT_LE(caixa.Height(), 36);
    }
    // The band ends right under the two lines (169 - 120 + the text, short
    // texts included), on the bottom margin.
    const Band& banda = *t.form->rlbDadosAdicionais;
    EXPECT_EQ(banda.PrintedHeight(), 49 + texto);
    EXPECT_EQ(banda.PrintedHeight(), caixa.Bottom() + 8);
    // The top was recorded by the handler as the band printed. Adding the printed height has to
    // land exactly on the bottom margin, so a taller text moves the band's top upwards and not its
    // end downwards.
    EXPECT_EQ(topo + banda.PrintedHeight(),
              t.form->RLNFe.PageHeight() - report::MmToWholeUnits(t.danfe.MargemInferior));
  }
}

TEST(RetratoDadosAdicionais, GrowingModeStopsAtWhatPageOneCanHold) {
  TRetratoTeste t;
  t.danfe.ExpandirDadosAdicionaisAuto = true;
  const int quantas = 3000;
  t.nota.InfAdic.infCpl = Palavras(quantas);
  t.nota.Det.New().Prod.xProd = "Item";
  std::set<int> itens, continuacao;
  PaginasDe(t, *t.form->rlbItens, itens);
  PaginasDe(t, *t.form->rlbContinuacaoInformacoesComplementares, continuacao);
  int topoDados = 0, fimCabecalhoItens = 0;
  t.form->rlbDadosAdicionais->OnAfterPrint = [&](Band& b) { topoDados = b.Top(); };
  t.form->rlbCabecalhoItens->OnAfterPrint = [&](Band& b) {
    // The items header can print again on later pages, so the position is taken from page 1 only;
    // a later page would overwrite it with a value that has nothing to do with the box.
    if (t.form->RLNFe.PageNumber() == 1) fimCabecalhoItens = b.Top() + b.PrintedHeight();
  };
  const report::PreparedReport& p = t.Preparar();

  // Page 1 keeps its bands and its first item; the box stays below them.
  EXPECT_EQ(itens, std::set<int>{1});
  EXPECT_GT(topoDados, fimCabecalhoItens);
  EXPECT_GT(t.Ctl("RLDraw50").Height(), 136);
  EXPECT_EQ(continuacao, std::set<int>{2});
  std::vector<std::string> todas;
  for (const report::Page& page : p.pages) {
    const TPalavrasPagina pagina = PalavrasImpressas(page);
    todas.insert(todas.end(), pagina.palavras.begin(), pagina.palavras.end());
  }
  // The words of all pages are counted together, box and continuation alike, so that text lost or
  // repeated at the cut shows up as a wrong total. Their order is checked in
  // ContinuationTallerThanAPageRunsOverPages.
  EXPECT_EQ(static_cast<int>(todas.size()), quantas);
}

TEST(RetratoDadosAdicionais, PrintSystemAndAuthorityLines) {
  {
    TRetratoTeste t;
    t.danfe.Usuario = "MARTA";
    t.danfe.Sistema = "Orvix - 11 3333-4444";
    t.nota.procNFe.xMsg = "Mensagem de interesse do contribuinte";
    t.Preparar();
    EXPECT_TRUE(t.Ctl("rllUsuario").Visible());
    // The print time changes with each run, so a pattern is used in place of a fixed text.
    // regex_match must cover the whole text, which also proves that nothing follows the user's
    // name.
    EXPECT_TRUE(std::regex_match(
        t.Texto("rllUsuario"),
        std::regex("DATA / HORA DA IMPRESSÃO: [0-3][0-9]/[01][0-9]/20[0-9]{2} [0-2][0-9]:[0-5][0-9]:[0-5][0-9] - MARTA")))
        << t.Texto("rllUsuario");
    EXPECT_TRUE(t.Ctl("rllSistema").Visible());
    EXPECT_EQ(t.Texto("rllSistema"), "Orvix - 11 3333-4444");
    EXPECT_EQ(t.Ctl("rllSistema").Right(), 739);  // right-aligned on 739
    EXPECT_EQ(t.Ctl<Memo>("rlmDadosFisco").Text(), "Mensagem de interesse do contribuinte");
  }
  {
    TRetratoTeste t;
    t.danfe.Usuario = "";
    t.danfe.Sistema = "";
    t.Preparar();
    // An empty user hides the whole line, print date and time included, not just the name at its
    // end.
    EXPECT_FALSE(t.Ctl("rllUsuario").Visible());
    EXPECT_FALSE(t.Ctl("rllSistema").Visible());
    EXPECT_TRUE(t.Ctl<Memo>("rlmDadosFisco").Lines().empty());
  }
}

}  // namespace
}  // namespace velmora
