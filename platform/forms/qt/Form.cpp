// The Qt backend of the form: a top-level widget.
#include "forms/Form.h"

#include <utility>

#include "forms/qt/FormWindow.h"
#include "forms/qt/QtNative.h"

TForm::TForm(std::string_view LayoutText, std::string SourceName)
    : TControl(nullptr, std::make_unique<TNative>(NewFormWindow())),
      StoredLayout(LayoutText),
      SourceName(std::move(SourceName)) {}

TForm::~TForm() { DestroyControls(); }

std::string TForm::Caption() const { return NativeWidget(*this)->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& Caption) {
  NativeWidget(*this)->setWindowTitle(QString::fromStdString(Caption));
}

// A top-level widget's place is its frame's; its size is the client area's.
void TForm::SetBounds(const TRect& Bounds) {
  QWidget* Widget = NativeWidget(*this);
  Widget->move(ToQtPixels(*this, Bounds.Left), ToQtPixels(*this, Bounds.Top));
  Widget->resize(ToQtPixels(*this, Bounds.Width), ToQtPixels(*this, Bounds.Height));
}

void TForm::SetTabOrder(const std::vector<TControl*>& Chain) {
  std::vector<QWidget*> Focusable;
  for (TControl* Control : Chain) {
    if (QWidget* Widget = NativeWidget(*Control); Widget->focusPolicy() & Qt::TabFocus)
      Focusable.push_back(Widget);
  }
  // Qt 6.4's setTabOrder(A, B) changes nothing while A is the last of the
  // window's chain; a focusable placeholder kept last meanwhile avoids that.
  QWidget Last(NativeWidget(*this));
  Last.setFocusPolicy(Qt::StrongFocus);
  for (std::size_t I = 1; I < Focusable.size(); ++I)
    QWidget::setTabOrder(Focusable[I - 1], Focusable[I]);
}

void TForm::Show() { NativeWidget(*this)->show(); }
