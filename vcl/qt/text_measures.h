#pragma once
// Texts measured on a thread of their own. The first text measured in a
// font waits for its face to be loaded (fontconfig's match, FreeType, the
// shaper), the better part of a millisecond for each font; the texts of the
// first window's labels are known before the window is made, and are
// measured meanwhile on the side, so that the window is on the screen
// sooner. Qt's fonts may be used on any thread; each thread loads faces of
// its own, so the GUI thread still loads them when it first draws a text.
#include <QFont>
#include <QString>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "vcl/driver/platform.h"
#include "vcl/graphics.h"

namespace vcl::qt {

// One line of `text` in `font`: the advance of its glyphs across, the
// font's line height down (what MeasureText gives). On any thread.
driver::Size MeasureLine(const QFont& font, const QString& text);

class TextMeasures {
 public:
  TextMeasures() = default;
  // Waits for the texts still being measured.
  ~TextMeasures();
  TextMeasures(const TextMeasures&) = delete;
  TextMeasures& operator=(const TextMeasures&) = delete;

  // Begins reading the font database, which the first text measured in any
  // font waits for (here or on the GUI thread).
  void ReadFontDatabase();

  // Begins measuring `text` in `font` as ToQFont makes it with
  // `wholePixels` (full hinting, ToQFont's choice for the screen, which is
  // the GUI thread's to make).
  void Ask(const TFont& font, const std::string& text, bool wholePixels);

  // The measure of an earlier Ask with the same arguments, waiting for it
  // if it is not done yet; each is taken once. Nothing if none was asked.
  std::optional<driver::Size> Take(const TFont& font, const std::string& text, bool wholePixels);

 private:
  struct Job {
    TFont font;
    std::string text;
    bool wholePixels;
    std::optional<driver::Size> size;  // once measured
    bool databaseOnly = false;         // ReadFontDatabase's, taken by nobody
  };

  void Add(Job job);
  void Work();

  std::mutex mutex_;
  std::condition_variable measured_;
  std::list<Job> jobs_;   // in the order asked, until taken
  bool working_ = false;  // the thread runs and will see a job added now
  std::thread thread_;
};

}  // namespace vcl::qt
