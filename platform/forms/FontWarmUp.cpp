#include "FontWarmUp.h"

#include <dlfcn.h>

namespace {

// fontconfig comes in with Qt's GUI library; its entry point is looked up
// there, so the build needs no fontconfig headers of its own.
using TFcInit = int (*)();

}  // namespace

TFontWarmUp::TFontWarmUp() {
  const auto FcInit = reinterpret_cast<TFcInit>(dlsym(RTLD_DEFAULT, "FcInit"));
  if (!FcInit)
    return;
  // A failure shows again, and is handled, when Qt initializes fontconfig.
  Worker = std::thread([FcInit] { (void)FcInit(); });
}

TFontWarmUp::~TFontWarmUp() { Wait(); }

void TFontWarmUp::Wait() {
  if (Worker.joinable())
    Worker.join();
}
