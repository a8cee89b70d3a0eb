// The controls a form is made of: group box, label, single-line edit and
// push button, with UTF-8 text and the events a form binds its handlers to.
//
// These classes are the same on every system; each backend (qt/, win32/)
// makes the native window behind them and implements the members marked
// "backend". A control is created inside its parent, which must outlive it;
// forms own their controls (Form.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The type of the Sender argument every event handler takes.
class TObject {
 public:
  virtual ~TObject() = default;
};

// How a control follows its parent's size: alNone keeps its place and
// size, alClient covers the parent's whole client area.
enum class TAlign { alNone, alClient };

// The desktop's own colours, which follow its scheme.
enum class TSystemColour { BtnFace, BtnText, Window, WindowText, Highlight, HighlightText };

// A fixed colour (Red, Green, Blue) or one of the desktop's.
struct TColour {
  bool IsSystem = false;
  TSystemColour System = TSystemColour::WindowText;
  unsigned char Red = 0, Green = 0, Blue = 0;

  bool operator==(const TColour&) const = default;
};

// The character sets a layout may name. Text is Unicode inside every
// backend; the set still tells a system which faces may show the text.
enum class TCharset { Ansi, Default, Symbol, ShiftJis, Hangeul, Gb2312, ChineseBig5, Oem };

struct TFont {
  std::string Name;
  int Height = 0;  // negative: the characters' height in pixels; positive: the cell's
  TCharset Charset = TCharset::Default;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;

  bool operator==(const TFont&) const = default;
};

struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const TRect&) const = default;
};

class TControl : public TObject {
 public:
  // The backend's window behind the control; defined by each backend.
  struct TNative;

  ~TControl() override;  // backend
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  const std::string& Name() const { return ControlName; }
  void SetName(std::string Name) { ControlName = std::move(Name); }
  TControl* Parent() const { return ParentControl; }
  TNative& Native() const { return *NativeWindow; }

  // Place and size inside the parent's client area (a form: its frame's
  // place on the screen and its client area's size).
  TRect Bounds() const;                         // backend
  virtual void SetBounds(const TRect& Bounds);  // backend
  void SetAlign(TAlign Align);                  // backend
  void SetFont(const TFont& Font);              // backend
  void SetFontColour(const TColour& Colour);    // backend
  void SetColour(const TColour& Colour);        // backend
  // Makes the control as large as its text (a label), else does nothing.
  virtual void AdjustSize();  // backend

 protected:
  TControl(TControl* Parent, std::unique_ptr<TNative> Native);

 private:
  TControl* ParentControl;
  std::unique_ptr<TNative> NativeWindow;
  std::string ControlName;
};

class TGroupBox : public TControl {
 public:
  static constexpr std::string_view ClassName = "TGroupBox";
  explicit TGroupBox(TControl& Parent);         // backend
  std::string Caption() const;                  // backend
  void SetCaption(const std::string& Caption);  // backend
};

// Shows plain text (never rich text or mnemonics) and takes no focus.
class TLabel : public TControl {
 public:
  static constexpr std::string_view ClassName = "TLabel";
  explicit TLabel(TControl& Parent);            // backend
  std::string Caption() const;                  // backend
  void SetCaption(const std::string& Caption);  // backend
  void AdjustSize() override;                   // backend

  // The control the label stands beside: screen readers take the caption
  // as that control's name. It must share the label's parent, which both
  // systems' accessibility requires; null names none.
  TControl* FocusControl() const { return NamedControl; }
  void SetFocusControl(TControl* Control);  // backend

 private:
  TControl* NamedControl = nullptr;
};

// Takes text of any length, typed, pasted or set, unless SetMaxLength
// limits it.
class TEdit : public TControl {
 public:
  static constexpr std::string_view ClassName = "TEdit";
  explicit TEdit(TControl& Parent);       // backend
  std::string Text() const;               // backend
  void SetText(const std::string& Text);  // backend

  // What is shown for each typed character; 0 shows the text itself.
  char32_t PasswordChar() const { return MaskCharacter; }
  void SetPasswordChar(char32_t Character);  // backend
  // The most characters it takes; 0 means no limit.
  void SetMaxLength(int Length);  // backend

 private:
  char32_t MaskCharacter = 0;
};

// Never the default or cancel button of its form: Enter and Esc do not
// press it.
class TButton : public TControl {
 public:
  static constexpr std::string_view ClassName = "TButton";
  explicit TButton(TControl& Parent);           // backend
  std::string Caption() const;                  // backend
  void SetCaption(const std::string& Caption);  // backend

  // Raised when the button is pressed, by mouse or keyboard.
  std::function<void(TObject* Sender)> OnClick;
};
