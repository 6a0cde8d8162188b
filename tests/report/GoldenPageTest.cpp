// Golden output: the primitives of one small page as text, compared with a
// reviewed file. Set VELMORA_UPDATE_GOLDEN=1 to rewrite the file after a
// deliberate change (and review the difference).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ReportTestSupport.h"
#include "report/Page.h"
#include "report/Report.h"

namespace velmora::report {
namespace {

TEST(GoldenPage, SampleInvoicePage) {
  Report report("Amostra");
  testing::BuildSampleReport(report, 4);
  const PreparedReport& job = report.Prepare();
  ASSERT_FALSE(job.error);
  ASSERT_EQ(job.PageCount(), 1);
  std::string dump = DumpPage(job.pages[0]);

  const std::string path = std::string(VELMORA_FIXTURES_DIR) + "/golden_page.txt";
  if (std::getenv("VELMORA_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << dump;
    GTEST_SKIP() << "golden file rewritten: " << path;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(dump, expected.str());
}

}  // namespace
}  // namespace velmora::report
