// The window, the preview and the error box need a QApplication: one of the
// program's own, on the offscreen platform, serves every test.
#include <gtest/gtest.h>

#include "app/Application.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  velmora::app::Application app(argc, argv);
  velmora::app::Application::SetTitle(QStringLiteral("Vav"));
  app.AplicarEstilo(QStringLiteral("Windows10"));  // the program's own look
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
