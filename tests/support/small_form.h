#pragma once
// A window like the program's, built through the seam as the core builds
// it: a label, two edit boxes and two buttons, with recording stand-ins for
// the core's up-calls. For the suites that drive a backend through the
// seam (the contract suite and each backend's own), which add what they
// need of the native side.
#include <algorithm>
#include <functional>
#include <memory>

#include "tests/support/recording_events.h"
#include "vcl/driver/platform.h"

namespace seam_test {

struct SmallFormBase {
  // What a suite has its form made with, beside the window's options.
  struct Look {
    vcl::driver::Rect bounds{71, 186, 400, 235};
    const char* caption = "Form1";
    vcl::TFont labelFont{};
    // Called for each control once it is made, before its bounds.
    std::function<void(vcl::driver::ControlKind, vcl::driver::ControlPeer&)> prepare;
  };

  RecordingWindow events;
  RecordingControl labelEvents, edit1Events, edit2Events, button1Events, button2Events;
  std::unique_ptr<vcl::driver::WindowPeer> window;
  std::unique_ptr<vcl::driver::ControlPeer> label, edit1, edit2, button1, button2;

  SmallFormBase(vcl::driver::Platform& platform, const vcl::driver::WindowOptions& options, const Look& look) {
    using vcl::driver::ControlKind;
    window = platform.MakeWindow(events, options);
    window->SetBounds(look.bounds);
    window->SetCaption(look.caption);
    window->SetColor(vcl::clBtnFace);
    window->SetFont(vcl::TFont{});
    vcl::driver::Size extent;
    auto make = [&](ControlKind kind, RecordingControl& ev, vcl::driver::Rect at, const char* text,
                    const vcl::TFont& font) {
      auto peer = window->CreateControl(kind, ev);
      extent.Width = std::max(extent.Width, at.Left + at.Width);
      extent.Height = std::max(extent.Height, at.Top + at.Height);
      if (look.prepare) look.prepare(kind, *peer);
      peer->SetBounds(at);
      peer->SetFont(font);
      peer->SetColor(kind == ControlKind::Edit ? vcl::clWindow : vcl::clBtnFace);
      peer->SetText(text);
      return peer;
    };
    label = make(ControlKind::Label, labelEvents, {16, 48, 56, 19}, "Minimum", look.labelFont);
    edit1 = make(ControlKind::Edit, edit1Events, {88, 48, 73, 21}, "", vcl::TFont{});
    edit2 = make(ControlKind::Edit, edit2Events, {88, 96, 73, 21}, "", vcl::TFont{});
    button1 = make(ControlKind::Button, button1Events, {176, 64, 113, 25}, "Wprowadz dane", vcl::TFont{});
    button2 = make(ControlKind::Button, button2Events, {176, 96, 113, 25}, "Oblicz", vcl::TFont{});
    // What the controls reach, told once they are all placed, as the core
    // tells it.
    window->SetContentExtent(extent);
  }
  SmallFormBase(const SmallFormBase&) = delete;
  SmallFormBase& operator=(const SmallFormBase&) = delete;
  ~SmallFormBase() { Destroy(); }

  // The controls first, then their window, as the core destroys a form.
  void Destroy() {
    label.reset();
    edit1.reset();
    edit2.reset();
    button1.reset();
    button2.reset();
    window.reset();
  }
};

}  // namespace seam_test
