// The program's application object: runs the system's message loop, owns
// the forms, makes the first created form the main one, and ends when that
// form closes.
//
// The program takes no command-line arguments. The title is not set by the
// program; it is derived from the program file's name. It does not parse
// options, read settings or files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Form.h"

// The title a program file gets: its name without folder and without
// everything from the first "." on, every character after the first in
// lower case: "/opt/BACKUP.TOOL.EXE" -> "Backup". Folders end at "/", and
// on Windows at "\" too.
std::string DeriveApplicationTitle(const std::string& ProgramFile);

// UTF-8 text in lower case, as the system writes it. (backend)
std::string LowerCaseText(const std::string& Text);

// The characters a folder in a program file's path ends at on this
// system. (backend)
std::string_view FolderSeparators();

class TApplication {
 public:
  // Only the program's own name is taken from the arguments.
  TApplication(int ArgCount, char* Args[]);  // backend
  ~TApplication();                           // backend
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Gives every window the program's main icon (its resource "MAINICON").
  void Initialize();  // backend

  // Creates a form of class T, which builds itself from its stored layout
  // and raises OnCreate. The first form created is the main form. When the
  // layout cannot be built returns null with *Error naming file and line.
  template <class T>
  [[nodiscard]] T* CreateForm(std::string* Error) {
    auto Form = std::make_unique<T>();
    if (!Form->LoadLayout(Error))
      return nullptr;
    T* Created = Form.get();
    Forms.push_back(std::move(Form));
    return Created;
  }

  // Shows the main form and runs the message loop until it closes; 0 then.
  int Run();  // backend

  std::string Title() const { return ApplicationTitle; }
  TForm* MainForm() const { return Forms.empty() ? nullptr : Forms.front().get(); }

 private:
  struct TNative;
  std::unique_ptr<TNative> Native;
  std::string ApplicationTitle;
  std::vector<std::unique_ptr<TForm>> Forms;  // destroyed before Native
};

// The application object of the running program; null before it is
// constructed and after it is gone (as in tests that make none).
TApplication* CurrentApplication();

// CurrentApplication()'s title, or without one the title derived from the
// running program's file. (backend)
std::string ApplicationTitle();
