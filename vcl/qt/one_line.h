#pragma once
// A one-line edit box and multi-line text (pasted, dropped, the middle
// button's selection): the box keeps what comes before the first line break
// of the inserted text, as the native one-line edit does. Qt would take the
// whole text and show its line breaks as glyphs, and a line copied from a
// terminal ("42" and its line break) would then be no number.
#include <QLineEdit>
#include <QValidator>

namespace vcl::qt {

class OneLineText final : public QValidator {
 public:
  explicit OneLineText(QObject* parent) : QValidator(parent) {}

  // Called after every change with the caret just behind what was inserted;
  // the text before the change never holds a line break, so whatever lies
  // between the first one and the caret is the rest of the inserted lines.
  State validate(QString& text, int& caret) const override {
    const qsizetype lineBreak = FirstLineBreak(text);
    if (lineBreak < 0) return Acceptable;
    const qsizetype end = qMax<qsizetype>(lineBreak, qMin<qsizetype>(caret, text.size()));
    text.remove(lineBreak, end > lineBreak ? end - lineBreak : text.size() - lineBreak);
    caret = static_cast<int>(qMin<qsizetype>(caret, lineBreak));
    // What follows the caret may still hold a break only when the change
    // was not an insertion at the caret; nothing of it belongs on the line.
    const qsizetype another = FirstLineBreak(text);
    if (another >= 0) text.truncate(another);
    return Acceptable;
  }

  static void Install(QLineEdit& edit) { edit.setValidator(new OneLineText(&edit)); }

 private:
  static qsizetype FirstLineBreak(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029)
        return i;
    }
    return -1;
  }
};

}  // namespace vcl::qt
