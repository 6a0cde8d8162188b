// The PDF writer on its own: fonts embedded as subsets that keep every
// character they show, pictures passed through or compressed, and files
// that qpdf finds sound. The checks that run qpdf, pdffonts or pdftotext
// skip with a message when those are absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <hb.h>

#include "ComandoExterno.h"
#include "report/pdf/FontFace.h"
#include "report/pdf/PdfWriter.h"

namespace velmora::pdf {
namespace {

using ::velmora::test::HasTool;
using ::velmora::test::RunCommand;

class PdfFile : public ::testing::Test {
 protected:
  std::string Save(const std::string& bytes, const char* name) {
    std::string path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    files_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& f : files_) std::filesystem::remove(f);
  }
  std::vector<std::string> files_;
};

Text TextAt(double y, const FontFace& face, std::string_view text, double points = 10) {
  Text t;
  t.x = 20;
  t.y = y;
  t.face = &face;
  t.points = points;
  t.text = text;
  return t;
}

// Each face gets a subset of its own, tagged, with a character map that
// gives back the accented letters, ordinals, dash and euro sign it shows
// (several of them are composite glyphs whose parts join the subset), and
// every glyph number written in the page's strings reads back.
TEST_F(PdfFile, SpecialCharactersSurviveSubsettingInEveryFace) {
  // The last line gives each subset more than 93 glyphs, so that glyph
  // numbers whose bytes are string delimiters, a backslash or line ends
  // (40, 41, 92, 10, 13) occur in the page's text.
  const char* const kLines[] = {"Nº 1ª via – € 12,50", "Ação çã ÇÃ õ é í ü", "Preço “líquido” — fim",
                                R"(!"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~)"};
  struct Face {
    const char* family;
    bool bold, italic;
  };
  const Face faces[] = {{"Arial", false, false},           {"Arial", true, false},
                        {"Times New Roman", false, false},  {"Times New Roman", true, true},
                        {"Courier New", false, false},      {"Courier New", true, false}};
  Page page;
  double y = 40;
  for (const Face& f : faces)
    for (const char* line : kLines) {
      page.items.emplace_back(TextAt(y, FaceFor(f.family, f.bold, f.italic), line, 9));
      y += 16;
    }
  Info info;
  info.title = "Ação";
  const std::string path = Save(WritePdf({page}, info), "velmora-subset.pdf");

  if (!HasTool("qpdf") || !HasTool("pdffonts") || !HasTool("pdftotext"))
    GTEST_SKIP() << "qpdf, pdffonts or pdftotext not installed: file not checked";
  std::string check = RunCommand("qpdf --check '" + path + "' 2>&1");
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
  EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;

  std::string fonts = RunCommand("pdffonts '" + path + "'");
  const std::regex row(R"(([A-Z]{6})\+(Liberation\S+)\s+CID TrueType\s+Identity-H\s+yes yes yes)");
  std::vector<std::string> names;
  for (std::sregex_iterator it(fonts.begin(), fonts.end(), row), end; it != end; ++it) names.push_back((*it)[2]);
  EXPECT_EQ(names, (std::vector<std::string>{"LiberationSans", "LiberationSans-Bold", "LiberationSerif",
                                             "LiberationSerif-BoldItalic", "LiberationMono", "LiberationMono-Bold"}))
      << fonts;

  std::string text = RunCommand("pdftotext -raw '" + path + "' -");
  std::size_t at = 0;
  for (int f = 0; f < 6; ++f)
    for (const char* line : kLines) {
      at = text.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << " (face " << f << ")\n" << text;
      ++at;
    }
}

// Widths in the file are those of the layout: a right-aligned column of
// text in several faces ends where it was measured to end, seen through
// pdftotext's bounding boxes.
TEST_F(PdfFile, RunsEndWhereTheyWereMeasuredToEnd) {
  if (!HasTool("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
  Page page;
  const char* const kTexts[] = {"VALOR TOTAL DA NOTA", "1.234.567,89", "Descrição do produto / serviço"};
  std::vector<double> ends;
  double y = 50;
  for (const char* family : {"Arial", "Times New Roman", "Courier New"})
    for (const char* text : kTexts) {
      const FontFace& face = FaceFor(family, false, false);
      double width = static_cast<double>(face.Advance64(text, SubUnitPixelSize(8))) / 64 / 12;
      Text t = TextAt(y, face, text, 8);
      t.x = 700 - width;
      page.items.emplace_back(t);
      y += 20;
    }
  const std::string path = Save(WritePdf({page}, Info{}), "velmora-widths.pdf");
  std::string boxes = RunCommand("pdftotext -bbox '" + path + "' -");
  // Each line's last word ends at 700 units = 525 pt.
  const std::regex word(R"re(xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  std::map<double, std::string> lastWords;
  int lines = 0;
  for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it) {
    std::string w = (*it)[2];
    if (w == "NOTA" || w == "1.234.567,89" || w == "serviço") {
      EXPECT_NEAR(std::stod((*it)[1]), 525.0, 0.01) << w;
      ++lines;
    }
  }
  EXPECT_EQ(lines, 9) << boxes;
}

// Runs after the first of a text object are placed by their move from the
// run before: every run lands where it was put, whatever came between two
// runs (a line, an underline, a turned run, another face or size) and
// whichever way it moved, seen through pdftotext's word boxes.
TEST_F(PdfFile, EveryRunLandsWhereItWasPut) {
  if (!HasTool("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
  const FontFace& sans = FaceFor("Arial", false, false);
  const FontFace& bold = FaceFor("Arial", true, false);
  struct Run {
    double x, y;
    const char* word;
  };
  // Whole and half units, whose moves add up exactly (so that they are
  // written as moves wherever the writer may), and others as the layout
  // gives them, on a grid of 1/768 unit; forwards and backwards along a row
  // and between rows.
  const Run kRuns[] = {{84, 545.5, "um"},           {27, 546.5, "dois"},           {334.5, 546.5, "tres"},
                       {312.9661458, 39.3177083, "quatro"}, {517.5, 378.5, "cinco"}, {554.5, 378.5, "seis"},
                       {401, 378.5, "sete"},        {700.0013020, 1000.1, "oito"}};
  Page page;
  int i = 0;
  for (const Run& r : kRuns) {
    Text t = TextAt(r.y, i % 3 == 2 ? bold : sans, r.word, i % 4 == 3 ? 7 : 9);
    t.x = r.x;
    t.underline = i == 5;
    page.items.emplace_back(t);
    if (i == 1) page.items.emplace_back(Line{10, 10, 200, 10, 1, Rgba{}, false});
    if (i == 4) {
      Text turned = TextAt(600, sans, "virado");
      turned.angle = 90;
      page.items.emplace_back(turned);
    }
    ++i;
  }
  const std::string path = Save(WritePdf({page}, Info{}), "velmora-moves.pdf");
  const std::string boxes = RunCommand("pdftotext -bbox '" + path + "' -");
  const std::regex word(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::map<std::string, std::pair<double, double>> found;  // word: left edge, box's middle (points)
  for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it)
    found[(*it)[4]] = {std::stod((*it)[1]), (std::stod((*it)[2]) + std::stod((*it)[3])) / 2};
  // The middle of a word's box lies a fixed distance above the baseline for
  // each size; measured on the first run of each size.
  std::map<double, double> middleAbove;
  i = 0;
  for (const Run& r : kRuns) {
    SCOPED_TRACE(r.word);
    ASSERT_TRUE(found.count(r.word)) << boxes;
    EXPECT_NEAR(found[r.word].first, r.x * 0.75, 0.001);
    const double size = i % 4 == 3 ? 7 : 9;
    const double above = r.y * 0.75 - found[r.word].second;
    if (!middleAbove.count(size)) middleAbove[size] = above;
    EXPECT_NEAR(above, middleAbove[size], 0.001);
    ++i;
  }
}

// Rules drawn a row at a time come out as long rules that cover exactly
// what the rows drew, gaps included; a rule under a box drawn later stays
// under it, and a dotted rule keeps its own dash.
TEST_F(PdfFile, RowRulesBecomeLongRulesCoveringTheSame) {
  if (!HasTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
  const FontFace& sans = FaceFor("Arial", false, false);
  Page page;
  // Segments drawn, by the line they lie on ("x=..." or "y=..."): from, to.
  std::map<std::string, std::vector<std::pair<double, double>>> drawn;
  auto rule = [&](double x1, double y1, double x2, double y2) {
    page.items.emplace_back(Line{x1, y1, x2, y2, 1, Rgba{}, false});
    if (x1 == x2) drawn["x=" + std::to_string(x1)].push_back(std::minmax(y1, y2));
    else drawn["y=" + std::to_string(y1)].push_back(std::minmax(x1, x2));
  };
  for (int row = 0; row < 10; ++row) {
    const double top = 40 + 12 * row;
    rule(20, top, 20, top + 12);
    if (row != 5) rule(100.5, top + 12, 100.5, top);  // drawn upwards; no rule on row 5
    rule(180, top, 180, top + 12);
    rule(20, top + 12, 100.5, top + 12);
    rule(100.5, top + 12, 180, top + 12);
    page.items.emplace_back(TextAt(top + 10, sans, "linha"));
  }
  rule(20, 200, 60, 200);
  Box cover;
  cover.x = 30, cover.y = 195, cover.width = 20, cover.height = 10;
  cover.filled = true, cover.fill = Rgba{255, 255, 255, 255};
  page.items.emplace_back(cover);
  page.items.emplace_back(Line{20, 220, 60, 220, 1, Rgba{}, true});
  const std::string path = Save(WritePdf({page}, Info{}), "velmora-rules.pdf");
  const std::string plain = path + ".qdf";
  files_.push_back(plain);
  RunCommand("qpdf --qdf --object-streams=disable '" + path + "' '" + plain + "'");
  std::ifstream in(plain, std::ios::binary);
  const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  const std::regex segment(R"(([0-9.]+) ([0-9.]+) m ([0-9.]+) ([0-9.]+) l)");
  std::map<std::string, std::vector<std::pair<double, double>>> written;
  int segments = 0;
  for (std::sregex_iterator it(content.begin(), content.end(), segment), end; it != end; ++it, ++segments) {
    const double x1 = std::stod((*it)[1]), y1 = std::stod((*it)[2]), x2 = std::stod((*it)[3]), y2 = std::stod((*it)[4]);
    if (x1 == x2) written["x=" + std::to_string(x1)].push_back(std::minmax(y1, y2));
    else written["y=" + std::to_string(y1)].push_back(std::minmax(x1, x2));
  }
  // What a set of segments on one line covers: its pieces joined where they touch.
  auto covered = [](std::vector<std::pair<double, double>> pieces) {
    std::sort(pieces.begin(), pieces.end());
    std::vector<std::pair<double, double>> joined;
    for (auto piece : pieces)
      if (!joined.empty() && piece.first <= joined.back().second) joined.back().second = std::max(joined.back().second, piece.second);
      else joined.push_back(piece);
    return joined;
  };
  drawn["y=" + std::to_string(220.0)].push_back({20, 60});  // the dotted one
  ASSERT_EQ(written.size(), drawn.size()) << content;
  for (auto& [line, pieces] : drawn) EXPECT_EQ(covered(written[line]), covered(pieces)) << line;
  EXPECT_LE(segments, 2 + 2 + 10 + 2) << content;  // x=100.5 broken once; the row rules joined per row

  // The rule under the box is stroked before the box is filled.
  const std::size_t under = content.find("20 200 m 60 200 l"), box = content.find("30 195 20 10 re f");
  ASSERT_NE(under, std::string::npos) << content;
  ASSERT_NE(box, std::string::npos) << content;
  EXPECT_LT(under, box);
  EXPECT_NE(content.find("[1 2] 0 d\n20 220 m 60 220 l\nS"), std::string::npos) << content;
}

// A long document's pages are written on more than one thread: the file
// still holds each page's own content in page order, with each run in its
// own face, the opacities of every page among the shared resources, and
// progress reported page by page in order; writing it again gives the same
// bytes.
TEST_F(PdfFile, PagesOfALongDocumentComeInOrder) {
  const FontFace* const faces[] = {&FaceFor("Arial", false, false), &FaceFor("Times New Roman", true, false),
                                   &FaceFor("Courier New", false, false)};
  constexpr int kPages = 13;
  std::vector<std::string> texts;
  for (int i = 0; i < kPages; ++i) texts.push_back("Página " + std::to_string(i + 1) + " de " + std::to_string(kPages));
  std::vector<Page> pages(kPages);
  for (int i = 0; i < kPages; ++i) {
    // Runs in a face of their own on some pages only: each page's runs are
    // its own slice of the document's.
    for (int k = 0; k <= i % 3; ++k) pages[i].items.emplace_back(TextAt(40 + 20 * k, *faces[(i + k) % 3], texts[i]));
    Line rule;
    rule.x1 = 20, rule.x2 = 300, rule.y1 = rule.y2 = 100 + i;
    pages[i].items.emplace_back(rule);
  }
  Text faint = TextAt(200, *faces[0], "marca");
  faint.color.a = 64;
  pages[3].items.push_back(faint);
  faint.color.a = 200;
  pages[11].items.push_back(faint);

  std::vector<int> progress;
  const std::string bytes = WritePdf(pages, Info{}, [&](int page) { progress.push_back(page); });
  std::vector<int> inOrder(kPages);
  for (int i = 0; i < kPages; ++i) inOrder[i] = i;
  EXPECT_EQ(progress, inOrder);
  EXPECT_EQ(WritePdf(pages, Info{}), bytes);
  EXPECT_NE(bytes.find("/GA64 << /ca 0.251"), std::string::npos);
  EXPECT_NE(bytes.find("/GA200 << /ca 0.784"), std::string::npos);

  if (!HasTool("qpdf") || !HasTool("pdftotext")) GTEST_SKIP() << "qpdf or pdftotext not installed: file not checked";
  const std::string path = Save(bytes, "velmora-long.pdf");
  std::string check = RunCommand("qpdf --check '" + path + "' 2>&1");
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
  for (int i = 0; i < kPages; ++i) {
    const std::string page = std::to_string(i + 1);
    std::string expected;
    for (int k = 0; k <= i % 3; ++k) expected += texts[i] + "\n";
    if (i == 3 || i == 11) expected += "marca\n";
    EXPECT_EQ(RunCommand("pdftotext -raw -f " + page + " -l " + page + " '" + path + "' - | tr -d '\\f'"),
              expected) << "page " << page;
  }
}

// A JPEG goes in as it is (DCTDecode), other pictures as compressed RGB with
// a soft mask only when some pixel is translucent; a picture on two pages is
// stored once, and cropping and opacity still give a sound file.
TEST_F(PdfFile, PicturesPassThroughOrAreCompressedOnce) {
  std::ifstream in(VELMORA_FIXTURES_DIR "/two-pixels.jpg", std::ios::binary);  // 2 x 1, baseline
  const std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(jpeg.empty());
  Picture photo;
  photo.width = 2;
  photo.height = 1;
  photo.jpeg = jpeg;
  Picture opaque;
  opaque.width = opaque.height = 2;
  opaque.rgb.assign(12, 0x80);
  Picture translucent = opaque;
  translucent.alpha = {255, 0, 128, 255};

  auto item = [](const Picture& p, double opacity, double sourceWidth) {
    PictureItem i;
    i.picture = &p;
    i.opacity = opacity;
    double t[4] = {10, 10, 50, 50}, s[4] = {0, 0, sourceWidth, static_cast<double>(p.height)};
    std::copy(t, t + 4, i.target);
    std::copy(s, s + 4, i.source);
    return i;
  };
  Page first, second;
  first.items = {item(photo, 1, 2), item(opaque, 0.5, 1), item(translucent, 1, 2)};
  second.items = {item(photo, 1, 2), item(opaque, 1, 2)};
  const std::string bytes = WritePdf({first, second}, Info{});

  EXPECT_NE(bytes.find(jpeg), std::string::npos);
  auto count = [&](const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("/Subtype /Image"), 4u);  // three pictures, one soft mask
  EXPECT_EQ(count("/DCTDecode"), 1u);
  EXPECT_EQ(count("/SMask"), 1u);
  EXPECT_EQ(count("/ca 0.502"), 1u);  // the half-transparent picture's state

  if (!HasTool("qpdf")) GTEST_SKIP() << "qpdf not installed: file not checked";
  const std::string path = Save(bytes, "velmora-pictures.pdf");
  std::string check = RunCommand("qpdf --check '" + path + "' 2>&1");
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
}

TEST(FontFace, MissingFileNamesItAndItsPackage) {
  try {
    FontFace face("/nao-existe/LiberationSans-Regular.ttf");
    FAIL() << "no error";
  } catch (const FontFileError& e) {
    EXPECT_STREQ(e.what(),
                 "Arquivo de fonte não encontrado: /nao-existe/LiberationSans-Regular.ttf "
                 "(instale o pacote fonts-liberation2)");
  }
}

// The characters a face's table may hold (printable, below U+0180), each
// with its UTF-8.
std::vector<std::pair<char32_t, std::string>> TableCandidates() {
  std::vector<std::pair<char32_t, std::string>> out;
  for (char32_t c = 0x20; c < 0x180; ++c) {
    if (c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xAD) continue;
    out.emplace_back(c, c < 0x80 ? std::string(1, static_cast<char>(c))
                                 : std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))});
  }
  return out;
}

// `text` shaped by HarfBuzz with the whole face, kerning off.
struct Shaped {
  explicit Shaped(hb_font_t* font, const std::string& text) : buffer(hb_buffer_create()) {
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, 0, static_cast<unsigned>(-1)};
    hb_shape(font, buffer, &noKerning, 1);
    info = hb_buffer_get_glyph_infos(buffer, &count);
    pos = hb_buffer_get_glyph_positions(buffer, &count);
  }
  ~Shaped() { hb_buffer_destroy(buffer); }
  hb_buffer_t* buffer;
  unsigned count = 0;
  const hb_glyph_info_t* info;
  const hb_glyph_position_t* pos;
};

// The Latin characters are mapped from a table instead of shaped; the table
// must give what HarfBuzz gives (kerning off): the same glyphs with the same
// advances. Every ordered pair of table characters stands side by side in
// one of the texts, so a substitution the table would miss shows.
TEST(FontFace, PlainTextGivesWhatTheShaperGives) {
  for (const char* family : {"Arial", "Times New Roman", "Courier New"})
    for (bool bold : {false, true}) {
      const FontFace& face = FaceFor(family, bold, false);
      SCOPED_TRACE(face.PostScriptName());
      hb_font_t* font = hb_font_create(face.HbFace());
      const auto plain = TableCandidates();
      for (const auto& [ca, a] : plain) {
        std::string text;
        for (const auto& [cb, b] : plain) text += a + b;
        std::vector<ShapedGlyph> ours;
        face.Shape(text, static_cast<int>(face.UnitsPerEm()), ours);
        const Shaped theirs(font, text);
        ASSERT_EQ(ours.size(), theirs.count) << "pairs with " << a;
        for (unsigned i = 0; i < theirs.count; ++i) {
          ASSERT_EQ(ours[i].glyph, theirs.info[i].codepoint) << "pairs with " << a << ", glyph " << i;
          ASSERT_EQ(ours[i].advance64, std::int64_t{theirs.pos[i].x_advance} * 64) << "pairs with " << a << ", glyph " << i;
        }
      }
      hb_font_destroy(font);
    }
}

// The plain characters of every pinned face are those the shaper maps one
// to one onto their own glyph with its own advance, kerning off, when they
// stand in a row with the whole face: also where the face was checked
// without its positioning table, which it knows to change none of them.
TEST(FontFace, PlainCharactersAreThoseTheWholeFaceShapesPlainly) {
  for (const char* family : {"Arial", "Times New Roman", "Courier New"})
    for (int style = 0; style < 4; ++style) {
      const FontFace& face = FaceFor(family, style & 1, style & 2);
      SCOPED_TRACE(face.PostScriptName());
      hb_font_t* font = hb_font_create(face.HbFace());
      const auto candidates = TableCandidates();
      std::string row;
      for (const auto& [c, ch] : candidates) row += ch;
      const Shaped theirs(font, row + ' ');
      ASSERT_EQ(theirs.count, candidates.size() + 1);
      int plain = 0;
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& [c, ch] = candidates[i];
        hb_codepoint_t glyph = 0;
        const bool expected = hb_font_get_nominal_glyph(font, c, &glyph) && glyph != 0 &&
                              theirs.info[i].codepoint == glyph &&
                              theirs.pos[i].x_advance == hb_font_get_glyph_h_advance(font, glyph);
        EXPECT_EQ(face.Plain(ch), expected) << "U+" << std::hex << static_cast<unsigned>(c);
        plain += expected;
      }
      EXPECT_GT(plain, 300);  // nearly all of them: the table is what layout measures with
      hb_font_destroy(font);
    }
}

// Text outside the Latin blocks goes through the shaper: a combining accent
// adds a glyph of no width that carries no text of its own.
TEST(FontFace, CombiningMarksAddNoWidth) {
  const FontFace& face = FaceFor("Arial", false, false);
  const int size = SubUnitPixelSize(10);
  std::vector<ShapedGlyph> glyphs;
  face.Shape("e\xCC\x81", size, glyphs);  // e + U+0301
  ASSERT_FALSE(glyphs.empty());
  EXPECT_EQ(face.Advance64("e\xCC\x81", size), face.Advance64("e", size));
  EXPECT_EQ(glyphs.front().text, "e\xCC\x81");
}

}  // namespace
}  // namespace velmora::pdf
