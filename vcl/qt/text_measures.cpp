#include "vcl/qt/text_measures.h"

#include <QFontMetrics>

#include "vcl/qt/fonts.h"
#include "vcl/qt/text.h"

namespace vcl::qt {

driver::Size MeasureLine(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

TextMeasures::~TextMeasures() {
  if (thread_.joinable()) thread_.join();
}

void TextMeasures::ReadFontDatabase() { Add({TFont{}, std::string(), false, std::nullopt, true}); }

void TextMeasures::Ask(const TFont& font, const std::string& text, bool wholePixels) {
  Add({font, text, wholePixels, std::nullopt});
}

void TextMeasures::Add(Job job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  if (working_) return;
  // A thread that found nothing more to do has ended, or is about to.
  if (thread_.joinable()) thread_.join();
  working_ = true;
  thread_ = std::thread([this] { Work(); });
}

std::optional<driver::Size> TextMeasures::Take(const TFont& font, const std::string& text, bool wholePixels) {
  std::unique_lock lock(mutex_);
  for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
    if (it->databaseOnly || it->font != font || it->text != text || it->wholePixels != wholePixels) continue;
    measured_.wait(lock, [&] { return it->size.has_value(); });
    const driver::Size size = *it->size;
    jobs_.erase(it);
    return size;
  }
  return std::nullopt;
}

void TextMeasures::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto job = jobs_.begin();
    while (job != jobs_.end() && job->size) ++job;
    if (job == jobs_.end()) {
      working_ = false;
      return;
    }
    if (job->databaseOnly) {
      jobs_.erase(job);
      lock.unlock();
      ReadInstalledFaces();
      lock.lock();
      continue;
    }
    // A job stays where it is until it has been measured and taken.
    const TFont font = job->font;
    const QString text = ToQt(job->text);
    const bool wholePixels = job->wholePixels;
    lock.unlock();
    const driver::Size size = MeasureLine(ToQFont(font, wholePixels), text);
    lock.lock();
    job->size = size;
    measured_.notify_all();
  }
}

}  // namespace vcl::qt
