#include "nfe/VelNFe.h"

#include <cstdint>
#include <string_view>

#include "document/nfeNFe.h"
#include "util/VelUtil.h"
#include "util/VelValidador.h"

namespace velmora {

TVelDFe::~TVelDFe() = default;

TVelNFe::TVelNFe(TVelComponent* AOwner) : TVelDFe(AOwner) {
  CriarConfiguracoes();
  FNotasFiscais = std::make_unique<TNotasFiscais>(this);
}

TVelNFe::~TVelNFe() {
  // Removal notification: only the DANFE side's reference is cleared; the
  // DANFE component itself lives on.
  if (FDANFE != nullptr) FDANFE->FVelNFe = nullptr;
}

std::unique_ptr<TConfiguracoes> TVelNFe::CreateConfiguracoes() {
  return std::make_unique<TConfiguracoesNFe>(this);
}

std::string TVelNFe::GetNomeModeloDFe() const {
  return ModeloDFToPrefixo(Configuracoes().Geral.ModeloDF);
}

// Both setters keep the two references equal. Each calls the other side's
// setter; the early exit on an unchanged value ends the mutual calls.
void TVelNFe::SetDANFE(IVelNFeDANFE* V) {
  if (V == FDANFE) return;
  IVelNFeDANFE* antigo = FDANFE;
  FDANFE = V;
  if (antigo != nullptr && antigo->GetVelNFe() != nullptr) antigo->SetVelNFe(nullptr);
  if (V != nullptr) V->SetVelNFe(this);
}

IVelNFeDANFE::~IVelNFeDANFE() {
  if (FVelNFe != nullptr) FVelNFe->FDANFE = nullptr;
}

void IVelNFeDANFE::SetVelNFe(TVelNFe* N) {
  if (N == FVelNFe) return;
  TVelNFe* antigo = FVelNFe;
  FVelNFe = N;
  if (antigo != nullptr && antigo->GetDANFE() != nullptr) antigo->SetDANFE(nullptr);
  if (N != nullptr) N->SetDANFE(this);
}

namespace {

// Amount in whole cents, halves to the even cent. Computed in 64 bits, so
// every total the model can hold gives its exact amount.
std::int64_t EmCentavos(Currency valor) {
  const std::int64_t raw = valor.Raw();  // ten-thousandths
  std::int64_t centavos = raw / 100;
  const std::int64_t resto = raw % 100;  // same sign as raw
  const std::int64_t resto2 = resto < 0 ? -resto : resto;
  const int sinal = raw < 0 ? -1 : 1;
  if (resto2 > 50 || (resto2 == 50 && centavos % 2 != 0)) centavos += sinal;
  return centavos;
}

// Modulo-11 check digit over the first 35 characters (weights 2 to 9 from
// the right); "0" when fewer than 35 are there. A recipient with an
// alphanumeric CNPJ puts letters into the code: they count as in the access
// key, by their code minus 48, and stay in the code.
char DigitoContingencia(std::string_view chave) {
  constexpr std::size_t kTamanho = 35;
  const std::string caracteres = OnlyDigitsAndUpper(chave);
  if (caracteres.size() < kTamanho) return '0';
  return DigitoModulo11(std::string_view(caracteres).substr(0, kTamanho));
}

}  // namespace

std::string TVelNFe::GerarChaveContingencia(const TNFe& ANFe) const {
  using enum TnfeTipoEmissao;
  const bool exterior = ANFe.Dest.EnderDest.UF == "EX";

  std::string chave;
  if (exterior) {
    chave = "99";
  } else {
    const int cMun =
        ANFe.Ide.tpNF == TnfeTipoNFe::tnSaida ? ANFe.Dest.EnderDest.cMun : ANFe.Emit.EnderEmit.cMun;
    chave = std::to_string(cMun).substr(0, 2);
  }

  const TnfeTipoEmissao tpEmis = ANFe.Ide.tpEmis;
  const bool contingencia =
      tpEmis == teContingencia || tpEmis == teFSDA || tpEmis == teSVCAN || tpEmis == teSVCRS;
  chave += contingencia ? TpEmisToStr(tpEmis) : "0";

  chave += exterior ? std::string(14, '0') : Poem_Zeros(ANFe.Dest.CNPJCPF, 14);

  const TICMSTot& tot = ANFe.Total.ICMSTot;
  chave += Poem_Zeros(EmCentavos(tot.vNF), 14);
  chave += tot.vICMS != Currency() ? "1" : "2";
  chave += tot.vST != Currency() ? "1" : "2";
  chave += FormatDateBr(ANFe.Ide.dEmi, "DD");

  chave += DigitoContingencia(chave);
  return chave;
}

}  // namespace velmora
