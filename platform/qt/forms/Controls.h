// The controls a form is made of, as thin classes over Qt Widgets: group
// box, label, single-line edit and push button, with std::string (UTF-8)
// accessors and the events a form binds its handlers to.
//
// They do not read layouts (LayoutBuilder does) and keep no state of their
// own beyond what the Qt widget holds, except an edit's password character.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <string>

// The type of the Sender argument every event handler takes.
using TObject = QObject;

// How a control follows its parent's size: alNone keeps its place and
// size, alClient covers the parent's whole client area.
enum class TAlign { alNone, alClient };

// Records Control's alignment and places it at once.
void SetAlign(QWidget& Control, TAlign Align);

// Places every alClient child of Parent over Parent's client area; parents
// call it when they are resized.
void AlignChildren(QWidget& Parent);

class TGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit TGroupBox(QWidget* Parent);
  std::string Caption() const;
  void SetCaption(const std::string& Caption);

 protected:
  void resizeEvent(QResizeEvent* Event) override;
};

// Shows plain text (never rich text or mnemonics) and takes no focus.
class TLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TLabel(QWidget* Parent);
  std::string Caption() const;
  void SetCaption(const std::string& Caption);
};

// Takes text of any length, typed, pasted or set.
class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEdit(QWidget* Parent);
  std::string Text() const;
  void SetText(const std::string& Text);

  // What is shown for each typed character; 0 shows the text itself.
  char32_t PasswordChar() const { return MaskCharacter; }
  void SetPasswordChar(char32_t Character);

 private:
  char32_t MaskCharacter = 0;
};

// Never the default or cancel button of its form: Enter and Esc do not
// press it.
class TButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TButton(QWidget* Parent);
  std::string Caption() const;
  void SetCaption(const std::string& Caption);

 Q_SIGNALS:
  void OnClick(TObject* Sender);
};
