// The main window: the five fields of one backup (host, account, password,
// database, date stamp), the button that starts it, and the help lines on
// granting remote access. Its controls and their places come from the
// stored layout Unit1.dfm; this class names them and handles their events.
#pragma once

#include "Controls.h"
#include "Form.h"

class TForm1 : public TForm {
  Q_OBJECT
  Q_PROPERTY(TGroupBox* GroupBox1 MEMBER GroupBox1)
  Q_PROPERTY(TEdit* Edit1 MEMBER Edit1)
  Q_PROPERTY(TEdit* Edit2 MEMBER Edit2)
  Q_PROPERTY(TEdit* Edit3 MEMBER Edit3)
  Q_PROPERTY(TEdit* Edit4 MEMBER Edit4)
  Q_PROPERTY(TEdit* Edit5 MEMBER Edit5)
  Q_PROPERTY(TButton* Button2 MEMBER Button2)
  Q_PROPERTY(TLabel* Label1 MEMBER Label1)
  Q_PROPERTY(TLabel* Label2 MEMBER Label2)
  Q_PROPERTY(TLabel* Label3 MEMBER Label3)
  Q_PROPERTY(TLabel* Label4 MEMBER Label4)
  Q_PROPERTY(TLabel* Label5 MEMBER Label5)
  Q_PROPERTY(TLabel* Label6 MEMBER Label6)
  Q_PROPERTY(TLabel* Label7 MEMBER Label7)
  Q_PROPERTY(TLabel* Label8 MEMBER Label8)
  Q_PROPERTY(TLabel* Label9 MEMBER Label9)
  Q_PROPERTY(TLabel* Label10 MEMBER Label10)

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
  Q_INVOKABLE void FormCreate(TObject* Sender);
  Q_INVOKABLE void Button2Click(TObject* Sender);
};
