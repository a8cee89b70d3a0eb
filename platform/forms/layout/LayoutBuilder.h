// Builds a form from its stored layout text: parses it, creates each
// control in the stored order inside its parent, applies its properties
// from the class's property table, stores it in the form's published field
// of the same name, binds the event handlers the layout names, points each
// label at the control it names (FocusControl, which may come later in the
// layout), checks that every published field got its control, and sets the
// tab order.
//
// Any fault (bad text, unknown class, property, field or handler, a bad
// value) throws TLayoutError (LayoutError.h): the line and one sentence.
// It does not raise the form's OnCreate event or show anything; TForm does.
#pragma once

#include <string_view>

class TForm;

void BuildForm(TForm& Form, std::string_view LayoutText);
