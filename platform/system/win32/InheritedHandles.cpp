/*
 * Builds a one-attribute list naming the handles a child may inherit; the list sits in Buffer and
 * is deleted only if it was initialized.
 */
#include "system/win32/InheritedHandles.h"

#include <utility>

TInheritedHandles::TInheritedHandles(std::vector<HANDLE> Inherited)
    : Handles(std::move(Inherited)) {
  if (Handles.empty())
    return;
  SIZE_T Size = 0;
  // With no list given, this call fails by design and only reports the bytes needed in Size.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &Size);
  Buffer.resize(Size);
  Attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(Buffer.data());
  Initialized = InitializeProcThreadAttributeList(Attributes, 1, 0, &Size);
  Made = Initialized &&
         UpdateProcThreadAttribute(Attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, Handles.data(),
                                   Handles.size() * sizeof(HANDLE), nullptr, nullptr);
}

TInheritedHandles::~TInheritedHandles() {
  if (Initialized)
    DeleteProcThreadAttributeList(Attributes);
}
