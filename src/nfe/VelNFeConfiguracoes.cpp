#include "nfe/VelNFeConfiguracoes.h"

#include "nfe/VelNFe.h"
#include "nfe/VelNFeException.h"
#include "util/VelPastas.h"
#include "util/VelUtil.h"

namespace velmora {

std::string TArquivosConf::PathSalvar() {
  // Only a value with no characters at all takes the default; blanks do not.
  if (FPathSalvar.empty() && FConfiguracoes.Owner() != nullptr)
    FPathSalvar = PastasDoPrograma().Docs;
  FPathSalvar = PathWithDelim(FPathSalvar);
  return FPathSalvar;
}

TConfiguracoes::TConfiguracoes(TVelComponent* AOwner) : TVelComponent(AOwner) {
  if (AOwner != nullptr && dynamic_cast<TVelDFe*>(AOwner) == nullptr)
    throw EVelDFeException("Owner de TConfiguracoes deve ser do tipo TVelDFe");
  SetName("Configuracoes");
}

}  // namespace velmora
