#include "forms/MingFaces.h"

#include <algorithm>
#include <array>

bool IsMingFace(std::string_view Face) {
  constexpr std::array<std::string_view, 4> Faces{"細明體", "新細明體", "MingLiU", "PMingLiU"};
  return std::find(Faces.begin(), Faces.end(), Face) != Faces.end();
}
