#include "vcl/layout_syntax.h"

#include <charconv>
#include <limits>

#include "vcl/ascii.h"

namespace vcl::layout {

namespace {

enum class Tok { Name, Integer, String, Colon, LBrace, RBrace, LBracket, RBracket, Comma, End };

// A name is a view of the layout's text, which outlives the parse; only a
// text in quotes, with its escapes undone, needs a string of its own.
struct Token {
  Tok kind = Tok::End;
  int line = 1;
  std::string_view name;
  std::string text;
  std::int64_t integer = 0;
};

std::string Describe(const Token& t) {
  switch (t.kind) {
    case Tok::Name: return "'" + std::string(t.name) + "'";
    case Tok::Integer: return "the number " + std::to_string(t.integer);
    case Tok::String: return "a text";
    case Tok::Colon: return "':'";
    case Tok::LBrace: return "'{'";
    case Tok::RBrace: return "'}'";
    case Tok::LBracket: return "'['";
    case Tok::RBracket: return "']'";
    case Tok::Comma: return "','";
    case Tok::End: return "the end of the layout";
  }
  return "?";
}

// Names and numbers are ASCII, whatever the locale says is a letter.
bool IsNameStart(char c) { return ascii::IsLetter(c) || c == '_'; }
bool IsNameChar(char c) { return ascii::IsLetter(c) || ascii::IsDigit(c) || c == '_'; }
using ascii::IsDigit;
using ascii::IsHexDigit;

class Lexer {
 public:
  explicit Lexer(const LayoutSource& source) : source_(source), text_(source.Text) {}

  [[noreturn]] void Fail(int line, const std::string& what) const { throw ELayoutError(source_.Name, line, what); }

  Token Next() {
    SkipBlanksAndComments();
    Token t;
    t.line = line_;
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_];
    switch (c) {
      case ':': ++pos_; t.kind = Tok::Colon; return t;
      case '{': ++pos_; t.kind = Tok::LBrace; return t;
      case '}': ++pos_; t.kind = Tok::RBrace; return t;
      case '[': ++pos_; t.kind = Tok::LBracket; return t;
      case ']': ++pos_; t.kind = Tok::RBracket; return t;
      case ',': ++pos_; t.kind = Tok::Comma; return t;
      case '"': return ReadString();
      default: break;
    }
    if (IsNameStart(c)) {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && IsNameChar(text_[pos_])) ++pos_;
      t.kind = Tok::Name;
      t.name = text_.substr(start, pos_ - start);
      return t;
    }
    if (IsDigit(c) || c == '-') return ReadInteger();
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)
      Fail(line_, "unexpected character code " + std::to_string(static_cast<unsigned char>(c)));
    Fail(line_, std::string("unexpected character '") + c + "'");
  }

 private:
  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (text_.substr(pos_, 2) == "/*") {
        const int startLine = line_;
        pos_ += 2;
        while (pos_ < text_.size() && text_.substr(pos_, 2) != "*/") {
          if (text_[pos_] == '\n') ++line_;
          ++pos_;
        }
        if (pos_ >= text_.size()) Fail(startLine, "comment not closed with '*/'");
        pos_ += 2;
      } else {
        return;
      }
    }
  }

  Token ReadInteger() {
    Token t;
    t.kind = Tok::Integer;
    t.line = line_;
    const std::size_t start = pos_;
    bool negative = false;
    if (text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 32;  // beyond any value a layout needs
    int base = 10;
    if (!negative && text_.substr(pos_, 2) == "0x") {
      pos_ += 2;
      base = 16;
      if (pos_ >= text_.size() || !IsHexDigit(text_[pos_])) Fail(line_, "'0x' without hexadecimal digits");
    } else if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
      Fail(line_, "'-' without digits");
    }
    const char* const first = text_.data() + pos_;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, text_.data() + text_.size(), value, base);
    pos_ += static_cast<std::size_t>(end - first);
    if (error == std::errc::result_out_of_range || value >= kLimit) Fail(line_, "number out of range");
    if (pos_ < text_.size() && IsNameChar(text_[pos_]))
      Fail(line_, "bad number '" + std::string(text_.substr(start, pos_ + 1 - start)) + "'");
    t.integer = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return t;
  }

  Token ReadString() {
    Token t;
    t.kind = Tok::String;
    t.line = line_;
    ++pos_;  // the opening quote
    for (;;) {
      if (pos_ >= text_.size() || text_[pos_] == '\n') Fail(t.line, "text not closed with '\"'");
      const char c = text_[pos_++];
      if (c == '"') return t;
      if (c != '\\') {
        t.text += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail(t.line, "text not closed with '\"'");
      const char e = text_[pos_++];
      switch (e) {
        case '"': t.text += '"'; break;
        case '\\': t.text += '\\'; break;
        case 'n': t.text += '\n'; break;
        case 't': t.text += '\t'; break;
        case 'r': t.text += '\r'; break;
        case 'x': {
          if (pos_ + 1 >= text_.size() || !IsHexDigit(text_[pos_]) || !IsHexDigit(text_[pos_ + 1]))
            Fail(line_, "'\\x' needs two hexadecimal digits");
          t.text += static_cast<char>(ascii::HexDigitValue(text_[pos_]) * 16 + ascii::HexDigitValue(text_[pos_ + 1]));
          pos_ += 2;
          break;
        }
        default:
          if (static_cast<unsigned char>(e) < 32 || static_cast<unsigned char>(e) >= 127) Fail(line_, "unknown escape");
          Fail(line_, std::string("unknown escape '\\") + e + "'");
      }
    }
  }

  const LayoutSource& source_;
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// The property a value is given for, as messages name it ("Font.Name"):
// spelled out only when a message needs it.
struct PropertyPath {
  const PropertyPath* parent;
  std::string_view name;

  std::string Text() const { return parent == nullptr ? std::string(name) : parent->Text() + "." + std::string(name); }
};

void Append(std::string& message, std::string_view part) { message += part; }
void Append(std::string& message, const PropertyPath& path) { message += path.Text(); }

// Room for this many properties of an object or a group is made at once,
// rather than growing one by one: few have more.
constexpr std::size_t kUsualProperties = 8;

class Parser {
 public:
  explicit Parser(const LayoutSource& source) : lexer_(source) { Advance(); Advance(); }

  Object ParseLayout() {
    if (current_.kind == Tok::End) lexer_.Fail(current_.line, "the layout is empty");
    Object root = ParseObject();
    if (current_.kind != Tok::End)
      lexer_.Fail(current_.line, "unexpected " + Describe(current_) + " after the window's closing '}'");
    return root;
  }

 private:
  void Advance() {
    current_ = std::move(next_);
    next_ = lexer_.Next();
  }

  // What was expected is put into words only when it is not there.
  template <class... Parts>
  Token Expect(Tok kind, const Parts&... what) {
    if (current_.kind != kind) {
      std::string message = "expected ";
      (Append(message, what), ...);
      lexer_.Fail(current_.line, message + ", found " + Describe(current_));
    }
    Token t = std::move(current_);
    Advance();
    return t;
  }

  // At "Name ':'": the name is taken, the colon too.
  Object ParseObject() {
    Object object;
    const Token name = Expect(Tok::Name, "a name");
    object.name = name.name;
    object.line = name.line;
    Expect(Tok::Colon, "':' after '", name.name, "'");
    object.className = Expect(Tok::Name, "the class of '", name.name, "'").name;
    Expect(Tok::LBrace, "'{' after '", object.className, "'");
    ParseItems(object);
    return object;
  }

  void ParseItems(Object& object) {
    for (;;) {
      if (current_.kind == Tok::RBrace) {
        object.endLine = current_.line;
        Advance();
        return;
      }
      if (current_.kind == Tok::End)
        lexer_.Fail(current_.line, "'" + object.name + "' (line " + std::to_string(object.line) +
                                       ") not closed with '}'");
      if (current_.kind != Tok::Name)
        lexer_.Fail(current_.line, "expected a property or a control, found " + Describe(current_));
      // "Name ':' Class '{'" opens a control; "Name ':' value" is a property.
      if (next_.kind != Tok::Colon) {
        const std::string_view name = current_.name;
        Advance();
        Expect(Tok::Colon, "':' after '", name, "'");
      }
      const std::string_view name = current_.name;
      const int line = current_.line;
      Advance();  // the name
      Advance();  // the colon
      if (current_.kind == Tok::Name && next_.kind == Tok::LBrace) {
        Object child;
        child.name = name;
        child.line = line;
        child.className = current_.name;
        Advance();
        Advance();
        ParseItems(child);
        object.children.push_back(std::move(child));
      } else {
        Property p;
        p.name = name;
        p.line = line;
        p.value = ParseValue(PropertyPath{nullptr, name});
        if (object.properties.empty()) object.properties.reserve(kUsualProperties);
        object.properties.push_back(std::move(p));
      }
    }
  }

  Value ParseValue(const PropertyPath& property) {
    Value v;
    v.line = current_.line;
    switch (current_.kind) {
      case Tok::Integer:
        v.kind = Value::Kind::Integer;
        v.integer = current_.integer;
        Advance();
        return v;
      case Tok::String:
        v.kind = Value::Kind::String;
        v.text = std::move(current_.text);
        Advance();
        return v;
      case Tok::Name:
        v.kind = Value::Kind::Identifier;
        v.text = current_.name;
        Advance();
        return v;
      case Tok::LBracket:
        v.kind = Value::Kind::Set;
        Advance();
        if (current_.kind != Tok::RBracket) {
          v.members.emplace_back(Expect(Tok::Name, "a name in the set of '", property, "'").name);
          while (current_.kind == Tok::Comma) {
            Advance();
            v.members.emplace_back(Expect(Tok::Name, "a name in the set of '", property, "'").name);
          }
        }
        Expect(Tok::RBracket, "']' closing the set of '", property, "'");
        return v;
      case Tok::LBrace:
        v.kind = Value::Kind::Group;
        Advance();
        while (current_.kind != Tok::RBrace) {
          if (current_.kind == Tok::End)
            lexer_.Fail(v.line, "the value of '" + property.Text() + "' not closed with '}'");
          Property p;
          const Token name = Expect(Tok::Name, "a property of '", property, "'");
          p.name = name.name;
          p.line = name.line;
          Expect(Tok::Colon, "':' after '", name.name, "'");
          p.value = ParseValue(PropertyPath{&property, name.name});
          if (v.group.empty()) v.group.reserve(kUsualProperties);
          v.group.push_back(std::move(p));
        }
        Advance();
        return v;
      default:
        lexer_.Fail(current_.line, "expected a value for '" + property.Text() + "', found " + Describe(current_));
    }
  }

  Lexer lexer_;
  Token current_;
  Token next_;
};

}  // namespace

Object Parse(const LayoutSource& source) { return Parser(source).ParseLayout(); }

}  // namespace vcl::layout
