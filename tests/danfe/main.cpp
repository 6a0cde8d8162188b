// Test main of the DANFE tests: the layouts draw through Qt Gui, which needs
// one QGuiApplication; the offscreen platform runs without a display.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "report/qt/QtPrinting.h"
#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  velmora::report::InstallQtPrinting();  // the tests that print go through Qt
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
