// Qt gives a plain top-level widget the role of a client area ("filler" on
// AT-SPI), which a screen reader may not announce as a window; the form's
// widget is marked, and a factory of ours describes it as a window, whose
// name Qt takes from its title.
#include "forms/qt/FormWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>
#include <QVariant>

namespace {

constexpr char FormWindowProperty[] = "dbbFormWindow";

QAccessibleInterface* FormWindowAccessible(const QString&, QObject* Object) {
  if (Object == nullptr || !Object->isWidgetType() ||
      !Object->property(FormWindowProperty).toBool())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(Object), QAccessible::Window);
}

}  // namespace

QWidget* NewFormWindow() {
  static const bool FactoryInstalled = (QAccessible::installFactory(FormWindowAccessible), true);
  (void)FactoryInstalled;
  auto* Widget = new QWidget;
  Widget->setProperty(FormWindowProperty, true);
  return Widget;
}
