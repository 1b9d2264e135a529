#pragma once
// The stored layout of a window and the table through which it is bound to
// the window's class.
//
// A layout is a text like
//
//   // comment to the end of the line
//   Form1: TForm1 {
//     Left: 71  Caption: "Form1"  Color: clBtnFace
//     Font: { Name: "MS Sans Serif" Height: 11 Color: clWindowText
//             Charset: DEFAULT_CHARSET Style: [] }
//     Label2: TLabel { Caption: "Minimum" FocusControl: Edit1 ParentFont: false }
//     Edit1: TEdit { TabOrder: 0 }
//     Button1: TButton { Caption: "Wprowadz dane" OnClick: Button1Click }
//   }
//
// The reader creates the controls in stored order, owned by the window and
// standing on it, sets their properties, attaches each to the window's
// member of the same name and each OnClick to the handler of that name.
// Every mistake (syntax, unknown class, property, member or handler, a value
// of the wrong kind, a name given twice, a member left without a control)
// raises ELayoutError naming the thing and the line.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vcl/classes.h"
#include "vcl/sysutils.h"

namespace vcl {

class TForm;

// A stored layout built into the program: a name for messages
// ("min_max.layout") and the text.
struct LayoutSource {
  std::string_view Name;
  std::string_view Text;
};

class ELayoutError : public Exception {
 public:
  // Message: "<source>:<line>: <what>".
  ELayoutError(std::string_view source, int line, const std::string& what);
  int Line() const noexcept { return line_; }
  const std::string& What() const noexcept { return what_; }

 private:
  int line_;
  std::string what_;
};

// One published member of a window class T: a field holding a control, or
// an event handler.
template <class T>
struct PublishedMember {
  std::string_view Name;
  bool IsField = false;
  std::string_view FieldClassName;                    // fields: the declared class
  std::function<bool(T&, TComponent*)> Bind;          // fields: false if the class does not fit
  std::function<TNotifyEvent(T&)> Handler;            // handlers: bound to the window
};

template <class T, class C>
PublishedMember<T> Field(std::string_view name, C* T::*member) {
  static_assert(std::is_base_of_v<TComponent, C>, "a published field holds a component");
  PublishedMember<T> m;
  m.Name = name;
  m.IsField = true;
  m.FieldClassName = C::kClassName;
  m.Bind = [member](T& object, TComponent* component) {
    C* typed = dynamic_cast<C*>(component);
    if (typed == nullptr) return false;
    object.*member = typed;
    return true;
  };
  return m;
}

template <class T>
PublishedMember<T> Method(std::string_view name, void (T::*handler)(TObject*)) {
  PublishedMember<T> m;
  m.Name = name;
  m.Handler = [handler](T& object) {
    return TNotifyEvent([&object, handler](TObject* sender) { (object.*handler)(sender); });
  };
  return m;
}

// What a window class publishes, the stand-in for a class's published
// section: its class name as layouts spell it, its fields, its handlers.
template <class T>
class PublishedTable {
 public:
  PublishedTable(std::string_view className, std::initializer_list<PublishedMember<T>> members)
      : className_(className), members_(members) {}
  std::string_view ClassName() const { return className_; }
  const std::vector<PublishedMember<T>>& Members() const { return members_; }

 private:
  std::string_view className_;
  std::vector<PublishedMember<T>> members_;
};

// The reader's view of one window object and its table.
class PublishedBinding {
 public:
  virtual ~PublishedBinding() = default;
  virtual std::string_view ClassName() const = 0;
  virtual std::vector<std::string_view> MemberNames() const = 0;  // fields and handlers
  virtual bool IsField(std::string_view name) const = 0;
  virtual std::string_view FieldClassName(std::string_view name) const = 0;
  virtual bool BindField(std::string_view name, TComponent* component) const = 0;
  virtual std::optional<TNotifyEvent> Handler(std::string_view name) const = 0;
};

template <class T>
class TableBinding final : public PublishedBinding {
 public:
  TableBinding(T& object, const PublishedTable<T>& table) : object_(object), table_(table) {}
  std::string_view ClassName() const override { return table_.ClassName(); }
  std::vector<std::string_view> MemberNames() const override {
    std::vector<std::string_view> names;
    for (const auto& m : table_.Members()) names.push_back(m.Name);
    return names;
  }
  bool IsField(std::string_view name) const override {
    const auto* m = Find(name);
    return m != nullptr && m->IsField;
  }
  std::string_view FieldClassName(std::string_view name) const override {
    const auto* m = Find(name);
    return m != nullptr ? m->FieldClassName : std::string_view{};
  }
  bool BindField(std::string_view name, TComponent* component) const override {
    const auto* m = Find(name);
    return m != nullptr && m->IsField && m->Bind(object_, component);
  }
  std::optional<TNotifyEvent> Handler(std::string_view name) const override {
    const auto* m = Find(name);
    if (m == nullptr || m->IsField) return std::nullopt;
    return m->Handler(object_);
  }

 private:
  const PublishedMember<T>* Find(std::string_view name) const {
    for (const auto& m : table_.Members())
      if (m.Name == name) return &m;
    return nullptr;
  }
  T& object_;
  const PublishedTable<T>& table_;
};

// Builds `form` from the layout text. The window's own properties come
// from the root object, whose class must be the table's class.
void ReadLayout(TForm& form, const LayoutSource& source, const PublishedBinding& binding);

template <class T>
void ReadStoredLayout(T& form, const LayoutSource& source, const PublishedTable<T>& table) {
  TableBinding<T> binding(form, table);
  ReadLayout(form, source, binding);
}

}  // namespace vcl
