// The report engine measures and draws text through Qt Gui: one
// QGuiApplication on the offscreen platform serves every test.
#include <gtest/gtest.h>

#include "report/qt/PagePainter.h"

#include <QGuiApplication>

#include "report/qt/QtPrinting.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  velmora::report::InstallQtPrinting();  // the tests that print go through Qt
  velmora::report::LoadReportFontsIntoQt();  // as the program does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
