/*
 * Holds a command's redirection files from opening until their temporaries are settled. Open fills
 * a local object and moves it out; Commit and Discard empty Pending, and the destructor discards
 * what is left there. Pending owns the temporaries and OutputFile only points, so both clear a
 * matching pointer before its file is destroyed.
 */
#include "commandcom/RedirectedFiles.h"
#include "system/Error.h"

#include <utility>

#include "commandcom/CommandMessages.h"

TRedirectedFiles::~TRedirectedFiles() { Discard(); }

std::optional<TRedirectedFiles> TRedirectedFiles::Open(
    const std::vector<TRedirection>& Redirections, std::string* Error) {
  TRedirectedFiles Files;
  for (const TRedirection& Redirection : Redirections) {
    switch (Redirection.Kind) {
      case TRedirectionKind::Input: {
        std::unique_ptr<TOpenFile> File = OpenInputFile(Redirection.Target, Error);
        if (!File)
          return std::nullopt;
        Files.InputFile = std::move(File);
        break;
      }
      case TRedirectionKind::Append: {
        std::unique_ptr<TOpenFile> File = OpenAppendFile(Redirection.Target, Error);
        if (!File)
          return std::nullopt;
        Files.Start = File->Size().value_or(0);
        // An earlier ">" stays in Pending: with "> a >> b", Commit still puts a in place, though
        // the output goes to b.
        Files.AppendFile = std::move(File);
        Files.OutputFile = Files.AppendFile.get();
        break;
      }
      case TRedirectionKind::Output: {
        std::unique_ptr<TTemporaryFile> File = OpenTemporaryFile(Redirection.Target, Error);
        if (!File)
          return std::nullopt;
        // OutputIsPending takes a null AppendFile to mean a temporary, so ">> a > b" must let go
        // of a here.
        Files.AppendFile.reset();
        Files.Start = 0;
        Files.OutputFile = File.get();
        Files.Pending.push_back({std::move(File), Redirection.Target});
        break;
      }
    }
  }
  return Files;
}

bool TRedirectedFiles::Commit(std::string* Error) {
  while (!Pending.empty()) {
    TPending& First = Pending.front();
    std::string Reason;
    if (!First.File->Replace(&Reason)) {
      Fail(Error, CannotSaveMessage(First.Typed, Reason));
      // The failed entry is still in Pending, so its temporary is removed too; targets already
      // replaced stay replaced.
      Discard();
      return false;
    }
    // Settled in the order typed: the last one settled is the last ">".
    Last = First.File->Settled();
    if (OutputFile == First.File.get())
      OutputFile = nullptr;
    Pending.erase(Pending.begin());
  }
  return true;
}

void TRedirectedFiles::Discard() {
  for (TPending& Each : Pending) {
    Each.File->Remove();
    Last = Each.File->Settled();
    if (OutputFile == Each.File.get())
      OutputFile = nullptr;
  }
  Pending.clear();
}
