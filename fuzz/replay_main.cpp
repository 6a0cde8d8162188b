// Runs the fuzz entry over files and folders of saved inputs, once each, as
// the tests do without libFuzzer. Exit status 0 when every input went
// through (a crash or a sanitizer report ends the process); a path that does
// not exist is skipped with a message, and no input at all is a failure.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);

int main(int argc, char* argv[]) {
  std::vector<std::filesystem::path> entradas;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p(argv[i]);
    std::error_code erro;
    if (!std::filesystem::exists(p, erro)) {
      // The shared samples are not on every machine; the saved inputs are.
      std::cout << p.string() << ": não existe, ignorado\n";
      continue;
    }
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) entradas.push_back(e.path());
    } else {
      entradas.push_back(p);
    }
  }
  for (const auto& p : entradas) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      std::cerr << p.string() << ": não foi possível ler\n";
      return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << entradas.size() << " entradas\n";
  return entradas.empty() ? 1 : 0;
}
