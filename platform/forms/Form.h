// A top-level window whose controls come from a stored layout.
//
// A form class derived from TForm publishes each control its layout names
// as a field, and each handler its layout binds as a method taking
// (TObject* Sender), in a table it returns from Published():
//
//   const TPublishedClass& TForm1::Published() const {
//     static const TPublishedClass Class{"TForm1", {
//         PublishedField("Edit1", &TForm1::Edit1),
//         PublishedHandler("Button2Click", &TForm1::Button2Click)}};
//     return Class;
//   }
//
// LoadLayout builds the controls, fills the fields, binds the handlers and
// then raises OnCreate. TForm does not show itself; the application does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Controls.h"

class TForm;

// One published member of a form class, found by its name.
struct TPublishedMember {
  std::string_view Name;
  // A field: the class of control it holds, how to store one (false when
  // the control is not of that class; null empties the field) and how to
  // read it back.
  std::string_view FieldClass;
  std::function<bool(TForm&, TControl*)> Store;
  std::function<TControl*(const TForm&)> Load;
  // A handler: how to call it.
  std::function<void(TForm&, TObject*)> Call;

  bool IsField() const { return !FieldClass.empty(); }
};

struct TPublishedClass {
  std::string_view ClassName;
  std::vector<TPublishedMember> Members;

  const TPublishedMember* Find(std::string_view Name) const;
};

template <class TOwner, class TField>
TPublishedMember PublishedField(std::string_view Name, TField* TOwner::*Field) {
  return {
      Name,
      TField::ClassName,
      [Field](TForm& Form, TControl* Control) {
        auto* Typed = dynamic_cast<TField*>(Control);
        if (Control && !Typed)
          return false;
        static_cast<TOwner&>(Form).*Field = Typed;
        return true;
      },
      [Field](const TForm& Form) -> TControl* { return static_cast<const TOwner&>(Form).*Field; },
      {}};
}

template <class TOwner>
TPublishedMember PublishedHandler(std::string_view Name, void (TOwner::*Handler)(TObject*)) {
  return {Name, {}, {}, {}, [Handler](TForm& Form, TObject* Sender) {
            (static_cast<TOwner&>(Form).*Handler)(Sender);
          }};
}

class TForm : public TControl {
 public:
  // LayoutText: the form's stored layout, embedded in the program;
  // SourceName names it in error messages ("Unit1.dfm").
  TForm(std::string_view LayoutText, std::string SourceName);  // backend
  ~TForm() override;                                           // backend

  // The fields and handlers the layout may name.
  virtual const TPublishedClass& Published() const = 0;

  // Builds the form from its stored layout, then raises OnCreate. On any
  // fault returns false with *Error: "<SourceName> line <N>: <sentence>".
  [[nodiscard]] bool LoadLayout(std::string* Error);
  // The same from other layout text, as tests do.
  [[nodiscard]] bool LoadLayout(std::string_view LayoutText, const std::string& SourceName,
                                std::string* Error);

  std::string Caption() const;                  // backend
  void SetCaption(const std::string& Caption);  // backend
  // The frame's place on the screen and the client area's size.
  void SetBounds(const TRect& Bounds) override;  // backend
  // The order in which Tab moves the focus; the first takes it at the start.
  void SetTabOrder(const std::vector<TControl*>& Chain);  // backend
  // Shows the form on the screen.
  void Show();  // backend

  // Takes a control made inside this form: the form keeps it, and destroys
  // it, children first, before the form's own window goes.
  TControl& Adopt(std::unique_ptr<TControl> Control);

  // The density the layout's lengths are given at; each backend shows
  // them in proportion on the screen it draws on.
  static constexpr int DefaultPixelsPerInch = 96;
  int PixelsPerInch() const { return LayoutPixelsPerInch; }
  void SetPixelsPerInch(int Density) { LayoutPixelsPerInch = Density; }

  std::function<void(TObject* Sender)> OnCreate;

 private:
  int LayoutPixelsPerInch = DefaultPixelsPerInch;
  std::string_view StoredLayout;
  std::string SourceName;
  std::vector<std::unique_ptr<TControl>> Controls;

 protected:
  // Destroys the controls, children first; a backend's destructor calls it
  // before the form's own window goes.
  void DestroyControls();
};
