/*
 * Writes the main window's fixed DANFE settings on the component, then lays the command line's
 * choices over them.
 */
#include "app/DANFeConfiguracao.h"

#include "danfe/VelNFeDANFeRL.h"

namespace velmora::app {

void AplicarConfiguracaoDANFE(TVelNFeDANFeRL& ADANFe) {
  ADANFe.Sistema = std::string(kSistemaJanela);
  ADANFe.MargemInferior = 0.7;
  ADANFe.MargemSuperior = 0.7;
  ADANFe.MargemEsquerda = 0.7;
  ADANFe.MargemDireita = 0.7;
  ADANFe.AlterarEscalaPadrao = true;
  ADANFe.ExibeResumoCanhoto = false;
  ADANFe.ExpandirDadosAdicionaisAuto = true;
  ADANFe.CasasDecimais.Formato = TDetFormato::tdetInteger;
  ADANFe.CasasDecimais.SetqCom(4);
  ADANFe.CasasDecimais.SetvUnCom(4);
  ADANFe.CasasDecimais.MaskqCom = "###,###,###,##0.00";
  ADANFe.CasasDecimais.MaskvUnCom = "###,###,###,##0.00";
}

// Call it after AplicarConfiguracaoDANFE. An absent layout or an empty logo leaves the component's
// value untouched.
void AplicarOpcoesDANFE(const OpcoesDANFE& AOpcoes, TVelNFeDANFeRL& ADANFe) {
  if (AOpcoes.tipo) ADANFe.SetTipoDANFE(*AOpcoes.tipo);
  if (!AOpcoes.logo.empty()) ADANFe.Logo = AOpcoes.logo;
}

}  // namespace velmora::app
