// Reading speed: NF-e files to filled document models.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "document/nfeNFeR.h"
#include "nfe/VelNFe.h"

namespace {

using velmora::TVelNFe;

// An invented note with `itens` items, each with the product and tax groups a
// typical item carries.
std::string NotaComItens(int itens) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc versao="4.00" xmlns="http://www.portalfiscal.inf.br/nfe">)"
      R"(<NFe><infNFe versao="4.00" Id="NFe35240112345678000195550010000012341000012340">)"
      "<ide><cUF>35</cUF><natOp>Venda de mercadoria</natOp><mod>55</mod><serie>1</serie>"
      "<nNF>1234</nNF><dhEmi>2024-01-15T10:30:00-03:00</dhEmi><tpNF>1</tpNF><tpImp>1</tpImp>"
      "<tpEmis>1</tpEmis><tpAmb>1</tpAmb></ide>"
      "<emit><CNPJ>12345678000195</CNPJ><xNome>Ferragens Lumiar Ltda</xNome><enderEmit>"
      "<xLgr>Rua das Acácias</xLgr><nro>45</nro><xBairro>Centro</xBairro><cMun>3550308</cMun>"
      "<xMun>São Paulo</xMun><UF>SP</UF><CEP>01310100</CEP></enderEmit><IE>123456789012</IE>"
      "<CRT>3</CRT></emit><dest><CNPJ>98765432000110</CNPJ><xNome>Oficina Serra Azul Ltda</xNome>"
      "<enderDest><xLgr>Av. Brasil</xLgr><nro>1000</nro><xMun>Campinas</xMun><UF>SP</UF>"
      "</enderDest></dest>";
  // The number n goes into the item's number, product code, description and additional
  // information, so no two items carry the same text. Amounts are the same in each and agree with
  // one another: 10 units at 1.25 give 12.50, on which 18% ICMS is 2.25, 5% IPI is 0.63, 1.65% PIS
  // is 0.21 and 7.6% COFINS is 0.95. With `itens` at 0 the loop adds nothing and the note has no
  // det group.
  for (int i = 1; i <= itens; ++i) {
    const std::string n = std::to_string(i);
    xml += "<det nItem=\"" + n + "\"><prod><cProd>P" + n +
           "</cProd><cEAN>SEM GTIN</cEAN><xProd>Parafuso sextavado zincado M8 x " + n +
           " mm</xProd><NCM>73181500</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>10.0000</qCom>"
           "<vUnCom>1.2500000000</vUnCom><vProd>12.50</vProd><uTrib>UN</uTrib>"
           "<qTrib>10.0000</qTrib><vUnTrib>1.2500000000</vUnTrib><indTot>1</indTot></prod>"
           "<imposto><vTotTrib>3.10</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
           "<modBC>3</modBC><vBC>12.50</vBC><pICMS>18.0000</pICMS><vICMS>2.25</vICMS></ICMS00>"
           "</ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>12.50</vBC>"
           "<pIPI>5.0000</pIPI><vIPI>0.63</vIPI></IPITrib></IPI><PIS><PISAliq><CST>01</CST>"
           "<vBC>12.50</vBC><pPIS>1.6500</pPIS><vPIS>0.21</vPIS></PISAliq></PIS><COFINS>"
           "<COFINSAliq><CST>01</CST><vBC>12.50</vBC><pCOFINS>7.6000</pCOFINS>"
           "<vCOFINS>0.95</vCOFINS></COFINSAliq></COFINS></imposto>"
           "<infAdProd>Lote " + n + "</infAdProd></det>";
  }
  // Closes the infNFe left open by the first text. The totals stay at zero and the billing at
  // 100.00 whatever the number of items, so only the det groups make one note larger than another.
  xml +=
      "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vProd>0.00</vProd><vNF>0.00</vNF>"
      "</ICMSTot></total><transp><modFrete>0</modFrete></transp>"
      "<cobr><dup><nDup>001</nDup><dVenc>2024-02-15</dVenc><vDup>100.00</vDup></dup></cobr>"
      "<pag><detPag><tPag>01</tPag><vPag>100.00</vPag></detPag></pag>"
      "<infAdic><infCpl>Pedido 4471</infCpl></infAdic></infNFe></NFe>"
      "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
      "<chNFe>35240112345678000195550010000012341000012340</chNFe>"
      "<dhRecbto>2024-01-15T10:31:00-03:00</dhRecbto><nProt>135240000012345</nProt>"
      "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
      "</nfeProc>";
  return xml;
}

// The text is built once before the loop, so its cost is not timed; each iteration pays for
// emptying the list and reading the note into it.
void BM_LerNota(benchmark::State& state) {
  const std::string xml = NotaComItens(static_cast<int>(state.range(0)));
  TVelNFe nfe;
  for (auto _ : state) {
    // Without this the notes of earlier iterations would stay in the list, and memory would grow
    // with the number of iterations.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromString(xml, false);
    benchmark::DoNotOptimize(nfe.NotasFiscais().Count());
  }
  // Total bytes over all iterations, which the library turns into bytes per second; this lets the
  // notes of 10 and 990 items be compared although their sizes differ.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
// Process CPU time and wall time: a reading may use more than one thread.
BENCHMARK(BM_LerNota)->Arg(10)->Arg(990)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same notes with their items read on one thread, whatever their count.
void BM_LerNotaUmaLinha(benchmark::State& state) {
  // The threshold is shared by the whole process. At the largest int no real item count goes
  // beyond it, and exchange hands back the former value in the same step.
  const int antes = velmora::ItensParaLeituraParalela.exchange(std::numeric_limits<int>::max());
  // Called as a plain function with this benchmark's own state, so its loop, argument and byte
  // count are reported under this name.
  BM_LerNota(state);
  // Put back on each call, because the library may call the function several times while it looks
  // for an iteration count, and the benchmarks that run later read the same threshold.
  velmora::ItensParaLeituraParalela = antes;
}
// Uses 990 items, as the larger run of BM_LerNota does, so the two lines of the report can be
// compared directly.
BENCHMARK(BM_LerNotaUmaLinha)->Arg(990)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A note whose billing holds `n` duplicates, payments and volumes each: the
// time per group stays the same as n grows when every repeated group is
// read in one pass.
void BM_LerGruposRepetidos(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string dup, pag, vol;
  for (int i = 1; i <= n; ++i) {
    dup += "<dup><nDup>" + std::to_string(i) + "</nDup><dVenc>2024-06-10</dVenc><vDup>1.00</vDup></dup>";
    pag += "<detPag><tPag>01</tPag><vPag>1.00</vPag></detPag>";
    vol += "<vol><qVol>1</qVol><esp>CAIXA</esp></vol>";
  }
  std::string xml = NotaComItens(1);
  // The 8 is the length of "</total>", so the groups go in right after that tag; a replaced length
  // of 0 inserts them without removing text.
  xml.replace(xml.find("</total>") + 8, 0,
              "<transp><modFrete>0</modFrete>" + vol + "</transp><cobr>" + dup + "</cobr><pag>" +
                  pag + "</pag>");
  TVelNFe nfe;
  for (auto _ : state) {
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromString(xml, false);
    benchmark::DoNotOptimize(nfe.NotasFiscais().Count());
  }
  // Counts the inserted groups, three kinds of n each: n = 1000 gives 3000 per iteration. Items
  // per second then stays level while the reading time grows in step with n.
  state.SetItemsProcessed(state.iterations() * 3 * n);
}
// Ten times the groups should take about ten times as long; a reader that starts over for each
// group would take closer to a hundred times.
BENCHMARK(BM_LerGruposRepetidos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every file of the shared samples folder, when it exists.
void BM_LerAmostras(benchmark::State& state) {
  std::vector<std::string> arquivos;
  // With an error code, a folder that can't be opened gives an empty listing instead of an
  // exception, and the run ends in the skip below. The extension test is case sensitive: a file
  // ending in ".XML" is left out.
  std::error_code erro;
  for (const auto& e : std::filesystem::directory_iterator(VELMORA_SAMPLES_DIR, erro))
    if (e.path().extension() == ".xml") arquivos.push_back(e.path().string());
  if (arquivos.empty()) {
    state.SkipWithError("pasta de amostras ausente");
    return;
  }
  TVelNFe nfe;
  for (auto _ : state) {
    nfe.NotasFiscais().Clear();
    // The list is emptied once per iteration and not per file, so the notes of the whole folder
    // are held together. Opening and reading the files is part of the measured time.
    for (const std::string& a : arquivos) nfe.NotasFiscais().LoadFromFile(a, false);
    benchmark::DoNotOptimize(nfe.NotasFiscais().Count());
  }
  // A plain number, not a rate: dividing the reported time by it gives the mean time per file.
  state.counters["arquivos"] = static_cast<double>(arquivos.size());
}
BENCHMARK(BM_LerAmostras)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
