// A layout's lengths are pixels at its form's PixelsPerInch; a screen of
// another density shows them in proportion, as lengths of its own pixels.
#pragma once

class TControl;

// The pixels per inch the layout of Control's form was drawn at.
int LayoutDensityOf(const TControl& Control);

// Value, a length at FromDensity pixels per inch, at ToDensity: rounded to
// the nearest pixel, halves away from zero, as the system's MulDiv does.
int ScaledLength(int Value, int ToDensity, int FromDensity);
