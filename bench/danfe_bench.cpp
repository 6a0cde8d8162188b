// DANFE throughput, in one process: the time to lay out and write the PDF of
// one typical note (a real sample of 15 items), also with the reading of its
// file, and pages per second for a note of 990 items, laid out only and laid
// out and written to PDF. Each iteration creates a fresh portrait form, as
// the driver does per note. The landscape layout: the typical note's PDF and
// the 990-item note laid out. The simplified (roll) layout: the typical note's
// PDF, and a note of 57 items (one page about 70 cm long) laid out only and
// written to PDF. The example note's items repeated to 990 (14 pages), read,
// laid out and written; and every sample note written in one process.
//   build/danfe_bench [--benchmark_filter=...] [--keep=FOLDER]
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLPaisagem.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLSimplificado.h"
#include "nfe/VelNFe.h"
#include "report/PdfExport.h"
#include "util/VelMemoria.h"

namespace {

using namespace velmora;

std::string keepFolder;

std::string Folder() {
  return keepFolder.empty() ? (std::filesystem::temp_directory_path() / "velmora_danfe_bench").string()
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

// The typical note on a fresh form, laid out only (0) or laid out and
// written (1), without the driver's preparation of the form.
void BM_TypicalNoteLayout(benchmark::State& state) {
  Componentes c;
  if (!c.nfe.NotasFiscais().LoadFromFile(VELMORA_SAMPLES_DIR "/v200-nfeproc-15-itens-3-volumes.xml")) {
    state.SkipWithError("sample not found");
    return;
  }
  for (auto _ : state) Gerar<TfrlDANFeRLRetrato>(c.nfe.NotasFiscais()[0].NFe, c.danfe, state.range(0) != 0, "tipica.pdf");
}
BENCHMARK(BM_TypicalNoteLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The PDF writer alone: the first note's prepared portrait pages to PDF
// bytes in memory (fonts subset, content written and compressed), no file.
void PdfBytesOfFirstNote(benchmark::State& state, Componentes& c) {
  TfrlDANFeRLRetrato form;
  form.fpNFe = &c.nfe.NotasFiscais()[0].NFe;
  form.fpDANFe = &c.danfe;
  const report::PreparedReport& pages = form.RLNFe.Prepare();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = report::PdfBytes(pages, {}).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["pages"] = pages.PageCount();
  state.counters["time/page"] = benchmark::Counter(pages.PageCount(), benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

// The typical note's page.
void BM_TypicalNotePdfBytes(benchmark::State& state) {
  Componentes c;
  if (!c.nfe.NotasFiscais().LoadFromFile(VELMORA_SAMPLES_DIR "/v200-nfeproc-15-itens-3-volumes.xml")) {
    state.SkipWithError("sample not found");
    return;
  }
  PdfBytesOfFirstNote(state, c);
}
BENCHMARK(BM_TypicalNotePdfBytes)->Unit(benchmark::kMillisecond);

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

// The example note's items repeated up to 990 (14 pages), read from the
// text and laid out and written on a fresh form each iteration.
std::string ExampleNoteWithItems(int count) {
  std::ifstream in(VELMORA_SOURCE_DIR "/src/app/Docs/35240327415608000133550010000012341482135792-nfe.xml");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t first = text.find("<det ");
  const std::size_t last = text.rfind("</det>");
  if (first == std::string::npos || last == std::string::npos) return {};
  std::vector<std::string> items;
  for (std::size_t at = first; at < last;) {
    std::size_t end = text.find("</det>", at) + 6;
    std::string item = text.substr(at, end - at);
    item.erase(0, item.find('>'));  // drops `<det nItem="n"`
    items.push_back(std::move(item));
    at = text.find("<det ", end);
  }
  std::string repeated;
  for (int i = 0; i < count; ++i)
    repeated += "<det nItem=\"" + std::to_string(i + 1) + "\"" + items[static_cast<std::size_t>(i) % items.size()];
  return text.substr(0, first) + repeated + text.substr(last + 6);
}

void BM_ExampleNote990ItemsLoadAndPdf(benchmark::State& state) {
  const std::string xml = ExampleNoteWithItems(990);
  int pages = 0;
  for (auto _ : state) {
    Componentes c;
    c.nfe.NotasFiscais().LoadFromString(xml);
    pages = Gerar<TfrlDANFeRLRetrato>(c.nfe.NotasFiscais()[0].NFe, c.danfe, true, "990-itens-exemplo.pdf");
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ExampleNote990ItemsLoadAndPdf)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The PDF writer alone on a note of 990 items: the example note's items
// (0, 15 pages) or the generated ones (1, 32 pages).
void BM_990ItemsPdfBytes(benchmark::State& state) {
  Componentes c;
  c.nfe.NotasFiscais().LoadFromString(state.range(0) == 0 ? ExampleNoteWithItems(990) : NotaComItens(990));
  PdfBytesOfFirstNote(state, c);
}
BENCHMARK(BM_990ItemsPdfBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every sample file read and every note written, in one process, per note.
void BM_SamplesPdfPerNote(benchmark::State& state) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_SAMPLES_DIR, ec))
    if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
  if (files.empty()) {
    state.SkipWithError("samples not found");
    return;
  }
  std::int64_t notes = 0;
  for (auto _ : state) {
    Componentes c;
    for (const std::string& f : files) {
      try {
        c.nfe.NotasFiscais().LoadFromFile(f);
      } catch (const std::exception&) {
      }
    }
    for (int i = 0; i < c.nfe.NotasFiscais().Count(); ++i) {
      c.danfe.ImprimirDANFEPDF(&c.nfe.NotasFiscais()[i].NFe);
      ++notes;
    }
  }
  state.SetItemsProcessed(notes);
  state.counters["ms/note"] = benchmark::Counter(static_cast<double>(notes) / 1000.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SamplesPdfPerNote)->Unit(benchmark::kMillisecond);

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
  // As the batch modes run: text measured from the font files, no Qt at all,
  // and the process's memory kept as the batch program keeps it.
  velmora::PrepararMemoriaDoLote();
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--keep=", 7) == 0) keepFolder = argv[i] + 7;
  std::filesystem::create_directories(Folder());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
