// The hidden file ">" writes into before it replaces its target:
// ".NAME.XXXXXX" in the target's folder, made through that folder's open
// handle, so it lands in the folder that was opened wherever that folder has
// been moved since, and never in one that took its place.
#pragma once

#include <string>

// Creates a new file ".Name.XXXXXX" (six letters or digits that no entry of
// Folder had) with mode 0600, since a dump is secret, and opens it
// write-only, closed on exec. Returns the descriptor with *Temporary set to
// the file's name in Folder, or -1 with errno set.
int CreateHiddenTemporary(int Folder, const std::string& Name, std::string* Temporary);
