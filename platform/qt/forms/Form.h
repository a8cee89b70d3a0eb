// A top-level window whose controls come from a stored layout.
//
// A form class derived from TForm declares each control it names in its
// layout as a published field, and each handler its layout binds as an
// invokable method taking (TObject* Sender):
//   Q_PROPERTY(TEdit* Edit1 MEMBER Edit1)
//   Q_INVOKABLE void FormCreate(TObject* Sender);
// LoadLayout builds the controls, fills the fields, binds the handlers and
// then raises OnCreate. TForm does not show itself; the application does.
#pragma once

#include <QWidget>
#include <string>

#include "Controls.h"

class TForm : public QWidget {
  Q_OBJECT
 public:
  // LayoutResource: the Qt resource path of the form's stored layout,
  // e.g. ":/forms/Unit1.dfm".
  explicit TForm(std::string LayoutResource);

  // Builds the form from its stored layout resource, then raises OnCreate.
  // Throws ELayoutError naming the resource file and line on any fault.
  void LoadLayout();

  // The same from layout text; SourceName names it in error messages.
  void LoadLayout(const std::string& LayoutText, const std::string& SourceName);

  std::string Caption() const;
  void SetCaption(const std::string& Caption);

 Q_SIGNALS:
  void OnCreate(TObject* Sender);

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  std::string LayoutResource;
};
