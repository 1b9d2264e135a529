// Ownership: owners destroy what they own, the last created first, and
// references to a destroyed component are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vcl/core_fixture.h"
#include "vcl/classes.h"
#include "vcl/stdctrls.h"

namespace {

using vcl::TComponent;

// Writes its name to a shared log when destroyed. This destructor body runs before that of
// TComponent, so an owner's name comes before the names of the components it destroys.
class Recorded : public TComponent {
 public:
  Recorded(TComponent* owner, std::string name, std::vector<std::string>& log) : TComponent(owner), log_(log) {
    SetName(name);
  }
  ~Recorded() override { log_.push_back(Name()); }

 private:
  // Held by reference, so the vector must outlive every component that writes to it.
  std::vector<std::string>& log_;
};

TEST(Ownership, OwnerDestroysItsComponentsLastCreatedFirst) {
  std::vector<std::string> destroyed;
  auto* root = new Recorded(nullptr, "root", destroyed);
  new Recorded(root, "a", destroyed);
  auto* b = new Recorded(root, "b", destroyed);
  new Recorded(b, "b1", destroyed);
  new Recorded(root, "c", destroyed);
  delete root;
  // The order goes in depth: c goes first as the last created, then b together with its own b1,
  // and a last.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"root", "c", "b", "b1", "a"}));
}

TEST(Ownership, ADestroyedComponentLeavesItsOwnersList) {
  std::vector<std::string> destroyed;
  // Declared after the log and so destroyed before it, which keeps the log valid for the entries
  // of root and b.
  Recorded root(nullptr, "root", destroyed);
  auto* a = new Recorded(&root, "a", destroyed);
  new Recorded(&root, "b", destroyed);
  ASSERT_EQ(root.ComponentCount(), 2);
  delete a;
  EXPECT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0)->Name(), "b");
  EXPECT_EQ(root.FindComponent("a"), nullptr);
  EXPECT_EQ(root.FindComponent("b"), root.Components(0));
  EXPECT_EQ(root.Components(0)->Owner(), &root);
}

TEST(Ownership, TwoComponentsOfOneOwnerCannotShareAName) {
  TComponent root(nullptr);
  // Being locals, b and a are destroyed before root and leave its list, so root has nothing left
  // to delete.
  TComponent a(&root);
  TComponent b(&root);
  a.SetName("Edit1");
  EXPECT_THROW(b.SetName("Edit1"), vcl::Exception);
  // The refused name must not be kept, not even in part.
  EXPECT_EQ(b.Name(), "");
}

using OwnershipOnAWindow = CoreTest;

TEST_F(OwnershipOnAWindow, ApplicationOwnsWindowWindowOwnsControlsAndNativePeersGoFirst) {
  auto* form = new vcl::TForm(app.get());
  form->SetCaption("W");
  auto* edit = new vcl::TEdit(form);
  edit->SetParent(form);
  auto* button = new vcl::TButton(form);
  button->SetParent(form);
  form->Show();
  ASSERT_EQ(app->ComponentCount(), 1);
  // Drops the entries from creating and showing, so that only the destruction is compared.
  fake->log.clear();
  app->DestroyComponents();
  // The controls' peers go in reverse order of creation, then the window's.
  EXPECT_EQ(fake->log, (std::vector<std::string>{"DestroyControl Button2", "DestroyControl Edit1", "DestroyWindow W"}));
  EXPECT_EQ(app->ComponentCount(), 0);
}

TEST_F(OwnershipOnAWindow, ReferencesToADestroyedControlAreDropped) {
  auto* form = new vcl::TForm(app.get());
  auto* label = new vcl::TLabel(form);
  label->SetParent(form);
  auto* edit = new vcl::TEdit(form);
  edit->SetParent(form);
  label->SetFocusControl(edit);
  // The window isn't shown yet, so this only records the control as the active one.
  edit->SetFocus();  // the control the window's first focus will go to
  ASSERT_EQ(form->ActiveControl(), edit);
  delete edit;
  EXPECT_EQ(label->FocusControl(), nullptr);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  // The label is the control that remains, and it has no place in the tab order.
  EXPECT_EQ(form->ControlCount(), 1);
  EXPECT_TRUE(form->TabOrderList().empty());
}

}  // namespace
