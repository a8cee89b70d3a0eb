// The program's application object: owns Qt's QApplication and the forms,
// makes the first created form the main one, and runs the message loop
// until that form closes.
//
// The program takes no command-line arguments, so Qt sees only the program
// name. The title is not set by the program; it is derived from the
// program file's name. It does not parse options, read settings or files.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "Form.h"

// The title a program file gets: its name without folder and without
// everything from the first "." on, every character after the first in
// lower case: "/opt/BACKUP.TOOL.EXE" -> "Backup".
std::string DeriveApplicationTitle(const std::string& ProgramFile);

class TApplication {
 public:
  // Only argv[0] is passed on to Qt.
  TApplication(int ArgCount, char* Args[]);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Gives every window the program's main icon (resource ":/MAINICON").
  void Initialize();

  // Creates a form of class T, which builds itself from its stored layout
  // and raises OnCreate. The first form created is the main form.
  // Throws ELayoutError when the layout cannot be built.
  template <class T>
  T* CreateForm() {
    auto Form = std::make_unique<T>();
    T* Created = Form.get();
    Forms.push_back(std::move(Form));
    Created->LoadLayout();
    return Created;
  }

  // Shows the main form and runs the message loop until it closes; 0 then.
  int Run();

  std::string Title() const { return ApplicationTitle; }
  TForm* MainForm() const { return Forms.empty() ? nullptr : Forms.front().get(); }

 private:
  int QtArgCount = 1;
  char* QtArgs[2];
  QApplication QtApplication;
  std::string ApplicationTitle;
  std::vector<std::unique_ptr<TForm>> Forms;  // destroyed before QtApplication
};

// The application object of the running program; null before it is
// constructed and after it is gone (as in tests that make none).
TApplication* CurrentApplication();

// CurrentApplication()'s title, or without one the title derived from the
// running program's file.
std::string ApplicationTitle();
