// Report engine throughput: pages per second for a report of many item lines
// (bar code and page numbers in the header, wrapped descriptions that grow
// their line), laid out only, and laid out and written to PDF.
//   build/report_bench [--benchmark_filter=...] [--keep=FILE.pdf]
#include <benchmark/benchmark.h>


#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "report/PdfExport.h"
#include "report/Report.h"

namespace {

using namespace velmora::report;

// Set by main before the benchmarks run; while it is empty the PDF goes to the temporary folder.
std::string keepPath;

// Returns a report that can be laid out again and again. Its callbacks refer to controls created
// here through the report's bands, so they must not be used after the report is gone.
std::unique_ptr<Report> BuildReport(int items) {
  auto report = std::make_unique<Report>("Itens");
  report->SetMargins(7, 7, 7, 7);
  report->SetTitle("Itens");
  report->SetFont(Font{"Arial", 6});

  Band& head = report->Add<Band>("head", BandKind::Header);
  head.SetHeight(60);
  head.Add<Draw>("box").SetBounds(0, 0, 740, 56);
  Label& title = head.Add<Label>("title");
  title.SetFont(Font{"Arial", 12, true});
  title.SetBounds(8, 6, 200, 16);
  title.SetText("RELAÇÃO DE ITENS");
  Barcode& code = head.Add<Barcode>("code");
  code.SetBounds(420, 6, 300, 36);
  code.SetText("35240512345678000195550010000012341234567897");
  SystemInfo& page = head.Add<SystemInfo>("page", SystemInfoKind::PageNumber);
  page.SetBounds(8, 30, 40, 12);
  page.SetText("FL. ");
  SystemInfo& last = head.Add<SystemInfo>("last", SystemInfoKind::LastPageNumber);
  last.SetBounds(48, 30, 30, 12);
  last.SetText("/");

  Band& row = report->Add<Band>("row");
  row.SetHeight(12);
  Label& number = row.Add<Label>("number");
  number.SetBounds(2, 1, 40, 10);
  Memo& description = row.Add<Memo>("description");
  description.SetBounds(46, 1, 400, 10);
  // Lets a wrapped description make its row taller than the 12 set above, which is why the lines
  // below are aligned to the row instead of keeping their fixed size.
  description.SetExpandsSite(true);
  Label& value = row.Add<Label>("value");
  value.SetAlignment(TextAlign::Right);
  value.SetBounds(640, 1, 96, 10);
  // The separators fall in the gaps between columns: the number ends at 42, the description runs
  // from 46 to 446 and the value ends at 736.
  for (int x : {44, 450, 738}) {
    std::string name = "line";  // (not "line" + ...: GCC 12 warns falsely on that form)
    name += std::to_string(x);
    Draw& line = row.Add<Draw>(name, DrawKind::VerticalLine);
    line.SetBounds(x, 0, 1, 12);
    line.SetAlignInParent(ControlAlign::Height);
  }
  Draw& under = row.Add<Draw>("under", DrawKind::HorizontalLine);
  under.SetBounds(0, 11, 740, 1);
  under.SetAlignInParent(ControlAlign::BottomOnly);

  // Carries the record number from the data callback to the print callback. It is shared because
  // both callbacks outlive this function, and a row shows the right item only if its record is
  // announced before it is printed.
  auto current = std::make_shared<int>(0);
  report->OnDataRecord = [current, items](Report&, int rec, int, bool& eof, RecordAction&) {
    *current = rec;
    // With 2000 items, record 2000 is still printed and record 2001 ends the data.
    eof = rec > items;
  };
  // All texts derive from the record number, so each layout pass yields the same pages. Every
  // fourth description is long enough to wrap: item 4 gets the packaging text and the value
  // "12,50", item 5 the short text and "15,50".
  row.OnBeforePrint = [current, &number, &description, &value](Band&, bool&) {
    int n = *current;
    number.SetText(std::to_string(n));
    std::string text = "PRODUTO " + std::to_string(n) + " - PARAFUSO SEXTAVADO ZINCADO M8 X 40";
    if (n % 4 == 0) text += " - EMBALAGEM COM CEM UNIDADES, LOTE DE FABRICAÇÃO E VALIDADE NA ETIQUETA DA CAIXA";
    description.SetText(text);
    value.SetText(std::to_string(n * 3) + ",50");
  };
  return report;
}

void BM_LayoutPages(benchmark::State& state) {
  auto report = BuildReport(static_cast<int>(state.range(0)));
  int pages = 0;
  // The same report is prepared anew each time, with no reset needed, since the shared record
  // number is overwritten as records arrive. Pages add up over all iterations, as the rate below
  // divides the total by the total time.
  for (auto _ : state) pages += report->Prepare().PageCount();
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutPages)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LayoutAndWritePdf(benchmark::State& state) {
  auto report = BuildReport(static_cast<int>(state.range(0)));
  PdfExport pdf;
  pdf.fileName = keepPath.empty() ? (std::filesystem::temp_directory_path() / "velmora_report_bench.pdf").string() : keepPath;
  pdf.info.title = "Itens";
  int pages = 0;
  for (auto _ : state) {
    // Lays the report out and writes it, so the page count can be read from the prepared pages
    // afterwards. Each iteration uses the same file name.
    pdf.ExportReport(*report);
    pages += report->Prepared().PageCount();
  }
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutAndWritePdf)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Read before the library handles the arguments. The 7 is the length of "--keep="; if the option
  // is repeated the last one wins, and with nothing after the sign the temporary file is used.
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--keep=", 7) == 0) keepPath = argv[i] + 7;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
