// A DANFE form (portrait by default) with its own note and settings, for the tests of the
// form's blocks: fill the note and the settings, prepare, then read the
// controls by name (their state after the preparation and the pagination).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "danfe/VelNFeDANFeRL.h"
#include "danfe/VelNFeDANFeRLRetrato.h"
#include "document/nfeNFe.h"
#include "report/Controls.h"
#include "report/Report.h"

namespace velmora::test {

inline Currency C(double v) { return Currency::FromDouble(v); }

// Left, top, width and height.
inline std::vector<int> Caixa(const report::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

template <class TForm>
struct TFormTeste {
  TVelNFeDANFeRL danfe;
  TNFe nota;
  std::unique_ptr<TForm> form = std::make_unique<TForm>();

  // Runs the whole job (preparation and pages); fails the test on an error.
  const report::PreparedReport& Preparar() {
    form->fpNFe = &nota;
    form->fpDANFe = &danfe;
    const report::PreparedReport& p = form->RLNFe.Prepare();
    EXPECT_FALSE(p.error.has_value()) << (p.error ? p.error->Text() : std::string());
    return p;
  }

  template <class T = report::Control>
  T& Ctl(std::string_view nome) const {
    return form->template Ctl<T>(nome);
  }
  std::string Texto(std::string_view nome) const { return Ctl<report::Label>(nome).Text(); }
  bool Existe(std::string_view nome) const { return form->RLNFe.Find(nome) != nullptr; }
};

using TRetratoTeste = TFormTeste<TfrlDANFeRLRetrato>;

}  // namespace velmora::test
