#include "forms/Form.h"

#include "forms/layout/LayoutBuilder.h"
#include "forms/layout/LayoutError.h"
#include "system/Error.h"

const TPublishedMember* TPublishedClass::Find(std::string_view Name) const {
  for (const TPublishedMember& Member : Members) {
    if (Member.Name == Name)
      return &Member;
  }
  return nullptr;
}

bool TForm::LoadLayout(std::string* Error) { return LoadLayout(StoredLayout, SourceName, Error); }

bool TForm::LoadLayout(std::string_view LayoutText, const std::string& SourceName,
                       std::string* Error) {
  try {
    BuildForm(*this, LayoutText);
  } catch (const TLayoutError& Fault) {
    // No field may keep pointing at a control that is gone.
    for (const TPublishedMember& Member : Published().Members) {
      if (Member.IsField())
        Member.Store(*this, nullptr);
    }
    DestroyControls();
    return Fail(Error, SourceName + " " + Fault.Text());
  }
  if (OnCreate)
    OnCreate(this);
  return true;
}

TControl& TForm::Adopt(std::unique_ptr<TControl> Control) {
  Controls.push_back(std::move(Control));
  return *Controls.back();
}

void TForm::DestroyControls() {
  // Made parents first, so the last made has no children left.
  while (!Controls.empty())
    Controls.pop_back();
}
