#pragma once
// The unit min_max: the program's one window and its three actions.
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TForm1 : public vcl::TForm {
 public:
  static constexpr std::string_view kClassName = "TForm1";
  explicit TForm1(vcl::TComponent* Owner) : vcl::TForm(Owner) {}
  std::string_view ClassName() const override { return kClassName; }

  // Bound by name from the stored layout.
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TEdit* Edit1 = nullptr;
  vcl::TEdit* Edit2 = nullptr;
  vcl::TEdit* Edit3 = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TButton* Button3 = nullptr;

  // "Wprowadz dane": one more number from the input dialog.
  void Button1Click(vcl::TObject* Sender);
  // "Oblicz": minimum, maximum and average into the three boxes.
  void Button3Click(vcl::TObject* Sender);
  // "Koniec": the end, at once.
  void Button2Click(vcl::TObject* Sender);

  // The window's stored layout, built into the program.
  static vcl::LayoutSource StoredLayout();
  // The members the layout binds to, by name.
  static const vcl::PublishedTable<TForm1>& Published();
};

extern TForm1* Form1;
