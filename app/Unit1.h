// The main window: the five fields of one backup (host, account, password,
// database, date stamp), the button that starts it, and the help lines on
// granting remote access. Its controls and their places come from the
// stored layout Unit1.dfm; this class names them and handles their events.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

class TForm1 : public TForm {
 public:
  TForm1();

  TGroupBox* GroupBox1 = nullptr;
  TEdit* Edit1 = nullptr;  // host
  TEdit* Edit2 = nullptr;  // account
  TEdit* Edit3 = nullptr;  // password
  TEdit* Edit4 = nullptr;  // database
  TEdit* Edit5 = nullptr;  // date stamp
  TButton* Button2 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;

  // Event handlers, bound by name from the layout.
  void FormCreate(TObject* Sender);
  void Button2Click(TObject* Sender);

  // The fields and handlers above, by name, for the layout.
  const TPublishedClass& Published() const override;
};
