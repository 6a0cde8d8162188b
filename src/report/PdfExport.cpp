#include "report/PdfExport.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <variant>

#include "report/pdf/PdfWriter.h"
#include "util/VelArquivo.h"
#include "util/VelExceptions.h"

namespace velmora::report {

namespace {

pdf::Rgba ToRgba(Color c) { return pdf::Rgba{c.r, c.g, c.b, c.a}; }

// The pixels of a picture as the writer takes them: its JPEG file when it
// has one, else RGB rows with an alpha plane when any pixel is translucent.
std::unique_ptr<pdf::Picture> PictureOf(const image::Bitmap& image) {
  auto picture = std::make_unique<pdf::Picture>();
  picture->width = image.width;
  picture->height = image.height;
  if (image.IsJpeg()) {
    picture->jpeg = image.jpeg;
    picture->components = image.jpegComponents;
    picture->invertedCmyk = image.adobeInverted;
    return picture;
  }
  const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  picture->rgb.resize(pixels * 3);
  if (image.translucent) picture->alpha.resize(pixels);
  const std::uint8_t* rgba = image.rgba.data();
  for (std::size_t i = 0; i < pixels; ++i) {
    picture->rgb[3 * i] = rgba[4 * i];
    picture->rgb[3 * i + 1] = rgba[4 * i + 1];
    picture->rgb[3 * i + 2] = rgba[4 * i + 2];
    if (image.translucent) picture->alpha[i] = rgba[4 * i + 3];
  }
  return picture;
}

// The writer's plain view of pages: the same primitives without Qt types.
// Texts are referred to, not copied; pictures are converted once per
// document however many pages show them.
class PlainPages {
 public:
  PlainPages() = default;
  explicit PlainPages(const PreparedReport& prepared) {
    pages.reserve(prepared.pages.size());
    for (const Page& page : prepared.pages) Convert(page, pages.emplace_back());
  }

  // `page` as the writer takes it, the items at `later` (ascending) standing
  // for texts given at the end, numbered from `nextLater` on.
  void Convert(const Page& page, pdf::Page& out, std::span<const std::size_t> later = {}, int nextLater = 0) {
    out.widthMm = page.sizeMm.width;
    out.heightMm = page.sizeMm.height;
    out.items.reserve(page.items.size());
    for (std::size_t i = 0; i < page.items.size(); ++i) {
      if (!later.empty() && later.front() == i) {
        out.items.emplace_back(pdf::Deferred{nextLater++});
        later = later.subspan(1);
        continue;
      }
      std::visit([&](const auto& v) { Add(out, v); }, page.items[i]);
    }
  }
  // A text item as the writer draws it (no face for an empty text).
  pdf::Text TextOf(const TextItem& t) {
    if (t.text.empty()) return {};
    if (t.font.name != lastName_ || t.font.bold != lastBold_ || t.font.italic != lastItalic_ || !lastFace_) {
      lastFace_ = &pdf::FaceFor(t.font.name, t.font.bold, t.font.italic);
      lastName_ = t.font.name;
      lastBold_ = t.font.bold;
      lastItalic_ = t.font.italic;
    }
    // The origin lands where the painter puts it: on a 1/64 sub-unit grid.
    auto snap = [](double v) { return std::round(v * 12 * 64) / (12 * 64); };
    return pdf::Text{snap(t.x), snap(t.y), t.angle, lastFace_, t.font.size, ToRgba(t.font.color),
                     t.font.underline, t.text};
  }

  std::vector<pdf::Page> pages;

 private:
  void Add(pdf::Page& out, const TextItem& t) {
    if (!t.text.empty()) out.items.emplace_back(TextOf(t));
  }
  void Add(pdf::Page& out, const LineItem& l) {
    out.items.emplace_back(pdf::Line{l.from.x, l.from.y, l.to.x, l.to.y, l.width, ToRgba(l.color),
                                     l.style == PenStyle::Dot});
  }
  void Add(pdf::Page& out, const RectItem& r) {
    out.items.emplace_back(pdf::Box{r.rect.x, r.rect.y, r.rect.width, r.rect.height, r.filled, ToRgba(r.fill),
                                    r.stroked, r.strokeWidth, ToRgba(r.stroke), r.style == PenStyle::Dot});
  }
  void Add(pdf::Page& out, const BarItem& b) {
    out.items.emplace_back(pdf::Bar{b.rect.x, b.rect.y, b.rect.width, b.rect.height, ToRgba(b.color)});
  }
  void Add(pdf::Page& out, const ImageItem& i) {
    if (!i.image || i.image->width <= 0 || i.image->height <= 0) return;
    std::unique_ptr<pdf::Picture>& picture = pictures_[i.image.get()];
    if (!picture) picture = PictureOf(*i.image);
    pdf::PictureItem item;
    item.target[0] = i.target.x;
    item.target[1] = i.target.y;
    item.target[2] = i.target.width;
    item.target[3] = i.target.height;
    item.source[0] = i.source.x;
    item.source[1] = i.source.y;
    item.source[2] = i.source.width;
    item.source[3] = i.source.height;
    item.picture = picture.get();
    item.opacity = i.opacity;
    out.items.emplace_back(item);
  }

  std::map<const image::Bitmap*, std::unique_ptr<pdf::Picture>> pictures_;
  const pdf::FontFace* lastFace_ = nullptr;
  std::string lastName_;
  bool lastBold_ = false, lastItalic_ = false;
};

std::string UtcNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y%m%d%H%M%S", &utc);
  return buffer;
}

pdf::Info PdfInfo(const DocumentInfo& info) {
  return pdf::Info{info.title, info.subject, info.author, info.keywords, info.creator, info.producer, UtcNow()};
}

std::function<void(int)> PageDone(const ProgressFn& progress, int total) {
  if (!progress) return {};
  return [progress, total](int i) { progress(i + 1, total); };
}

// A PDF file written while the report is prepared: each page goes to the
// writer as it is completed, its page totals standing for texts given at
// the end.
class StreamedPdf {
 public:
  explicit StreamedPdf(const DocumentInfo& info) : writer_(PdfInfo(info)) {}

  void Add(const Page& page, std::span<const std::size_t> later) {
    const int first = static_cast<int>(later_.size());
    for (std::size_t item : later) later_.emplace_back(pages_.size(), item);
    plain_.Convert(page, pages_.emplace_back(), later, first);
    writer_.AddPage(pages_.back());
  }
  std::size_t PageCount() const { return pages_.size(); }

  std::string Finish(const PreparedReport& prepared, const ProgressFn& progress) {
    std::vector<pdf::Text> texts;
    texts.reserve(later_.size());
    for (const auto& [page, item] : later_)
      texts.push_back(plain_.TextOf(std::get<TextItem>(prepared.pages[page].items[item])));
    return writer_.Finish(texts, PageDone(progress, static_cast<int>(pages_.size())));
  }

 private:
  PlainPages plain_;
  std::deque<pdf::Page> pages_;  // where the writer reads them until it finishes
  std::vector<std::pair<std::size_t, std::size_t>> later_;  // page, item of each later text
  pdf::DocumentWriter writer_;
};

}  // namespace

std::string PdfBytes(const PreparedReport& pages, const DocumentInfo& info, const ProgressFn& progress) {
  PlainPages plain(pages);
  return pdf::WritePdf(plain.pages, PdfInfo(info), PageDone(progress, static_cast<int>(plain.pages.size())));
}

void WritePdfFile(const std::string& fileName, std::string_view bytes) {
  // One step that never leaves a cut file in place of an older good one.
  if (const std::string erro = GravarArquivoAtomico(fileName, bytes); !erro.empty())
    throw EFileError("Erro ao gerar PDF. Não foi possível gravar o arquivo " + fileName + ": " + erro);
}

bool PdfExport::Write(const PreparedReport& pages) const {
  if (pages.pages.empty()) return false;
  WritePdfFile(fileName, PdfBytes(pages, info, showProgress ? Hooks().progress : ProgressFn{}));
  return true;
}

bool PdfExport::ExportReport(Report& report) const {
  // The pages are written while the next ones are laid out.
  StreamedPdf pdf(info);
  const PreparedReport& pages =
      report.Prepare([&pdf](const Page& page, std::span<const std::size_t> later) { pdf.Add(page, later); });
  if (pages.error) ShowGenerationError(*pages.error);
  if (pdf.PageCount() != pages.pages.size()) return Write(pages);  // not every page came through: from the start
  if (pages.pages.empty()) return false;
  WritePdfFile(fileName, pdf.Finish(pages, showProgress ? Hooks().progress : ProgressFn{}));
  return true;
}

}  // namespace velmora::report
