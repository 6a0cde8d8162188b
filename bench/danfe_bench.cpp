// DANFE throughput, in one process: the time to lay out and write the PDF of
// one typical note (a real sample of 15 items), also with the reading of its
// file, and pages per second for a note of 990 items, laid out only and laid
// out and written to PDF. Each iteration creates a fresh portrait form, as
// the driver does per note. The landscape layout: the typical note's PDF and
// the 990-item note laid out. The simplified (roll) layout: the typical note's
// PDF, and a note of 57 items (one page about 70 cm long) laid out only and
// written to PDF.
//   build/danfe_bench [--benchmark_filter=...] [--keep=FOLDER]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <cstring>
#include <string>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLSimplificado.h"
#include "nfe/VelNFe.h"

namespace {

using namespace velmora;

std::string keepFolder;

std::string Folder() {
  return keepFolder.empty() ? QDir::temp().filePath("velmora_danfe_bench").toStdString()
                            : keepFolder;
}

// A note of `itens` items with the usual groups: ICMS and IPI per item,
// wrapped descriptions on every fourth, additional information on every
// tenth, duplicates, one volume and complementary information.
std::string NotaComItens(int itens) {
  std::string det;
  det.reserve(static_cast<std::size_t>(itens) * 900);
  for (int i = 1; i <= itens; ++i) {
    const std::string n = std::to_string(i);
    std::string xProd = "PARAFUSO SEXTAVADO ZINCADO M8 X " + n;
    if (i % 4 == 0)
      xProd += " - EMBALAGEM COM CEM UNIDADES, LOTE DE FABRICACAO E VALIDADE NA ETIQUETA";
    det +=
        "<det nItem=\"" + n + "\"><prod><cProd>PR" + n + "</cProd><cEAN>SEM GTIN</cEAN><xProd>" +
        xProd +
        "</xProd><NCM>73181500</NCM><CFOP>5102</CFOP><uCom>CX</uCom><qCom>2.0000</qCom>"
        "<vUnCom>37.5000000000</vUnCom><vProd>75.00</vProd><cEANTrib>SEM GTIN</cEANTrib>"
        "<uTrib>CX</uTrib><qTrib>2.0000</qTrib><vUnTrib>37.5000000000</vUnTrib><indTot>1</indTot>"
        "</prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
        "<vBC>75.00</vBC><pICMS>18.00</pICMS><vICMS>13.50</vICMS></ICMS00></ICMS>"
        "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>75.00</vBC><pIPI>5.00</pIPI>"
        "<vIPI>3.75</vIPI></IPITrib></IPI></imposto>" +
        (i % 10 == 0 ? "<infAdProd>Pedido 4471; lote " + n + "</infAdProd>" : std::string()) +
        "</det>";
  }
  return "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe>"
         "<infNFe versao=\"4.00\" Id=\"NFe35240512345678000195550010000012341234567897\">"
         "<ide><cUF>35</cUF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie>"
         "<nNF>1234</nNF><dhEmi>2024-05-10T09:15:00-03:00</dhEmi><tpNF>1</tpNF><tpImp>1</tpImp>"
         "<tpEmis>1</tpEmis><tpAmb>1</tpAmb></ide>"
         "<emit><CNPJ>12345678000195</CNPJ><xNome>FERRAGENS LUMIAR LTDA</xNome><enderEmit>"
         "<xLgr>RUA DAS ACACIAS</xLgr><nro>45</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
         "<xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><fone>1133334444</fone></enderEmit>"
         "<IE>111222333444</IE><CRT>3</CRT></emit>"
         "<dest><CNPJ>98765432000110</CNPJ><xNome>CONSTRUTORA VALE VERDE LTDA</xNome><enderDest>"
         "<xLgr>AVENIDA BRASIL</xLgr><nro>1000</nro><xBairro>JARDIM</xBairro><cMun>3509502</cMun>"
         "<xMun>CAMPINAS</xMun><UF>SP</UF><CEP>13010000</CEP></enderDest><IE>244555666777</IE></"
         "dest>" +
         det +
         "<total><ICMSTot><vBC>100.00</vBC><vICMS>18.00</vICMS><vProd>100.00</vProd>"
         "<vNF>105.00</vNF></ICMSTot></total>"
         "<transp><modFrete>0</modFrete><vol><qVol>3</qVol><esp>CAIXA</esp><pesoL>12.500</pesoL>"
         "<pesoB>13.000</pesoB></vol></transp>"
         "<cobr><fat><nFat>1234</nFat><vOrig>105.00</vOrig><vLiq>105.00</vLiq></fat>"
         "<dup><nDup>001</nDup><dVenc>2024-06-10</dVenc><vDup>52.50</vDup></dup>"
         "<dup><nDup>002</nDup><dVenc>2024-07-10</dVenc><vDup>52.50</vDup></dup></cobr>"
         "<infAdic><infCpl>Pedido do cliente 4471. Entrega no almoxarifado "
         "central.</infCpl></infAdic>"
         "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
         "<chNFe>35240512345678000195550010000012341234567897</chNFe>"
         "<dhRecbto>2024-05-10T09:16:00-03:00</dhRecbto><nProt>135240000012345</nProt>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso da "
         "NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

struct Componentes {
  TVelNFe nfe;
  TVelNFeDANFeRL danfe;
  Componentes() {
    danfe.SetVelNFe(&nfe);
    danfe.MostraStatus = false;
    danfe.SetPathPDF(Folder() + "/");
  }
};

void TypicalNotePdf(benchmark::State& state, TnfeTipoImpressao tipo) {
  Componentes c;
  c.danfe.SetTipoDANFE(tipo);
  if (!c.nfe.NotasFiscais().LoadFromFile(VELMORA_SAMPLES_DIR
                                         "/v200-nfeproc-15-itens-3-volumes.xml")) {
    state.SkipWithError("sample not found");
    return;
  }
  const TNFe& nota = c.nfe.NotasFiscais()[0].NFe;
  for (auto _ : state) c.danfe.ImprimirDANFEPDF(&nota);
}

void BM_TypicalNotePdf(benchmark::State& state) { TypicalNotePdf(state, TnfeTipoImpressao::tiRetrato); }
BENCHMARK(BM_TypicalNotePdf)->Unit(benchmark::kMillisecond);

void BM_LandscapeTypicalNotePdf(benchmark::State& state) {
  TypicalNotePdf(state, TnfeTipoImpressao::tiPaisagem);
}
BENCHMARK(BM_LandscapeTypicalNotePdf)->Unit(benchmark::kMillisecond);

// The whole way from the file: reading the typical note, laying it out and
// writing its PDF.
void BM_TypicalNoteLoadAndPdf(benchmark::State& state) {
  for (auto _ : state) {
    Componentes c;
    if (!c.nfe.NotasFiscais().LoadFromFile(VELMORA_SAMPLES_DIR "/v200-nfeproc-15-itens-3-volumes.xml")) {
      state.SkipWithError("sample not found");
      return;
    }
    c.danfe.ImprimirDANFEPDF(&c.nfe.NotasFiscais()[0].NFe);
  }
}
BENCHMARK(BM_TypicalNoteLoadAndPdf)->Unit(benchmark::kMillisecond);

// Lays a note out on a fresh form of TForm, as the driver does per note;
// `pdf` also writes the pages to `arquivo` (with the PDF's width
// correction). Returns the number of pages.
template <class TForm>
int Gerar(const TNFe& nota, TVelNFeDANFeRL& danfe, bool pdf, const char* arquivo) {
  TForm form;
  form.fpNFe = &nota;
  form.fpDANFe = &danfe;
  if (pdf) {
    form.fpAuxDiferencaPDF = 10;
    form.RLPDFFilter1.fileName = Folder() + "/" + arquivo;
    form.RLPDFFilter1.ExportReport(form.RLNFe);
  } else {
    form.RLNFe.Prepare();
  }
  return form.RLNFe.Prepared().PageCount();
}

// Pages per second of the 990-item note, each iteration with a fresh form;
// `pdf` also writes the pages.
template <class TForm = TfrlDANFeRLRetrato>
void Pages990(benchmark::State& state, bool pdf) {
  Componentes c;
  c.nfe.NotasFiscais().LoadFromString(NotaComItens(990));
  const TNFe& nota = c.nfe.NotasFiscais()[0].NFe;
  int pages = 0;
  for (auto _ : state) pages += Gerar<TForm>(nota, c.danfe, pdf, "990-itens.pdf");
  state.counters["pages"] = pages / static_cast<double>(state.iterations());
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}

void BM_990ItemsLayout(benchmark::State& state) { Pages990(state, false); }
BENCHMARK(BM_990ItemsLayout)->Unit(benchmark::kMillisecond);

void BM_990ItemsPdf(benchmark::State& state) { Pages990(state, true); }
BENCHMARK(BM_990ItemsPdf)->Unit(benchmark::kMillisecond);

void BM_Landscape990ItemsLayout(benchmark::State& state) { Pages990<TfrlDANFeRLPaisagem>(state, false); }
BENCHMARK(BM_Landscape990ItemsLayout)->Unit(benchmark::kMillisecond);

void BM_SimplifiedTypicalNotePdf(benchmark::State& state) {
  TypicalNotePdf(state, TnfeTipoImpressao::tiSimplificado);
}
BENCHMARK(BM_SimplifiedTypicalNotePdf)->Unit(benchmark::kMillisecond);

// The 57-item note on the roll, each iteration with a fresh form; `pdf`
// also writes its one long page.
void Simplified57(benchmark::State& state, bool pdf) {
  Componentes c;
  c.nfe.NotasFiscais().LoadFromString(NotaComItens(57));
  const TNFe& nota = c.nfe.NotasFiscais()[0].NFe;
  for (auto _ : state) Gerar<TfrlDANFeRLSimplificado>(nota, c.danfe, pdf, "57-itens-bobina.pdf");
}

void BM_Simplified57ItemsLayout(benchmark::State& state) { Simplified57(state, false); }
BENCHMARK(BM_Simplified57ItemsLayout)->Unit(benchmark::kMillisecond);

void BM_Simplified57ItemsPdf(benchmark::State& state) { Simplified57(state, true); }
BENCHMARK(BM_Simplified57ItemsPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--keep=", 7) == 0) keepFolder = argv[i] + 7;
  QDir().mkpath(QString::fromStdString(Folder()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
