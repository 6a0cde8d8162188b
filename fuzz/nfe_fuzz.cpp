// Fuzz entry: the input bytes are loaded as a note file (every note that can
// be read, the others reported) and every note read is laid out on the
// portrait and the simplified DANFE. Built for libFuzzer by scripts/fuzz.sh;
// velmora_fuzz_replay runs the same entry over saved inputs in the tests.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "danfe/VelNFeDANFeRLSimplificado.h"
#include "nfe/VelNFe.h"

namespace {

using namespace velmora;

template <class TForm>
void Diagramar(const TNFe& nota, TVelNFeDANFeRL& danfe) {
  TForm form;
  form.fpNFe = &nota;
  form.fpDANFe = &danfe;
  form.RLNFe.Prepare();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  TVelNFe nfe;
  TVelNFeDANFeRL danfe;
  danfe.SetVelNFe(&nfe);
  danfe.MostraStatus = false;
  std::vector<TFalhaNota> falhas;
  std::istringstream arquivo(std::string(reinterpret_cast<const char*>(dados), tamanho));
  try {
    nfe.NotasFiscais().LoadFromStream(arquivo, falhas);
  } catch (const std::exception&) {
    return 0;  // refused as a whole (too large)
  }
  for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) {
    const TNFe& nota = nfe.NotasFiscais()[i].NFe;
    try {
      Diagramar<TfrlDANFeRLRetrato>(nota, danfe);
      Diagramar<TfrlDANFeRLSimplificado>(nota, danfe);
    } catch (const std::exception&) {
      // A layout error is reported to the user by the program; here it only
      // must not crash or leak.
    }
  }
  return 0;
}
