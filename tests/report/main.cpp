// The report engine measures and draws text through Qt Gui: one
// QGuiApplication on the offscreen platform serves every test.
#include <gtest/gtest.h>

#include "report/PagePainter.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  velmora::report::LoadReportFontsIntoQt();  // as the program does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
