#include "forms/Density.h"

#include <cstdint>

#include "forms/Form.h"

int LayoutDensityOf(const TControl& Control) {
  const TControl* Root = &Control;
  while (Root->Parent())
    Root = Root->Parent();
  const auto* Form = dynamic_cast<const TForm*>(Root);
  return Form ? Form->PixelsPerInch() : TForm::DefaultPixelsPerInch;
}

int ScaledLength(int Value, int ToDensity, int FromDensity) {
  if (ToDensity == FromDensity || FromDensity <= 0)
    return Value;
  const std::int64_t Product = static_cast<std::int64_t>(Value) * ToDensity;
  const std::int64_t Half = FromDensity / 2;
  return static_cast<int>(Product >= 0 ? (Product + Half) / FromDensity
                                       : -((-Product + Half) / FromDensity));
}
