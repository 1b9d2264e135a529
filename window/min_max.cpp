/*
 * Connects the window's buttons to the number list: the handlers pass in input or show results,
 * while StoredLayout and Published supply the layout text and the name-to-member table used to
 * bind it. Static initialisation also registers ReleaseNumbers as an exit procedure.
 */
#include "window/min_max.h"

#include "numbers/number_list.h"
#include "vcl/dialogs.h"
#include "vcl/system.h"
#include "window/layout_text.h"

TForm1* Form1 = nullptr;

namespace {
// The program's own state goes at the end, before the platform's.
const bool releaseAtExit = (vcl::AddExitProc(ReleaseNumbers), true);
}  // namespace

void TForm1::Button1Click(vcl::TObject* /*Sender*/) {
  EnterNumber([] { return vcl::InputBox("Wprowadz liczbe", "Podaj liczbe n", ""); });
}

// Needs the three edit pointers already bound, since they start null; minimum and maximum are set
// before the average is computed.
void TForm1::Button3Click(vcl::TObject* /*Sender*/) {
  const Extremes e = ComputeExtremes();
  Edit1->SetText(e.Minimum);
  Edit2->SetText(e.Maximum);
  Edit3->SetText(ComputeAverage());
}

void TForm1::Button2Click(vcl::TObject* /*Sender*/) { vcl::Halt(); }

vcl::LayoutSource TForm1::StoredLayout() { return {"min_max.layout", kMinMaxLayoutText}; }

const vcl::PublishedTable<TForm1>& TForm1::Published() {
  // Built on the first call and shared afterwards; the quoted names must match those in the
  // layout, so rename both together.
  static const vcl::PublishedTable<TForm1> table("TForm1", {
      vcl::Field("Label1", &TForm1::Label1),
      vcl::Field("Label2", &TForm1::Label2),
      vcl::Field("Label3", &TForm1::Label3),
      vcl::Field("Label4", &TForm1::Label4),
      vcl::Field("Edit1", &TForm1::Edit1),
      vcl::Field("Edit2", &TForm1::Edit2),
      vcl::Field("Edit3", &TForm1::Edit3),
      vcl::Field("Button1", &TForm1::Button1),
      vcl::Field("Button2", &TForm1::Button2),
      vcl::Field("Button3", &TForm1::Button3),
      vcl::Method("Button1Click", &TForm1::Button1Click),
      vcl::Method("Button3Click", &TForm1::Button3Click),
      vcl::Method("Button2Click", &TForm1::Button2Click),
  });
  return table;
}
