// Shared pieces of the window and preview tests: a scratch folder, the
// engine's hooks replaced for the duration of a test, and the error box
// recorded instead of shown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "report/Report.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace velmora::app::test {

namespace fs = std::filesystem;

// What reached the engine's preview: one entry per preview shown.
struct PreviewVisto {
  int paginas = 0;
  std::vector<int> relatorios;  // report index of each page
  std::vector<int> numeros;     // page number (within its note) of each page
};

struct CaixaVista {
  QString titulo;
  QString texto;
};

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() /
             ("velmora-app-" + std::to_string(getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta_);
    fs::create_directories(pasta_);
    ganchos_ = report::Hooks();
    report::Hooks().preview = [this](report::Report&, report::PreparedReport& paginas,
                                     const report::PdfExport*) {
      PreviewVisto visto;
      visto.paginas = paginas.PageCount();
      for (const report::Page& p : paginas.pages) {
        visto.relatorios.push_back(p.reportIndex);
        visto.numeros.push_back(p.number);
      }
      previews_.push_back(visto);
    };
    report::Hooks().progress = {};
    report::Hooks().showError = [this](const report::GenerationError& erro) {
      errosDoRelatorio_.push_back(erro.Text());
    };
    Application::Instance()->caixaDeErro = [this](const QString& titulo, const QString& texto) {
      caixas_.push_back({titulo, texto});
    };
  }

  void TearDown() override {
    report::Hooks() = ganchos_;
    Application::Instance()->caixaDeErro = nullptr;
    fs::remove_all(pasta_);
  }

  std::string Arquivo(const std::string& nome, const std::string& bytes) const {
    const fs::path p = pasta_ / nome;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  fs::path pasta_;
  report::EngineHooks ganchos_;
  std::vector<PreviewVisto> previews_;
  std::vector<std::string> errosDoRelatorio_;
  std::vector<CaixaVista> caixas_;
};

// An exception thrown from a slot unwinds through Qt's event dispatch, which
// is not written for it: Qt's own objects of that event (its event points,
// strings) are never freed. While such a scope lives, LeakSanitizer does not
// count what is allocated, so that a test of the error path can run under it;
// every other check of the sanitizer stays on.
struct ExcecaoPeloQt {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler semContarVazamentos;
#endif
};

}  // namespace velmora::app::test
