// The main window: its stored layout and settings, the print button's flow
// behind a replaced file dialog, the PDF batch with its confirmation
// answers, errors reaching the error box, and a file given on the command
// line.
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <set>

#include "app/MainWindow.h"
#include "app/PreviewDialog.h"
#include "app/AppTestSupport.h"
#include "nfe/NFeDocumentos.h"
#include "util/VelUtil.h"

namespace velmora::app {
namespace {

using velmora::test::ChaveDoc;
using velmora::test::DocumentoNFe;
using namespace app::test;

const QString kFiltroImprimir =
    QStringLiteral("Arquivos NFe (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML");

// Adds nothing to AppTest, from which the tests take the folder pasta_, the file writer Arquivo
// and the records previews_, caixas_ and errosDoRelatorio_. Most tests build a TForm1, put lambdas
// in OpenDialog1.executor, Avisar or Confirmar so that no modal box waits for a person, press a
// button or call its handler, and then read the notes held by VelNFe1 and those records. A lambda
// must be in place before the press that needs it.
class Form1Test : public AppTest {};

TEST_F(Form1Test, WindowAsStored) {
  TForm1 form;
  EXPECT_EQ(form.objectName(), "Form1");
  EXPECT_EQ(form.windowTitle(), "Orvix - (11) 3090-4172");
  // Equal size, minimum and maximum are what keep the window from being resized; changing one of
  // the three alone breaks that.
  EXPECT_EQ(form.size(), QSize(325, 263));
  EXPECT_EQ(form.minimumSize(), QSize(325, 263));
  EXPECT_EQ(form.maximumSize(), QSize(325, 263));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(form.font().family(), "Tahoma");
  EXPECT_EQ(form.font().pixelSize(), 11);

  struct Controle {
    const char* nome;
    const char* pai;
    QRect geometria;  // within the parent
    QString texto;
    int pixels;
    bool negrito;
  };
  // Geometry is relative to the parent, so btnImprimir's y of 49 counts from the top of Panel3,
  // not of the form. The form's direct children stack without gaps: 33 + 212 + 18 = 263, the
  // form's height, so a change to one height has to be made up in another.
  const Controle controles[] = {
      {"Panel1", "Form1", {0, 0, 325, 33}, {}, 11, false},
      {"Label1", "Panel1", {0, 0, 325, 29}, "IMPRIMIR DANFE", 24, true},
      {"Panel3", "Form1", {0, 33, 325, 212}, {}, 11, false},
      {"btnImprimir", "Panel3", {26, 49, 255, 56}, "SELECIONE O XML PARA IMPRIMIR", 11, false},
      {"Label2", "Form1", {0, 245, 325, 18}, "www.orvix.com.br", 15, true},
  };
  for (const Controle& c : controles) {
    SCOPED_TRACE(c.nome);
    // findChild searches the whole tree by object name, so nested controls such as Label1 are
    // found from the form. The ASSERT that follows ends the test on a missing one, because w is
    // dereferenced straight after.
    auto* w = form.findChild<QWidget*>(QString::fromLatin1(c.nome));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), c.pai);
    EXPECT_EQ(w->geometry(), c.geometria);
    EXPECT_EQ(w->font().family(), "Tahoma");
    EXPECT_EQ(w->font().pixelSize(), c.pixels);
    EXPECT_EQ(w->font().bold(), c.negrito);
    QString texto;
    // A control that is neither a label nor a button leaves texto empty, which is what the rows
    // with {} expect.
    if (auto* rotulo = qobject_cast<QLabel*>(w)) {
      texto = rotulo->text();
      EXPECT_TRUE(rotulo->alignment() & Qt::AlignHCenter);
    } else if (auto* botao = qobject_cast<QPushButton*>(w)) {
      texto = botao->text();
    }
    EXPECT_EQ(texto, c.texto);
    // Whatever font stands in for Tahoma, the text fits its control.
    if (!texto.isEmpty()) {
      // The text must leave more than 8 pixels free: on the button, 255 wide, it has to be
      // narrower than 247.
      EXPECT_LT(QFontMetrics(w->font()).horizontalAdvance(texto), w->width() - 8);
    }
  }
  // Tahoma or a close sans-serif in its place.
  const QString desenhada = QFontInfo(form.Label1->font()).family();
  // QFontInfo gives the family really used for drawing, whereas font() above gives only the one
  // asked for. The extra parentheses are needed because the commas inside the braces would
  // otherwise split the macro's argument.
  EXPECT_TRUE((std::set<QString>{"Tahoma", "Liberation Sans", "Arial", "DejaVu Sans"}.count(desenhada)))
      << desenhada.toStdString();

  // The button is the first control reached by Tab.
  QWidget* primeiro = form.nextInFocusChain();
  // The focus chain is a ring that also holds widgets Tab skips, such as labels. The walk passes
  // over those, and stopping at the form itself ends it even when no control accepts Tab.
  while (primeiro != &form && !(primeiro->focusPolicy() & Qt::TabFocus))
    primeiro = primeiro->nextInFocusChain();
  EXPECT_EQ(primeiro, form.btnImprimir);

  // Shown: centred on the screen, cream panels, the button face below them.
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QRect tela = form.screen()->availableGeometry();
  // The distance is the horizontal plus the vertical offset; 2 pixels are allowed because centring
  // an odd size such as 325 by 263 has to round.
  EXPECT_LE((form.geometry().center() - tela.center()).manhattanLength(), 2);
  // The sampled points keep to x = 3, left of the button (x = 26) and of the centred texts. The
  // heights 3 and 200 fall in Panel1 and Panel3, and 250 falls below 245, where the panels end.
  const QImage imagem = form.grab().toImage();
  const QColor creme(255, 251, 240);
  EXPECT_EQ(imagem.pixelColor(3, 3), creme);      // Panel1
  EXPECT_EQ(imagem.pixelColor(3, 200), creme);    // Panel3
  EXPECT_NE(imagem.pixelColor(3, 250), creme);    // form, beside Label2's text
  EXPECT_EQ(imagem.pixelColor(3, 250), form.palette().color(QPalette::Window));
}

TEST_F(Form1Test, SizeNeverChanges) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The size is attacked from three sides: a larger resize, a smaller setGeometry and the native
  // window. The last needs the form shown first, since windowHandle() is null until the native
  // window exists, and needs the events processed before its effect can reach the widget.
  form.resize(500, 400);
  form.setGeometry(QRect(form.pos(), QSize(200, 100)));
  form.windowHandle()->resize(480, 360);  // as a window manager might
  QCoreApplication::processEvents();
  EXPECT_EQ(form.size(), QSize(325, 263));

  bool permitir = true;
  // The handler answers through its last argument, which starts as true here so that only a real
  // refusal can turn it false.
  form.FormCanResize(&form, 600, 500, permitir);
  EXPECT_FALSE(permitir);
}

TEST_F(Form1Test, ComponentsLinkedWithTheStoredSettings) {
  TForm1 form;
  // The link runs both ways: the component knows its report and the report knows its component.
  // Printing depends on the first, as the error test shows by clearing it with SetDANFE(nullptr).
  EXPECT_EQ(form.VelNFe1.GetDANFE(), &form.VelNFeDANFeRL1);
  EXPECT_EQ(form.VelNFeDANFeRL1.VelNFe(), &form.VelNFe1);

  const TConfiguracoesNFe& c = form.VelNFe1.Configuracoes();
  EXPECT_EQ(c.Geral.VersaoDF, TnfeVersaoDF::ve200);
  EXPECT_EQ(c.Geral.FormaEmissao, TnfeTipoEmissao::teContingencia);
  EXPECT_EQ(c.Geral.ModeloDF, TnfeModeloDF::moNFe);
  EXPECT_TRUE(c.Geral.AtualizarXMLCancelado);
  EXPECT_EQ(c.Geral.VersaoQRCode, TnfeVersaoQrCode::veqr000);
  EXPECT_EQ(c.WebServices.Ambiente, TnfeTipoAmbiente::taHomologacao);
  EXPECT_EQ(c.WebServices.UF, "SP");
  EXPECT_EQ(c.WebServices.AguardarConsultaRet, 15000u);
  EXPECT_TRUE(c.WebServices.AjustaAguardaConsultaRet);
  EXPECT_EQ(c.WebServices.TimeOut, 20000);
  EXPECT_EQ(c.WebServices.QuebradeLinha, "|");
  EXPECT_EQ(form.VelNFe1.Configuracoes().Arquivos.PathSalvar(), ApplicationPath() + "Docs/");
  // New notes take the stored issue type.
  EXPECT_EQ(form.VelNFe1.NotasFiscais().Add().NFe.Ide.tpEmis, TnfeTipoEmissao::teContingencia);

  const TVelNFeDANFeRL& d = form.VelNFeDANFeRL1;
  EXPECT_EQ(d.Sistema, std::string("Orvix Vezizozedir - ") + fabricante::kTelefone);
  for (double margem : {d.MargemSuperior, d.MargemInferior, d.MargemEsquerda, d.MargemDireita})
    EXPECT_DOUBLE_EQ(margem, 0.7);
  EXPECT_EQ(d.CasasDecimais.Formato, TDetFormato::tdetInteger);
  EXPECT_EQ(d.CasasDecimais.qCom(), 4);
  EXPECT_EQ(d.CasasDecimais.vUnCom(), 4);
  EXPECT_EQ(d.CasasDecimais.MaskqCom, "###,###,###,##0.00");
  EXPECT_EQ(d.CasasDecimais.MaskvUnCom, "###,###,###,##0.00");
  EXPECT_TRUE(d.ExpandirDadosAdicionaisAuto);
  EXPECT_FALSE(d.ExibeResumoCanhoto);
  EXPECT_TRUE(d.AlterarEscalaPadrao);
  EXPECT_TRUE(d.MostraPreview);
  EXPECT_TRUE(d.MostraStatus);
  EXPECT_EQ(d.TipoDANFE(), TnfeTipoImpressao::tiRetrato);
}

TEST_F(Form1Test, ImprimirLoadsTheChosenFileInPlaceOfTheNotesHeld) {
  TForm1 form;
  // A note is already held, so the count of 2 checked further down proves that the chosen file
  // replaced it; adding to the list would give 3.
  form.VelNFe1.NotasFiscais().LoadFromFile(Arquivo("antiga-nfe.xml", DocumentoNFe({.nNF = 7})));
  // Two complete nfeProc documents one after the other, parted by a line break, so the file has no
  // single root element. The loader has to find both and keep their order.
  const std::string duas = Arquivo(
      "duas.xml", DocumentoNFe({.nNF = 11, .raiz = "nfeProc"}) + "\r\n" +
                      DocumentoNFe({.nNF = 12, .itens = 2, .raiz = "nfeProc"}));
  TOpenDialog visto;
  // The executor takes the place of the modal dialog: it sets FileName and returns true for an
  // accepted choice, false for a cancelled one. The dialog is copied before FileName is set, so
  // visto keeps the settings exactly as the button's handler prepared them.
  form.OpenDialog1.executor = [&](TOpenDialog& dialogo) {
    visto = dialogo;
    dialogo.FileName = QString::fromStdString(duas);
    return true;
  };
  form.btnImprimirClick(form.btnImprimir);

  EXPECT_EQ(visto.Title, "Selecione a NFe");
  EXPECT_EQ(visto.DefaultExt, "*.XML");
  EXPECT_EQ(visto.Filter, kFiltroImprimir);
  EXPECT_EQ(visto.InitialDir.toStdString(), ApplicationPath() + "Docs/");

  TNotasFiscais& notas = form.VelNFe1.NotasFiscais();
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas[0].NumID(), ChaveDoc(11));
  EXPECT_EQ(notas[1].NumID(), ChaveDoc(12));
  EXPECT_EQ(notas[1].NomeArq, duas);

  // One preview holding both DANFEs, each numbered from 1.
  ASSERT_EQ(previews_.size(), 1u);
  const PreviewVisto& p = previews_[0];
  ASSERT_GE(p.paginas, 2);
  EXPECT_EQ(p.relatorios.front(), 0);
  EXPECT_EQ(p.relatorios.back(), 1);
  // relatorios[i] tells which DANFE page i belongs to and numeros[i] its printed number. With
  // relatorios 0, 0, 1 the pages checked are the first and the third, and both must be numbered 1.
  // The test for i == 0 comes first so that i - 1 never goes below zero.
  for (int i = 0; i < p.paginas; ++i)
    if (i == 0 || p.relatorios[i] != p.relatorios[i - 1]) {
      EXPECT_EQ(p.numeros[i], 1);
    }
  EXPECT_TRUE(errosDoRelatorio_.empty());
  EXPECT_TRUE(caixas_.empty());
}

TEST_F(Form1Test, CancellingTheDialogChangesNothing) {
  TForm1 form;
  form.VelNFe1.NotasFiscais().LoadFromFile(Arquivo("antiga-nfe.xml", DocumentoNFe({.nNF = 7})));
  int chamadas = 0;
  form.OpenDialog1.executor = [&](TOpenDialog&) {
    ++chamadas;
    return false;
  };
  // The held note must survive a cancelled dialog, so this handler may clear the list only once a
  // file is confirmed. The PDF handler differs: it clears before its first dialog.
  form.btnImprimirClick(form.btnImprimir);
  EXPECT_EQ(chamadas, 1);
  ASSERT_EQ(form.VelNFe1.NotasFiscais().Count(), 1);
  EXPECT_EQ(form.VelNFe1.NotasFiscais()[0].NumID(), ChaveDoc(7));
  EXPECT_TRUE(previews_.empty());
}

// Enter on the focused button picks a file, as Space and a click do; a file
// without any NF-e says so in a box instead of doing nothing.
TEST_F(Form1Test, EnterPicksAFileAndAFileWithoutNFeIsTold) {
  TForm1 form;
  Application::SetTitle("Vav");
  std::vector<CaixaVista> avisos;
  // Takes the place of the notice box and keeps each title and text, so the key presses below are
  // not held up by a modal window.
  form.Avisar = [&](const QString& titulo, const QString& texto) { avisos.push_back({titulo, texto}); };
  const std::string vazio = Arquivo("pedido.xml", "<pedido><item>1</item></pedido>");
  int escolhas = 0;
  form.OpenDialog1.executor = [&](TOpenDialog& dialogo) {
    ++escolhas;
    dialogo.FileName = QString::fromStdString(vazio);
    return true;
  };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.btnImprimir->setFocus();
  // Three keys must give exactly three choices, so a press handled twice, once by the button and
  // once by the form, would show as a fourth.
  for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(form.btnImprimir, tecla);
  EXPECT_EQ(escolhas, 3);
  ASSERT_EQ(avisos.size(), 3u);
  EXPECT_EQ(avisos[0].titulo, "Vav");
  EXPECT_TRUE(avisos[0].texto.contains("pedido.xml")) << avisos[0].texto.toStdString();
  EXPECT_TRUE(avisos[0].texto.contains("não contém nenhuma NF-e"));
  EXPECT_TRUE(previews_.empty());

  // A file with a note says nothing.
  const std::string nota = Arquivo("boa-nfe.xml", DocumentoNFe({.nNF = 5}));
  form.OpenDialog1.executor = [&](TOpenDialog& dialogo) {
    dialogo.FileName = QString::fromStdString(nota);
    return true;
  };
  form.btnImprimirClick(form.btnImprimir);
  // Still the three notices from the keys, and the first preview: the passes without a note opened
  // none.
  EXPECT_EQ(avisos.size(), 3u);
  EXPECT_EQ(previews_.size(), 1u);
}

// The real dialog gets the stored settings: the title, the two filters
// with the first selected, the suffix and the folder.
TEST_F(Form1Test, FileDialogTakesTheStoredSettings) {
  TOpenDialog od;
  od.Title = "Selecione a NFe";
  od.DefaultExt = "*.XML";
  od.Filter = kFiltroImprimir;
  od.InitialDir = QString::fromStdString(pasta_.string());
  QFileDialog dialogo;
  // Configurar only copies the settings to the Qt dialog and does not open it, so the result can
  // be read back without a person.
  od.Configurar(dialogo);
  EXPECT_EQ(dialogo.windowTitle(), "Selecione a NFe");
  // The patterns are added in parentheses after the label, even though this label already ends
  // with them. Qt takes the patterns from the last pair, so the repetition in the label does no
  // harm.
  const QStringList filtros{"Arquivos NFe (*-nfe.XML) (*-nfe.XML)", "Arquivos XML (*.XML) (*.XML)"};
  EXPECT_EQ(dialogo.nameFilters(), filtros);
  EXPECT_EQ(dialogo.selectedNameFilter(), "Arquivos NFe (*-nfe.XML)");  // as shown
  // The stored "*.XML" loses its "*." here, because Qt appends the suffix as it stands to a name
  // typed without one.
  EXPECT_EQ(dialogo.defaultSuffix(), "XML");
  EXPECT_EQ(dialogo.fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(dialogo.directory().absolutePath().toStdString(), pasta_.string());

  // The examples, when given, are added to the side bar's own places.
  QFileDialog comExemplos;
  // The side bar's places differ between systems, so they are read before Configurar and the
  // expected list is built from them, with the examples folder last.
  const QList<QUrl> lugares = comExemplos.sidebarUrls();
  od.Exemplos = QStringLiteral("/usr/share/velmora/Exemplos");
  od.Configurar(comExemplos);
  EXPECT_EQ(comExemplos.sidebarUrls(), lugares + QList<QUrl>{QUrl::fromLocalFile(od.Exemplos)});

  // Several patterns of one entry are separated by ';' in the stored text.
  EXPECT_EQ(FiltrosQt("Notas|*.xml;*.XML|Todos|*.*"),
            (QStringList{"Notas (*.xml *.XML)", "Todos (*.*)"}));
}

// Installed, the program is "<prefix>/bin/velmora" and its example note is in
// "<prefix>/share/velmora/Exemplos"; its folder in the user's documents is made
// when the dialog first opens there, and no other folder is.
TEST_F(Form1Test, InstalledProgramFindsItsExamplesAndMakesItsDocumentsFolder) {
  fs::create_directories(pasta_ / "usr/bin");
  fs::create_directories(pasta_ / "usr/share/velmora/Exemplos");
  fs::create_directories(pasta_ / "build");
  const QString raiz = QString::fromStdString(pasta_.string());
  // The examples are looked for beside the program's folder: from "usr/bin/" one level up and down
  // to "usr/share/velmora/Exemplos", which was created above. From "build/" the same step leads to
  // "share/velmora/Exemplos" directly under the root, which does not exist, so the answer is
  // empty.
  EXPECT_EQ(PastaDeExemplos(raiz + "/usr/bin/"), raiz + "/usr/share/velmora/Exemplos");
  EXPECT_EQ(PastaDeExemplos(raiz + "/build/"), QString());

  const std::string docs = (pasta_ / "Documentos/Velmora/").string();
  struct Caso {
    const char* nome;
    bool nosDocumentos;
    std::string pasta;
    bool criada;
  };
  // The folder is created only when two things hold: it is the program's own documents folder, and
  // that folder lies in the user's documents. The second case breaks the first condition and the
  // third case breaks the other.
  const Caso casos[] = {
      {"the program's folder in the documents", true, docs, true},
      {"another folder set in the settings", true, (pasta_ / "outra/").string(), false},
      {"Docs beside the program is not created", false, docs, false},
  };
  for (const Caso& caso : casos) {
    // Both folders are removed before each case; otherwise the one created by the first case would
    // still be there for the third, which expects it missing.
    fs::remove_all(pasta_ / "Documentos");
    fs::remove_all(pasta_ / "outra");
    PrepararPastaInicial(QString::fromStdString(caso.pasta), {docs, docs + "pdf/", caso.nosDocumentos});
    EXPECT_EQ(fs::is_directory(caso.pasta), caso.criada) << caso.nome;
  }
}

TEST_F(Form1Test, ErrorsOfTheButtonReachTheErrorBoxAndTheWindowGoesOn) {
  // A named object, so it lives until the end of the test; a temporary would be gone before the
  // clicks. Only its lifetime matters, hence maybe_unused.
  [[maybe_unused]] const ExcecaoPeloQt excecoesPeloQt;
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const std::string ausente = (pasta_ / "ausente-nfe.xml").string();
  const std::string boa = Arquivo("boa-nfe.xml", DocumentoNFe({.nNF = 41}));
  // The second note lacks its key: the reader stops there.
  const std::string quebrada = Arquivo(
      "quebrada-nfe.xml", DocumentoNFe({.nNF = 42}) + DocumentoNFe({.nNF = 43, .comId = false}));
  std::string escolha;
  // escolha is captured by reference, so each step below changes the chosen file just by assigning
  // to it before the click.
  form.OpenDialog1.executor = [&](TOpenDialog& dialogo) {
    dialogo.FileName = QString::fromStdString(escolha);
    return true;
  };

  // The expected text comes from loading the same missing file without a window, so the test does
  // not depend on how the message is worded. If the loader did not throw, the text would stay
  // empty and the ASSERT would stop the test.
  QString mensagemDoArquivo;
  try {
    TVelNFe nfe;
    nfe.NotasFiscais().LoadFromFile(ausente);
  } catch (const std::exception& e) {
    mensagemDoArquivo = QString::fromUtf8(e.what());
  }
  ASSERT_FALSE(mensagemDoArquivo.isEmpty());

  escolha = ausente;
  QTest::mouseClick(form.btnImprimir, Qt::LeftButton);
  ASSERT_EQ(caixas_.size(), 1u);
  EXPECT_EQ(caixas_[0].titulo, "Vav");
  // The box ends the message with a full stop when it has none; the third error below shows the
  // other case.
  EXPECT_EQ(caixas_[0].texto, mensagemDoArquivo + ".");
  EXPECT_EQ(form.VelNFe1.NotasFiscais().Count(), 0);  // cleared before loading
  EXPECT_TRUE(previews_.empty());

  escolha = quebrada;
  QTest::mouseClick(form.btnImprimir, Qt::LeftButton);
  ASSERT_EQ(caixas_.size(), 2u);
  // The message names the file and the position of the failing note in it, 2ª here, so a user can
  // find it in a file of several.
  EXPECT_EQ(caixas_[1].texto, QString::fromStdString("Erro ao ler o arquivo \"" + quebrada +
                                                     "\": 2ª NF-e do arquivo: Não encontrei o atributo: Id."));
  EXPECT_EQ(form.VelNFe1.NotasFiscais().Count(), 2);  // the failing note stays, partly read
  EXPECT_TRUE(previews_.empty());

  // A message that already ends in a full stop gets none.
  form.VelNFe1.SetDANFE(nullptr);
  escolha = boa;
  QTest::mouseClick(form.btnImprimir, Qt::LeftButton);
  ASSERT_EQ(caixas_.size(), 3u);
  EXPECT_EQ(caixas_[2].texto, "Componente DANFE não associado.");

  // Still usable.
  form.VelNFe1.SetDANFE(&form.VelNFeDANFeRL1);
  QTest::mouseClick(form.btnImprimir, Qt::LeftButton);
  EXPECT_EQ(caixas_.size(), 3u);
  EXPECT_EQ(previews_.size(), 1u);
  EXPECT_TRUE(form.isVisible());
}

// btnGerarPDFClick: the files picked in each pass, the answers to
// "Carregar mais Notas?", and the PDF files written.
TEST_F(Form1Test, GerarPDFLoopsUntilTheAnswerIsNotYes) {
  using B = QMessageBox::StandardButton;
  const std::string a = Arquivo("a-nfe.xml", DocumentoNFe({.nNF = 21}));
  const std::string b = Arquivo("b.xml", DocumentoNFe({.nNF = 22}) + DocumentoNFe({.nNF = 23}));
  struct Caso {
    const char* nome;
    std::vector<std::string> escolhas;  // "" cancels that pass's dialog
    std::vector<B> respostas;
    std::vector<int> notas;  // nNF of the notes loaded, in order
  };
  // Each pass uses one entry of escolhas and one of respostas, so both lists have the same length.
  // In the first case a is loaded, the second dialog is cancelled but the question still comes,
  // then b adds its two notes: 21, 22, 23. Only Yes goes on; No and Cancel both end the loop and
  // still write the notes loaded so far.
  const Caso casos[] = {
      {"Yes, Yes, No with a cancelled pass between", {a, "", b}, {B::Yes, B::Yes, B::No}, {21, 22, 23}},
      {"Cancel ends the loop", {b}, {B::Cancel}, {22, 23}},
      {"no file confirmed: nothing written", {""}, {B::No}, {}},
      {"the same file twice: one PDF, replaced", {a, a}, {B::Yes, B::Cancel}, {21, 21}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case has its own folder, so files from one cannot be counted in another.
    const fs::path pdf = pasta_ / caso.nome;
    TForm1 form;
    form.VelNFeDANFeRL1.SetPathPDF(pdf.string() + "/");
    form.VelNFe1.NotasFiscais().LoadFromFile(Arquivo("antiga-nfe.xml", DocumentoNFe({.nNF = 7})));
    // Both lambdas share this index: the dialog reads it and the question advances it after taking
    // its answer, which keeps choice and answer of a pass together. A loop that ran too long would
    // go past the lists, and at() would throw.
    std::size_t passo = 0;
    std::vector<int> contagemAoAbrir;
    form.OpenDialog1.executor = [&](TOpenDialog& dialogo) {
      EXPECT_EQ(dialogo.Title, "Selecione a NFe");
      EXPECT_EQ(dialogo.DefaultExt, "*-nfe.XML");
      EXPECT_EQ(dialogo.Filter, kFiltroImprimir + "|Todos os Arquivos (*.*)|*.*");
      EXPECT_EQ(dialogo.InitialDir.toStdString(), ApplicationPath() + "Docs/");
      contagemAoAbrir.push_back(form.VelNFe1.NotasFiscais().Count());
      const std::string escolha = caso.escolhas.at(passo);
      dialogo.FileName = QString::fromStdString(escolha);
      return !escolha.empty();
    };
    std::vector<QString> perguntas;
    form.Confirmar = [&](const QString& pergunta) {
      perguntas.push_back(pergunta);
      return caso.respostas.at(passo++);
    };
    form.btnGerarPDFClick(nullptr);

    // One question per pass, cancelled passes included.
    EXPECT_EQ(perguntas, std::vector<QString>(caso.respostas.size(), "Carregar mais Notas?"));
    EXPECT_EQ(contagemAoAbrir.front(), 0);  // cleared before the first dialog
    std::vector<int> notas;
    // A set, because files are named by key: notes 21 and 21 give two entries in notas but a
    // single expected file.
    std::set<std::string> esperados;
    for (int i = 0; i < form.VelNFe1.NotasFiscais().Count(); ++i) {
      notas.push_back(form.VelNFe1.NotasFiscais()[i].NFe.Ide.nNF);
      esperados.insert(ChaveDoc(notas.back()) + "-nfe.pdf");
    }
    EXPECT_EQ(notas, caso.notas);
    std::set<std::string> escritos;
    // With no notes the folder may never be created, and directory_iterator throws on a missing
    // one.
    if (fs::exists(pdf))
      for (const auto& entrada : fs::directory_iterator(pdf)) {
        escritos.insert(entrada.path().filename().string());
        std::ifstream arquivo(entrada.path(), std::ios::binary);
        std::string cabeca(5, '\0');
        arquivo.read(cabeca.data(), 5);
        EXPECT_EQ(cabeca, "%PDF-");
      }
    EXPECT_EQ(escritos, esperados);
    if (caso.notas.empty()) {
      EXPECT_EQ(form.VelNFeDANFeRL1.ArquivoPDF(), "");
    }
    EXPECT_TRUE(previews_.empty());
    EXPECT_TRUE(caixas_.empty());
  }
}

// A file given on the command line opens the preview at once; the window
// stays open when the preview closes.
TEST_F(Form1Test, FileOnTheCommandLineOpensThePreview) {
  const std::string nota = Arquivo("linha-nfe.xml", DocumentoNFe({.nNF = 51, .raiz = "nfeProc"}));
  int paginas = -1;
  bool janelaAbertaDepois = false;
  QTimer vigia;
  vigia.setInterval(20);
  // Executar does not return while the window is open, so the timer does the user's part from
  // inside the event loop. The first tick that finds the preview stores its page count and closes
  // it. A later tick, known by paginas no longer being negative, records whether the main window
  // is still visible and closes it, which lets Executar return.
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* preview = dynamic_cast<PreviewDialog*>(QApplication::activeModalWidget());
    if (preview && paginas < 0) {
      paginas = preview->Paginas();
      preview->reject();
      return;
    }
    if (paginas < 0) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TForm1*>(w)) {
        janelaAbertaDepois = form->isVisible();
        form->close();
      }
  });
  vigia.start();
  QTimer::singleShot(20000, qApp, [] { QApplication::closeAllWindows(); });  // never hang

  EXPECT_EQ(Application::Instance()->Executar({QString::fromStdString(nota)}), 0);
  EXPECT_EQ(paginas, 1);
  EXPECT_TRUE(janelaAbertaDepois);
  EXPECT_TRUE(caixas_.empty());
}

// The example placed in "Docs" for a first try is an authorised note that
// prints without errors.
TEST_F(Form1Test, ExampleNoteInDocsPrints) {
  const fs::path docs =
      (fs::path(VELMORA_FIXTURES_DIR) / ".." / ".." / ".." / "src" / "app" / "Docs").lexically_normal();
  std::vector<fs::path> exemplos;
  for (const auto& entrada : fs::directory_iterator(docs)) exemplos.push_back(entrada.path());
  // Exactly one file is allowed in the folder: another one added there fails this test. The ASSERT
  // also guards the exemplos[0] below.
  ASSERT_EQ(exemplos.size(), 1u);
  const std::string nome = exemplos[0].filename().string();
  // 44 digits of the key plus the 8 characters of "-nfe.xml": 52 in all.
  ASSERT_EQ(nome.size(), 44 + std::string("-nfe.xml").size());
  // The key's last digit checks the other 43 (weights 2 to 9 from the right).
  int soma = 0;
  // Position 42, the digit just before the check digit, weighs 2; the weight grows to 9 at
  // position 35 and starts again at 2 at position 34.
  for (int i = 42, peso = 2; i >= 0; --i, peso = peso == 9 ? 2 : peso + 1)
    soma += (nome[static_cast<std::size_t>(i)] - '0') * peso;
  // The digit is 11 minus the remainder by 11: a remainder of 4 gives 7. Remainders 0 and 1 would
  // give 11 and 10, which are not single digits, so they give 0.
  EXPECT_EQ(nome[43] - '0', soma % 11 < 2 ? 0 : 11 - soma % 11);

  TForm1 form;
  form.OpenDialog1.executor = [&](TOpenDialog& dialogo) {
    // Takes the pattern out of the first filter: the text after the last '(' is "*-nfe.XML)", and
    // dropping its final character leaves "*-nfe.XML". QDir::match ignores case, so the lower-case
    // ".xml" of the example matches.
    EXPECT_TRUE(QDir::match(FiltrosQt(dialogo.Filter).front().section(u'(', -1).chopped(1),
                            QString::fromStdString(nome)));
    dialogo.FileName = QString::fromStdString(exemplos[0].string());
    return true;
  };
  form.btnImprimirClick(form.btnImprimir);
  const TNotasFiscais& notas = form.VelNFe1.NotasFiscais();
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas[0].NumID(), nome.substr(0, 44));
  EXPECT_EQ(notas[0].cStat(), 100);
  EXPECT_EQ(notas[0].NFe.Det.Count(), 4);
  ASSERT_EQ(previews_.size(), 1u);
  EXPECT_EQ(previews_[0].paginas, 1);
  // The streamed part runs only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errosDoRelatorio_.empty()) << errosDoRelatorio_.front();
}

}  // namespace
}  // namespace velmora::app
