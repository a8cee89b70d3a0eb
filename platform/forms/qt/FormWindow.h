// The form's top-level widget, as the desktop and a screen reader meet it.
#pragma once

#include <QWidget>

// A new top-level widget for a form, which the accessibility bus shows as a
// frame named by its caption.
QWidget* NewFormWindow();
