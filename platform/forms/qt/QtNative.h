// The Qt widgets behind the shared control classes, for this backend's own
// code and its tests. Nothing outside forms/qt and its tests includes it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "forms/Controls.h"
#include "forms/Density.h"
#include "forms/Form.h"

struct TControl::TNative {
  explicit TNative(QWidget* Widget) : Widget(Widget) {}
  ~TNative() { delete Widget; }  // null once Qt has deleted it with its parent
  TNative(const TNative&) = delete;
  TNative& operator=(const TNative&) = delete;

  QPointer<QWidget> Widget;
};

// The widget behind Control, as the Qt class the backend made it of
// (QGroupBox, QLabel, QLineEdit, QPushButton; QWidget for a form).
template <class TWidget = QWidget>
TWidget* NativeWidget(const TControl& Control) {
  return static_cast<TWidget*>(Control.Native().Widget.data());
}

// The widget of a control's parent, where a new control is made.
inline QWidget* NativeParent(TControl& Parent) { return NativeWidget(Parent); }

// A layout's length in Qt's own pixels, which are 96 to the inch whatever
// the screen: Qt scales them to the screen itself (QT_SCALE_FACTOR, the
// screen's density), so only a layout drawn at another density needs this.
inline int ToQtPixels(const TControl& Control, int Length) {
  return ScaledLength(Length, TForm::DefaultPixelsPerInch, LayoutDensityOf(Control));
}
inline int ToLayoutPixels(const TControl& Control, int Pixels) {
  return ScaledLength(Pixels, LayoutDensityOf(Control), TForm::DefaultPixelsPerInch);
}
