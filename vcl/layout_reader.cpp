// The meaning of a stored layout: which classes it may create, which
// properties each has and what values they take.
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/forms.h"
#include "vcl/layout.h"
#include "vcl/layout_syntax.h"
#include "vcl/stdctrls.h"

namespace vcl {

// Builds a window from its layout text. ReadLayout has the text parsed into a tree of objects,
// applies the root object's properties to the window, then creates, binds and sets up each child
// in stored order, and resolves links between controls last. ApplyProperties looks each property
// up in kProperties, whose rows say which objects a property applies to and how its value is
// checked and set. A shared Context carries the source, the binding and the postponed links. The
// first mistake throws through Context::Fail, leaving the window partly built; CreateForm then
// deletes it.
ELayoutError::ELayoutError(std::string_view source, int line, const std::string& what)
    : Exception(std::string(source) + ":" + std::to_string(line) + ": " + what), line_(line), what_(what) {}

namespace {

using layout::Object;
using layout::Property;
using layout::Value;

// A reference to another control, resolved once every control exists.
struct FocusFixup {
  TLabel* label;
  // A view into the parsed tree's text, not a copy, so the tree must live until the fixups have
  // been resolved.
  std::string_view target;
  int line;
};

struct Context {
  const LayoutSource& source;
  const PublishedBinding& binding;
  std::vector<FocusFixup> fixups;

  // Being noreturn, it lets callers use it as the last statement of a function that returns a
  // value, and go on after a failed check without an else branch.
  [[noreturn]] void Fail(int line, const std::string& what) const { throw ELayoutError(source.Name, line, what); }
};

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// The wording completes the "needs ..., not ..." sentence of ExpectKind, article included.
std::string KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Integer: return "a number";
    case Value::Kind::String: return "a text";
    case Value::Kind::Identifier: return "a name";
    case Value::Kind::Set: return "a set";
    case Value::Kind::Group: return "a group";
  }
  return "?";
}

// The property being set, for messages: "'Left' of TLabel".
struct Where {
  // Both parts are views, so a Where is cheap to make for every property. The message text is put
  // together only when a check fails, and the viewed names must live until then.
  std::string_view property;
  std::string_view owner;
  std::string Text() const { return Quote(property) + " of " + std::string(owner); }
};

void ExpectKind(const Context& ctx, const Value& v, Value::Kind kind, const Where& where, const char* wanted) {
  if (v.kind != kind) ctx.Fail(v.line, where.Text() + " needs " + wanted + ", not " + KindName(v.kind));
}

// Both limits are inclusive. The range is checked on the wide integer before the cast, so the cast
// loses nothing as long as the limits themselves fit an int. Left: 40000 on a label gives "'Left'
// of TLabel must be from -32767 to 32767, not 40000".
int IntegerValue(const Context& ctx, const Value& v, const Where& where, std::int64_t min, std::int64_t max) {
  ExpectKind(ctx, v, Value::Kind::Integer, where, "a whole number");
  if (v.integer < min || v.integer > max)
    ctx.Fail(v.line, where.Text() + " must be from " + std::to_string(min) + " to " + std::to_string(max) +
                         ", not " + std::to_string(v.integer));
  return static_cast<int>(v.integer);
}

// Bounds positions on both sides of zero; sizes and tab orders run from 0 up to it.
constexpr std::int64_t kCoordinateLimit = 32767;

const std::string& StringValue(const Context& ctx, const Value& v, const Where& where) {
  ExpectKind(ctx, v, Value::Kind::String, where, "a text in quotes");
  return v.text;
}

// Only the bare lower-case words count: "true" in quotes is of the String kind and is refused
// before its text is compared.
bool BoolValue(const Context& ctx, const Value& v, const Where& where) {
  ExpectKind(ctx, v, Value::Kind::Identifier, where, "true or false");
  if (v.text == "true") return true;
  if (v.text == "false") return false;
  ctx.Fail(v.line, where.Text() + " needs true or false, not " + Quote(v.text));
}

TColor ColorValue(const Context& ctx, const Value& v, const Where& where) {
  static constexpr std::pair<std::string_view, TColor> kNames[] = {
      {"clBtnFace", clBtnFace}, {"clBtnText", clBtnText}, {"clWindow", clWindow}, {"clWindowText", clWindowText}};
  // A number can only be a plain RGB value: the upper limit lies below kSystemColorFlag, so no
  // number in a layout can turn into a system colour. Those are reachable by name alone.
  if (v.kind == Value::Kind::Integer) return static_cast<TColor>(IntegerValue(ctx, v, where, 0, 0xFFFFFF));
  ExpectKind(ctx, v, Value::Kind::Identifier, where, "a colour");
  for (const auto& [name, color] : kNames)
    if (name == v.text) return color;
  ctx.Fail(v.line, "unknown colour " + Quote(v.text) + " for " + where.Text());
}

// The sub-properties of a font; the ones not given keep the control's.
TFont FontValue(const Context& ctx, const Value& v, const Where& where, TFont font) {
  // The font parameter is a copy of the control's current font. It is changed part by part and
  // returned whole, so an error halfway through the group leaves the control's font as it was.
  ExpectKind(ctx, v, Value::Kind::Group, where, "a group { Name: ... Height: ... }");
  enum class Part { Name, Height, Color, Family, Charset, Style };
  static constexpr std::pair<std::string_view, Part> kParts[] = {{"Name", Part::Name},       {"Height", Part::Height},
                                                                 {"Color", Part::Color},     {"Family", Part::Family},
                                                                 {"Charset", Part::Charset}, {"Style", Part::Style}};
  int firstLine[std::size(kParts)] = {};  // 0: not given yet
  for (const Property& p : v.group) {
    // Finds the row by linear search; the index also serves as the slot in firstLine. An index
    // equal to the table's size means no match, and has to be ruled out before either array is
    // read with it.
    std::size_t part = 0;
    while (part < std::size(kParts) && kParts[part].first != p.name) ++part;
    if (part == std::size(kParts)) ctx.Fail(p.line, "unknown property " + Quote(p.name) + " of TFont");
    if (firstLine[part] != 0)
      ctx.Fail(p.line, "property " + Quote(p.name) + " of TFont given twice (first at line " +
                           std::to_string(firstLine[part]) + ")");
    firstLine[part] = p.line;
    const Where sub{p.name, "TFont"};
    switch (kParts[part].second) {
      case Part::Name:
        font.Name = StringValue(ctx, p.value, sub);
        if (font.Name.empty()) ctx.Fail(p.value.line, "'Name' of TFont must not be empty");
        break;
      case Part::Height: font.Height = IntegerValue(ctx, p.value, sub, 1, 1000); break;
      case Part::Color: font.Color = ColorValue(ctx, p.value, sub); break;
      case Part::Family:
        ExpectKind(ctx, p.value, Value::Kind::Identifier, sub, "a font family");
        if (p.value.text == "ffSansSerif")
          font.Family = TFontFamily::SansSerif;
        else if (p.value.text == "ffSerif")
          font.Family = TFontFamily::Serif;
        else if (p.value.text == "ffFixed")
          font.Family = TFontFamily::Fixed;
        else
          ctx.Fail(p.value.line, "unknown font family " + Quote(p.value.text) + " for 'Family' of TFont");
        break;
      case Part::Charset:
        ExpectKind(ctx, p.value, Value::Kind::Identifier, sub, "a character set");
        // The one accepted name is checked even though the result is fixed, so that another
        // character set is reported and not silently replaced.
        if (p.value.text != "DEFAULT_CHARSET")
          ctx.Fail(p.value.line, "unknown character set " + Quote(p.value.text) + " for 'Charset' of TFont");
        font.Charset = TFontCharset::Default;
        break;
      case Part::Style: {
        ExpectKind(ctx, p.value, Value::Kind::Set, sub, "a set [fsBold, fsItalic, fsUnderline, fsStrikeOut]");
        // Starts with every flag off, so the set replaces the control's old style and adds nothing
        // to it: [fsBold] on an italic font gives bold without italic, and [] clears all four.
        TFontStyles style;
        for (const std::string& m : p.value.members) {
          bool* flag = m == "fsBold"        ? &style.Bold
                       : m == "fsItalic"    ? &style.Italic
                       : m == "fsUnderline" ? &style.Underline
                       : m == "fsStrikeOut" ? &style.StrikeOut
                                            : nullptr;
          if (flag == nullptr) ctx.Fail(p.value.line, "unknown font style " + Quote(m));
          // As style began empty, a flag already on can only come from an earlier entry of this
          // same set.
          if (*flag) ctx.Fail(p.value.line, "font style " + Quote(m) + " given twice");
          *flag = true;
        }
        font.Style = style;
        break;
      }
    }
  }
  return font;
}

// ---- properties ------------------------------------------------------------

// Every object of a layout is a control: the window and what it holds.
struct PropertyDef {
  std::string_view name;
  // Asked before apply is called. A false answer makes the property count as unknown for that
  // object.
  bool (*applies)(TControl&);
  // Checks the value and sets it on the control, or fails. It may rely on applies having accepted
  // the object.
  void (*apply)(TControl&, const Property&, Context&, const Where&);
};

bool AnyControl(TControl&) { return true; }
// True for derived classes too, so Is<TForm> holds for every program window class, such as TForm1.
template <class C>
bool Is(TControl& c) {
  return dynamic_cast<C*>(&c) != nullptr;
}
// A window is itself a TWinControl, so it has to be excluded by name here; TabOrder or TabStop on
// the root object is therefore an unknown property.
bool IsChildWinControl(TControl& c) { return Is<TWinControl>(c) && !Is<TForm>(c); }
bool HasCaption(TControl& c) { return Is<TLabel>(c) || Is<TButton>(c) || Is<TForm>(c); }

// The reference cast throws std::bad_cast on a mismatch. In the table below that cannot happen,
// because each row using it has an applies test that implies the class asked for.
template <class C>
C& As(TControl& c) {
  return dynamic_cast<C&>(c);
}

// Keep this in step with HasCaption: a class accepted there but not tried here would have its
// caption dropped without an error.
void SetCaptionOf(TControl& c, const std::string& text) {
  if (auto* l = dynamic_cast<TLabel*>(&c)) l->SetCaption(text);
  if (auto* b = dynamic_cast<TButton*>(&c)) b->SetCaption(text);
  if (auto* f = dynamic_cast<TForm*>(&c)) f->SetCaption(text);
}

// A new property needs only a row here. Setters run in the order the layout gives the properties,
// not in the order of this table.
const PropertyDef kProperties[] = {
    {"Left", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       c.SetLeft(IntegerValue(ctx, p.value, w, -kCoordinateLimit, kCoordinateLimit));
     }},
    {"Top", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       c.SetTop(IntegerValue(ctx, p.value, w, -kCoordinateLimit, kCoordinateLimit));
     }},
    {"Width", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       c.SetWidth(IntegerValue(ctx, p.value, w, 0, kCoordinateLimit));
     }},
    {"Height", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       c.SetHeight(IntegerValue(ctx, p.value, w, 0, kCoordinateLimit));
     }},
    {"Caption", HasCaption,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       SetCaptionOf(c, StringValue(ctx, p.value, w));
     }},
    {"Text", Is<TEdit>,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       As<TEdit>(c).SetText(StringValue(ctx, p.value, w));
     }},
    {"Color", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       c.SetColor(ColorValue(ctx, p.value, w));
     }},
    {"ParentColor", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       c.SetParentColor(BoolValue(ctx, p.value, w));
     }},
    {"Font", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       // Passing the current font is what lets a group such as { Height: 14 } change the height
       // and keep the face, colour and style.
       c.SetFont(FontValue(ctx, p.value, w, c.Font()));
     }},
    {"ParentFont", AnyControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       c.SetParentFont(BoolValue(ctx, p.value, w));
     }},
    {"TabOrder", IsChildWinControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       As<TWinControl>(c).SetTabOrder(IntegerValue(ctx, p.value, w, 0, kCoordinateLimit));
     }},
    {"TabStop", IsChildWinControl,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       As<TWinControl>(c).SetTabStop(BoolValue(ctx, p.value, w));
     }},
    {"OnClick", Is<TButton>,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       ExpectKind(ctx, p.value, Value::Kind::Identifier, w, "the name of a handler");
       const std::string& name = p.value.text;
       // Resolved at once, unlike FocusControl, because handlers come from the class's table and
       // do not depend on which controls exist yet.
       auto handler = ctx.binding.Handler(name);
       if (!handler) {
         // The name is wrong either way; this only picks the more helpful message when it belongs
         // to a field.
         if (ctx.binding.IsField(name))
           ctx.Fail(p.value.line, Quote(name) + " of " + std::string(ctx.binding.ClassName()) +
                                      " is a field, not a handler");
         ctx.Fail(p.value.line, "unknown handler " + Quote(name) + " of " + std::string(ctx.binding.ClassName()));
       }
       As<TButton>(c).OnClick = std::move(*handler);
     }},
    {"FocusControl", Is<TLabel>,
     [](TControl& c, const Property& p, Context& ctx, const Where& w) {
       ExpectKind(ctx, p.value, Value::Kind::Identifier, w, "the name of a control");
       // The target may stand further down in the layout and not exist yet, so only the request is
       // noted; ReadLayout looks the name up after the last control has been created.
       ctx.fixups.push_back({&As<TLabel>(c), p.value.text, p.value.line});
     }},
};

// The tab orders given so far among a window's controls, with their lines.
using TabOrders = std::vector<std::pair<int, int>>;

// Pass null for tabOrders to skip the check for repeated tab orders, as is done for the window
// itself. The class name is used for messages only; what the object accepts is decided by its real
// class.
void ApplyProperties(TControl& component, std::string_view className, const std::vector<Property>& properties,
                     Context& ctx, TabOrders* tabOrders) {
  int firstLine[std::size(kProperties)] = {};  // 0: not given yet
  for (const Property& p : properties) {
    // A property the class does not have stops the reading where it first
    // appears, so only one it has can come twice.
    std::size_t def = std::size(kProperties);
    // The name alone is not enough: the row must apply to this object too. Text on a TLabel
    // matches by name, fails Is<TEdit> and ends up as unknown.
    for (std::size_t i = 0; i < std::size(kProperties); ++i)
      if (kProperties[i].name == p.name && kProperties[i].applies(component)) def = i;
    // The bound is tested first because def may be one past the end of firstLine.
    if (def < std::size(kProperties) && firstLine[def] != 0)
      ctx.Fail(p.line, "property " + Quote(p.name) + " of " + std::string(className) + " given twice (first at line " +
                           std::to_string(firstLine[def]) + ")");
    if (def == std::size(kProperties))
      ctx.Fail(p.line, "unknown property " + Quote(p.name) + " of " + std::string(className));
    firstLine[def] = p.line;
    kProperties[def].apply(component, p, ctx, Where{p.name, className});
    if (p.name == "TabOrder" && tabOrders != nullptr) {
      // Compares the order the control now holds with those given earlier. With TabOrder: 0 on
      // Edit1 and again on Button1, the second one fails and the message names the first one's
      // line. Controls whose layout gives no TabOrder are not compared.
      const int order = As<TWinControl>(component).TabOrder();
      for (const auto& [given, line] : *tabOrders)
        if (given == order)
          ctx.Fail(p.value.line, "TabOrder " + std::to_string(order) + " of " + component.Name() +
                                     " is already given at line " + std::to_string(line));
      tabOrders->emplace_back(order, p.line);
    }
  }
}

// ---- classes ---------------------------------------------------------------

using Factory = TControl* (*)(TComponent* owner);

// Returns null for an unknown class, which the caller must test. The match is exact, case
// included. The lambdas capture nothing, so they convert to plain function pointers; the objects
// they make belong to the owner passed in.
Factory FindClass(std::string_view name) {
  static constexpr std::pair<std::string_view, Factory> kClasses[] = {
      {"TLabel", [](TComponent* owner) -> TControl* { return new TLabel(owner); }},
      {"TEdit", [](TComponent* owner) -> TControl* { return new TEdit(owner); }},
      {"TButton", [](TComponent* owner) -> TControl* { return new TButton(owner); }},
  };
  for (const auto& [className, create] : kClasses)
    if (className == name) return create;
  return nullptr;
}

// A second window of one class gets "Form1_1", "Form1_2", ... beside the first.
std::string UniqueName(const TComponent& form, const std::string& name) {
  // A window without an owner has no siblings to clash with and keeps the stored name. Otherwise
  // the lowest free number is taken: with Form1 and Form1_2 present, the next window is Form1_1.
  const TComponent* owner = form.Owner();
  if (owner == nullptr || owner->FindComponent(name) == nullptr) return name;
  for (int i = 1;; ++i) {
    std::string candidate = name + "_" + std::to_string(i);
    if (owner->FindComponent(candidate) == nullptr) return candidate;
  }
}

// A class's table is a handful of names, written by hand.
void CheckTable(const Context& ctx, const std::vector<std::string_view>& members, int line) {
  // Compares each name with those before it. A repeated name has to be refused because
  // TableBinding finds members by the first match, so the second entry could never be reached. The
  // root's line is reported, as the mistake has no line of its own in the layout.
  for (std::size_t i = 0; i < members.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (members[j] == members[i])
        ctx.Fail(line, std::string(ctx.binding.ClassName()) + " publishes " + Quote(members[i]) + " twice");
}

// The names given so far in a layout, with their lines. Each name but the
// window's must be a field of the window's class, or the reading stops, so
// there are never more than the class has fields.
using Names = std::vector<std::pair<std::string_view, int>>;

// The result points into the vector itself, since the loop binds by reference. Use it before the
// next name is added, which may move the elements.
const int* LineOf(const Names& names, std::string_view name) {
  for (const auto& [given, line] : names)
    if (given == name) return &line;
  return nullptr;
}

}  // namespace

void ReadLayout(TForm& form, const LayoutSource& source, const PublishedBinding& binding) {
  Context ctx{source, binding, {}};
  // Must outlive the rest of the function: names and ctx.fixups hold views into its strings.
  const Object root = layout::Parse(source);
  const std::string formClass(binding.ClassName());
  if (root.className != formClass)
    ctx.Fail(root.line, "the layout describes a " + root.className + ", not a " + formClass);
  const std::vector<std::string_view> members = binding.MemberNames();
  CheckTable(ctx, members, root.line);

  // Only the window object gets the adjusted name. The list of names below starts with the stored
  // one, so a control called Form1 in Form1's layout is a duplicate even when this window became
  // Form1_1.
  form.SetName(UniqueName(form, root.name));
  // Done before any control exists, so the controls are placed on a window that already has its
  // own font, colour and size.
  ApplyProperties(form, formClass, root.properties, ctx, nullptr);

  Names names{{root.name, root.line}};
  TabOrders tabOrders;
  for (const Object& child : root.children) {
    if (const int* first = LineOf(names, child.name))
      ctx.Fail(child.line, "duplicate name " + Quote(child.name) + " (first at line " + std::to_string(*first) + ")");
    names.emplace_back(child.name, child.line);
    const Factory create = FindClass(child.className);
    if (create == nullptr) ctx.Fail(child.line, "unknown class " + Quote(child.className));
    // Tested before the control is created, so a name the class does not publish never gets as far
    // as an object.
    if (!binding.IsField(child.name)) {
      if (binding.Handler(child.name))
        ctx.Fail(child.line, Quote(child.name) + " of " + formClass + " is a handler, not a field");
      ctx.Fail(child.line, formClass + " has no member " + Quote(child.name));
    }
    // The window owns the control from here on, so the raw pointer needs no cleanup when a later
    // check throws.
    TControl* control = create(&form);
    control->SetName(child.name);
    control->SetParent(&form);
    // Fails when the control is not of the field's declared class, leaving the field untouched. A
    // TLabel named Edit1 for a TEdit field gives "member 'Edit1' of TForm1 is a TEdit, not a
    // TLabel".
    if (!binding.BindField(child.name, control))
      ctx.Fail(child.line, "member " + Quote(child.name) + " of " + formClass + " is a " +
                               std::string(binding.FieldClassName(child.name)) + ", not a " + child.className);
    // Layouts are one level deep: only the window holds controls. The line reported is that of the
    // first nested object.
    if (!child.children.empty())
      ctx.Fail(child.children.front().line, "a " + child.className + " cannot hold controls");
    ApplyProperties(*control, child.className, child.properties, ctx, &tabOrders);
  }

  // Guarantees that after a successful read every published field points to a control, so handlers
  // can use them without a null test. A handler that no OnClick names is not an error.
  for (std::string_view member : members)
    if (binding.IsField(member) && LineOf(names, member) == nullptr)
      ctx.Fail(root.endLine, "member " + Quote(member) + " of " + formClass + " has no control in the layout");

  for (const FocusFixup& f : ctx.fixups) {
    TComponent* target = form.FindComponent(f.target);
    if (target == nullptr) ctx.Fail(f.line, "'FocusControl' of " + f.label->Name() + ": no control " + Quote(f.target));
    // Existing is not enough: a TComponent that is not a TWinControl cannot be handed to
    // SetFocusControl.
    auto* win = dynamic_cast<TWinControl*>(target);
    if (win == nullptr) ctx.Fail(f.line, "'FocusControl' of " + f.label->Name() + ": " + Quote(f.target) + " cannot take the focus");
    f.label->SetFocusControl(win);
  }
}

}  // namespace vcl
