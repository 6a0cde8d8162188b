/*
 * Turns the program's arguments into work. Ler splits them into a Leitura (options, values, files,
 * first fault), and both RunCommandLine and LerPedidoDaJanela start from it: the first answers
 * help or version or hands the files to RunPdf or RunList, the second only collects files and
 * DANFE options for the window. Both pass through LerOpcoesDANFE, so a bad layout or logo is
 * refused before any note is read. PedeModoLote is a separate scan that has to tolerate Qt's own
 * options, which Ler would refuse, so it keeps a table of them.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/ListCommand.h"
#include "app/PdfCommand.h"
#include "danfe/VelNFeDANFeRL.h"
#include "util/VelUtil.h"

namespace velmora::app {

namespace {

// ---------------------------------------------------------------- options

struct Opcao {
  // Zero keeps an entry out of OpcaoCurta and makes MostrarAjuda print the long name alone.
  char curta;               // 0: none
  const char* longa;
  // Also decides how Ler parses the option: null refuses "--list=x", anything else takes the text
  // after '=' or the whole next argument.
  const char* valor;        // name of its value in the help; null: a switch
  const char* descricao;
};

// The long names are also the keys that RunCommandLine and LerOpcoesDANFE ask a Leitura for, so an
// entry renamed here must be renamed there too. The help prints the entries in this order.
constexpr Opcao kOpcoes[] = {
    {'h', "help", nullptr, "Mostra esta ajuda."},
    {'v', "version", nullptr, "Mostra a versão do programa."},
    {0, "list", nullptr,
     "Lista as NF-e dos arquivos indicados, uma linha por nota, com os campos separados por "
     "tabulação: chave de acesso, número, série, data de emissão, CNPJ/CPF e nome do emitente, "
     "CNPJ/CPF e nome do destinatário, valor total, quantidade de itens e situação do protocolo "
     "(ou do evento de cancelamento, quando lido)."},
    {0, "pdf", "pasta",
     "Grava o DANFE de cada NF-e dos arquivos indicados em um arquivo PDF na pasta indicada "
     "(criada quando não existe), com o nome da chave de acesso seguido de \"-nfe.pdf\"; mostra "
     "o caminho de cada arquivo gravado."},
    {0, "tipo", "layout",
     "Layout do DANFE: retrato (o padrão), paisagem ou simplificado (bobina de 90 mm). Vale para "
     "--pdf e para a visualização de impressão."},
    {0, "logo", "arquivo",
     "Arquivo de imagem com o logotipo impresso no quadro do emitente. Vale para --pdf e para a "
     "visualização de impressão."},
};
constexpr const char* kDescricao = "Velmora: imprime o DANFE de cada NF-e de um arquivo XML.";
constexpr const char* kArquivos =
    "Arquivos XML de NF-e. Sem opções, a janela abre e mostra o DANFE das suas notas na "
    "visualização de impressão; com --list ou --pdf, são processados sem janela.";

// Matches the whole name, with no abbreviations and no case folding. The pointer returned is into
// kOpcoes, so it stays valid for the whole run.
const Opcao* OpcaoLonga(std::string_view nome) {
  for (const Opcao& o : kOpcoes)
    if (nome == o.longa) return &o;
  return nullptr;
}

const Opcao* OpcaoCurta(char nome) {
  for (const Opcao& o : kOpcoes)
    if (o.curta != 0 && nome == o.curta) return &o;
  return nullptr;
}

// The arguments read: the options given (the last value of an option given
// twice wins) and the files, in order.
struct Leitura {
  std::vector<std::string> dadas;  // long names
  std::vector<std::pair<std::string, std::string>> valores;
  std::vector<std::string> arquivos;
  std::string erro;  // not empty: refused

  bool Dada(std::string_view nome) const {
    return std::find(dadas.begin(), dadas.end(), nome) != dadas.end();
  }
  std::optional<std::string> Valor(std::string_view nome) const {
    // Searched from the end: "--tipo retrato --tipo paisagem" gives paisagem.
    for (auto v = valores.rbegin(); v != valores.rend(); ++v)
      if (v->first == nome) return v->second;
    return std::nullopt;
  }
};

// "--name", "--name=value" and "--name value"; "-hv" is "-h -v"; "--" ends
// the options; "-" alone is a file. The first fault refuses the whole line.
Leitura Ler(const std::vector<std::string>& args) {
  Leitura l;
  // Keeps the first fault only. The loop goes on reading after it, so the other fields may be
  // partly filled; callers check erro before using them.
  auto falha = [&](std::string texto) {
    if (l.erro.empty()) l.erro = std::move(texto);
  };
  bool soArquivos = false;
  // Index 0 is the program's name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (soArquivos || a.size() < 2 || a[0] != '-') {
      l.arquivos.push_back(a);
      continue;
    }
    if (a == "--") {
      soArquivos = true;
      continue;
    }
    if (a[1] == '-') {
      // The first '=' splits: "--pdf=a=b" is the name "pdf" with the value "a=b", and "--pdf="
      // gives an empty value.
      const std::size_t igual = a.find('=');
      const std::string nome = a.substr(2, igual == std::string::npos ? std::string::npos : igual - 2);
      const Opcao* o = OpcaoLonga(nome);
      if (!o) {
        falha("Opção desconhecida '" + nome + "'.");
        continue;
      }
      l.dadas.push_back(o->longa);
      if (!o->valor) {
        if (igual != std::string::npos) falha("Valor inesperado após '--" + nome + "'.");
        continue;
      }
      if (igual != std::string::npos) {
        l.valores.emplace_back(o->longa, a.substr(igual + 1));
      } else if (i + 1 < args.size()) {
        // The next argument is the value whatever it looks like: in "--pdf --list x.xml" the
        // folder is "--list". Advancing i keeps it from being read again as an option or a file.
        l.valores.emplace_back(o->longa, args[++i]);
      } else {
        falha("Faltando valor após '--" + nome + "'.");
      }
      continue;
    }
    // A letter never takes a value here, which holds while the entries of kOpcoes that have a
    // letter are switches; a short option with a value would need a branch of its own.
    for (std::size_t k = 1; k < a.size(); ++k) {
      const Opcao* o = OpcaoCurta(a[k]);
      if (!o) {
        falha(std::string("Opção desconhecida '") + a[k] + "'.");
        continue;
      }
      l.dadas.push_back(o->longa);
    }
  }
  return l;
}

// Greedy word wrap of `texto` into lines of at most `largura` characters
// (code points: the texts are UTF-8).
std::vector<std::string> Quebrar(std::string_view texto, std::size_t largura) {
  // With a width of 12, "Mostra esta ajuda." gives "Mostra esta" (11 characters; the next word
  // would make 18) and "ajuda.". A word longer than the width is not cut but stands alone on its
  // line. Blank text gives no lines.
  std::vector<std::string> linhas;
  std::string linha;
  std::istringstream palavras{std::string(texto)};
  for (std::string palavra; palavras >> palavra;) {
    if (!linha.empty() && Utf8Length(linha) + 1 + Utf8Length(palavra) > largura) {
      linhas.push_back(linha);
      linha.clear();
    }
    if (!linha.empty()) linha += ' ';
    linha += palavra;
  }
  if (!linha.empty()) linhas.push_back(linha);
  return linhas;
}

void MostrarAjuda(const std::string& programa, std::ostream& out) {
  std::vector<std::pair<std::string, const char*>> linhas;
  for (const Opcao& o : kOpcoes) {
    std::string nomes = o.curta ? std::string("-") + o.curta + ", --" + o.longa : std::string("--") + o.longa;
    if (o.valor) nomes += std::string(" <") + o.valor + ">";
    linhas.emplace_back(nomes, o.descricao);
  }
  // The longest name is "--logo <arquivo>", 16 characters, so the descriptions start after 20
  // columns and wrap at 60. The sizes count bytes, which equal characters only while the names
  // stay ASCII.
  std::size_t coluna = std::string_view("arquivos").size();
  for (const auto& l : linhas) coluna = std::max(coluna, l.first.size());
  coluna += 4;  // two blanks before the names, two after the longest
  constexpr std::size_t kLargura = 80;
  auto item = [&](const std::string& nomes, const char* descricao) {
    const std::vector<std::string> partes = Quebrar(descricao, kLargura - coluna);
    for (std::size_t i = 0; i < partes.size(); ++i) {
      // Only the first line carries the names; the others are indented to the same column. The
      // subtraction is unsigned and cannot wrap, since coluna exceeds each name by four and the
      // prefix adds two.
      const std::string inicio = i == 0 ? "  " + nomes : std::string();
      out << inicio << std::string(coluna - inicio.size(), ' ') << partes[i] << '\n';
    }
  };
  out << "Uso: " << programa << " [opções] [arquivos...]\n" << kDescricao << "\n\nOpções:\n";
  for (const auto& l : linhas) item(l.first, l.second);
  out << "\nArgumentos:\n";
  item("arquivos", kArquivos);
}

// ---------------------------------------------------------------- DANFE options

// The DANFE layouts by their names on the command line.
struct NomeDoTipo {
  const char* nome;
  TnfeTipoImpressao tipo;
};
// Names must be lower case here, because LerOpcoesDANFE lowers the value before comparing.
constexpr NomeDoTipo kTipos[] = {
    {"retrato", TnfeTipoImpressao::tiRetrato},
    {"paisagem", TnfeTipoImpressao::tiPaisagem},
    {"simplificado", TnfeTipoImpressao::tiSimplificado},
};

// The DANFE options given, checked before any file is read. A refused
// option is reported on `err` and gives nothing.
std::optional<OpcoesDANFE> LerOpcoesDANFE(const Leitura& leitura, std::ostream& err) {
  OpcoesDANFE lidas;
  if (const std::optional<std::string> tipo = leitura.Valor("tipo")) {
    // " Paisagem " is accepted as paisagem; the message below still shows the text as it was
    // typed.
    const std::string valor = LowerCaseAscii(Trim(*tipo));
    const auto* achado = std::find_if(std::begin(kTipos), std::end(kTipos),
                                      [&](const NomeDoTipo& t) { return valor == t.nome; });
    if (achado == std::end(kTipos)) {
      err << "velmora: tipo de DANFE desconhecido: \"" << *tipo
          << "\" (use retrato, paisagem ou simplificado)\n";
      return std::nullopt;
    }
    if (!TVelNFeDANFeRL::LayoutDisponivel(achado->tipo)) {
      err << "velmora: o DANFE " << achado->nome
          << " ainda não está disponível nesta versão do programa\n";
      return std::nullopt;
    }
    lidas.tipo = achado->tipo;
  }
  if (const std::optional<std::string> logo = leitura.Valor("logo")) {
    lidas.logo = *logo;
    // With the error code, a path that cannot be examined counts as not found instead of throwing.
    // A folder or an empty value is refused as well.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(lidas.logo, ec)) {
      err << "velmora: arquivo do logotipo não encontrado: " << lidas.logo << '\n';
      return std::nullopt;
    }
  }
  return lidas;
}

// Exit status of a refused DANFE option.
constexpr int kStatusOpcaoInvalida = kStatusUso;

// Our options that the window takes too, each followed by its value.
bool OpcaoDaJanela(std::string_view nome) { return nome == "tipo" || nome == "logo"; }

// Options of Qt's own (QGuiApplication, QApplication) that it takes out of
// the arguments when the window starts, with whether a value follows them.
struct OpcaoDoQt {
  const char* nome;
  bool comValor;
};
// An option absent from this table makes PedeModoLote answer true. comValor makes it skip the
// following argument, so that a value starting with '-' is not judged as an option.
constexpr OpcaoDoQt kOpcoesDoQt[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},     {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true}, {"session", true},          {"style", true},
    {"stylesheet", true}, {"display", true},            {"geometry", true},
    {"reverse", false},   {"widgetcount", false},       {"qmljsdebugger", false},
};

}  // namespace

// Stops at the first option that is neither for the window nor Qt's. "--tipo paisagem nota.xml"
// skips the layout, passes over the file and gives false; "--tipo paisagem --pdf saida nota.xml"
// gives true on reaching --pdf.
bool PedeModoLote(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (a == "--") return false;  // files only from here on
    if (a.size() < 2 || a[0] != '-') continue;
    // Qt takes its options with one dash or two, and "-name=value".
    const bool comIgual = a.find('=') != std::string_view::npos;
    std::string_view nome = a.substr(a.starts_with("--") ? 2 : 1);
    nome = nome.substr(0, nome.find('='));
    if (OpcaoDaJanela(nome)) {
      if (!comIgual) ++i;
      continue;
    }
    const auto* qt = std::find_if(std::begin(kOpcoesDoQt), std::end(kOpcoesDoQt),
                                  [&](const OpcaoDoQt& o) { return nome == o.nome; });
    if (qt == std::end(kOpcoesDoQt)) return true;
    // Stepping past the end is harmless when the value is missing: the loop just finishes.
    if (qt->comValor && !comIgual) ++i;
  }
  return false;
}

// When status is not zero the files and options are left empty, so the caller has to look at
// status first. Options such as --list are parsed but have no effect here.
PedidoJanela LerPedidoDaJanela(const std::vector<std::string>& arguments, std::ostream& err) {
  const Leitura leitura = Ler(arguments);
  PedidoJanela pedido;
  if (!leitura.erro.empty()) {
    err << "velmora: " << leitura.erro << '\n';
    pedido.status = 1;
    return pedido;
  }
  std::optional<OpcoesDANFE> danfe = LerOpcoesDANFE(leitura, err);
  if (!danfe) {
    pedido.status = kStatusOpcaoInvalida;
    return pedido;
  }
  pedido.arquivos = leitura.arquivos;
  pedido.danfe = std::move(*danfe);
  return pedido;
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const Leitura leitura = Ler(arguments);
  if (!leitura.erro.empty()) {  // an unknown option, or an option without its value
    err << "velmora: " << leitura.erro << '\n';
    return kStatusUso;
  }
  // The order of these tests is the precedence: help wins over version, and both win over a
  // refused layout or logo, which is only examined below them.
  if (leitura.Dada("help")) {
    MostrarAjuda(arguments.empty() ? std::string("velmora") : arguments[0], out);
    return 0;
  }
  if (leitura.Dada("version")) {
    out << "velmora " VELMORA_VERSION "\n";
    return 0;
  }
  // Checked for --list too, so an unknown layout refuses the line even though RunList takes no
  // DANFE options.
  const std::optional<OpcoesDANFE> danfe = LerOpcoesDANFE(leitura, err);
  if (!danfe) return kStatusOpcaoInvalida;

  const std::vector<std::string>& arquivos = leitura.arquivos;
  // Comes before --list: with both given, only the PDFs are written.
  if (const std::optional<std::string> pasta = leitura.Valor("pdf")) {
    if (arquivos.empty()) {
      err << "velmora: --pdf precisa de uma pasta e de ao menos um arquivo XML\n";
      return kStatusUso;
    }
    return RunPdf(*pasta, arquivos, out, err, *danfe);
  }
  if (leitura.Dada("list")) {
    if (arquivos.empty()) {
      err << "velmora: --list precisa de ao menos um arquivo XML\n";
      return kStatusUso;
    }
    return RunList(arquivos, out, err);
  }
  // Reached with files alone, with DANFE options alone or with nothing; PedeModoLote answers false
  // for such lines.
  return 0;
}

}  // namespace velmora::app
