// The Qt backend of the shared controls: each one is a Qt widget made
// inside its parent's widget.
#include "forms/Controls.h"

#include <QByteArray>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QString>
#include <cstdlib>
#include <limits>
#include <map>

#include "forms/MingFaces.h"
#include "forms/qt/QtNative.h"
#include "system/SecretText.h"

namespace {

QString ToQt(const std::string& Text) { return QString::fromStdString(Text); }
std::string FromQt(const QString& Text) { return Text.toStdString(); }

// The free face shipped by Debian that looks like the Ming faces.
constexpr char MingSubstitute[] = "AR PL UMing TW";

// Whether the face is installed, asked of Qt once per face: each question
// is a fontconfig substitution pass, and a layout names its face on the
// form and again on every control with a font of its own. The installed
// faces do not change while the program runs.
bool FaceInstalled(const QString& Face) {
  static std::map<QString, bool> Answers;
  const auto [Where, Added] = Answers.try_emplace(Face, false);
  if (Added)
    Where->second = QFontDatabase::hasFamily(Face);
  return Where->second;
}

// The family to ask for: the layout's own face where it exists, or, for a
// Traditional Chinese Ming face, the free look-alike. Asking for a missing
// face sends Qt through fontconfig's fallback sort for every script of the
// text before it tries substitutes; asking for the look-alike itself picks
// the very same face at once.
QString FontFamily(const std::string& Family) {
  QString Face = ToQt(Family);
  if (IsMingFace(Family) && !FaceInstalled(Face))
    return QString::fromUtf8(MingSubstitute);
  return Face;
}

QPalette::ColorRole SystemRole(TSystemColour Colour) {
  switch (Colour) {
    case TSystemColour::BtnFace:
      return QPalette::Button;
    case TSystemColour::BtnText:
      return QPalette::ButtonText;
    case TSystemColour::Window:
      return QPalette::Base;
    case TSystemColour::WindowText:
      return QPalette::WindowText;
    case TSystemColour::Highlight:
      return QPalette::Highlight;
    case TSystemColour::HighlightText:
      return QPalette::HighlightedText;
  }
  return QPalette::WindowText;
}

QColor ToQt(const TColour& Colour) {
  if (Colour.IsSystem)
    return QGuiApplication::palette().color(SystemRole(Colour.System));
  return QColor(Colour.Red, Colour.Green, Colour.Blue);
}

// Covers its parent's client area whenever the parent is resized.
class TClientAlign : public QObject {
 public:
  explicit TClientAlign(QWidget& Control) : QObject(&Control), Control(Control) {
    Control.parentWidget()->installEventFilter(this);
    Control.setGeometry(Control.parentWidget()->rect());
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == Control.parentWidget() && Event->type() == QEvent::Resize)
      Control.setGeometry(Control.parentWidget()->rect());
    return false;
  }

 private:
  QWidget& Control;
};

// Qt styles choose the password mask character themselves (a bullet, as a
// rule); this one answers with the edit's own, and shows it at once rather
// than after a delay.
class TPasswordCharStyle : public QProxyStyle {
 public:
  explicit TPasswordCharStyle(char32_t Character) : Character(Character) {}

  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    if (Hint == SH_LineEdit_PasswordCharacter)
      return static_cast<int>(Character);
    if (Hint == SH_LineEdit_PasswordMaskDelay)
      return 0;
    return QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }

 private:
  char32_t Character;
};

template <class TWidget>
std::unique_ptr<TControl::TNative> Make(TControl& Parent) {
  return std::make_unique<TControl::TNative>(new TWidget(NativeParent(Parent)));
}

}  // namespace

TControl::TControl(TControl* Parent, std::unique_ptr<TNative> Native)
    : ParentControl(Parent), NativeWindow(std::move(Native)) {}

TControl::~TControl() = default;

TRect TControl::Bounds() const {
  const QWidget* Widget = NativeWidget(*this);
  return {ToLayoutPixels(*this, Widget->x()), ToLayoutPixels(*this, Widget->y()),
          ToLayoutPixels(*this, Widget->width()), ToLayoutPixels(*this, Widget->height())};
}

void TControl::SetBounds(const TRect& Bounds) {
  NativeWidget(*this)->setGeometry(ToQtPixels(*this, Bounds.Left), ToQtPixels(*this, Bounds.Top),
                                   ToQtPixels(*this, Bounds.Width),
                                   ToQtPixels(*this, Bounds.Height));
}

void TControl::SetAlign(TAlign Align) {
  QWidget* Widget = NativeWidget(*this);
  if (Align == TAlign::alClient && Widget->parentWidget())
    new TClientAlign(*Widget);
}

// A negative height is the characters' height in pixels; a positive one
// includes the internal leading, which Qt's pixel size leaves out, so it
// is taken as the nearest match. The character set changes nothing: Qt's
// text is Unicode and its fallback finds a face for every script.
void TControl::SetFont(const TFont& Font) {
  QWidget* Widget = NativeWidget(*this);
  QFont Qt = Widget->font();
  if (!Font.Name.empty())
    Qt.setFamilies({FontFamily(Font.Name)});
  if (Font.Height != 0)
    Qt.setPixelSize(ToQtPixels(*this, std::abs(Font.Height)));
  Qt.setBold(Font.Bold);
  Qt.setItalic(Font.Italic);
  Qt.setUnderline(Font.Underline);
  Qt.setStrikeOut(Font.StrikeOut);
  Widget->setFont(Qt);
}

// The desktop's colours are the style's already; only a fixed colour is
// set, so each widget keeps the text colour its style gives its role.
void TControl::SetFontColour(const TColour& Colour) {
  if (Colour.IsSystem)
    return;
  QWidget* Widget = NativeWidget(*this);
  QPalette Palette = Widget->palette();
  Palette.setColor(Widget->foregroundRole(), ToQt(Colour));
  Widget->setPalette(Palette);
}

void TControl::SetColour(const TColour& Colour) {
  QWidget* Widget = NativeWidget(*this);
  QPalette Palette = Widget->palette();
  Palette.setColor(Widget->backgroundRole(), ToQt(Colour));
  Widget->setPalette(Palette);
  Widget->setAutoFillBackground(true);
}

void TControl::AdjustSize() {}

TGroupBox::TGroupBox(TControl& Parent) : TControl(&Parent, Make<QGroupBox>(Parent)) {}
std::string TGroupBox::Caption() const { return FromQt(NativeWidget<QGroupBox>(*this)->title()); }
void TGroupBox::SetCaption(const std::string& Caption) {
  NativeWidget<QGroupBox>(*this)->setTitle(ToQt(Caption));
}

TLabel::TLabel(TControl& Parent) : TControl(&Parent, Make<QLabel>(Parent)) {
  auto* Label = NativeWidget<QLabel>(*this);
  Label->setTextFormat(Qt::PlainText);
  Label->setFocusPolicy(Qt::NoFocus);
}
std::string TLabel::Caption() const { return FromQt(NativeWidget<QLabel>(*this)->text()); }
void TLabel::SetCaption(const std::string& Caption) {
  NativeWidget<QLabel>(*this)->setText(ToQt(Caption));
}
void TLabel::AdjustSize() { NativeWidget(*this)->adjustSize(); }

// As the control's buddy the label gives it its accessible name and the
// "labelled by" relation; its plain text holds no mnemonic to add a key.
void TLabel::SetFocusControl(TControl* Control) {
  NamedControl = Control;
  NativeWidget<QLabel>(*this)->setBuddy(Control ? NativeWidget(*Control) : nullptr);
}

// Qt's default limit of 32767 would cut a long paste without a word.
TEdit::TEdit(TControl& Parent) : TControl(&Parent, Make<QLineEdit>(Parent)) { SetMaxLength(0); }
// The text may be a password: the bytes on the way are wiped. (The
// widget's own text is Qt's, and stays with the widget.)
std::string TEdit::Text() const {
  QByteArray Bytes = NativeWidget<QLineEdit>(*this)->text().toUtf8();
  std::string Text(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  WipeSecret(Bytes.data(), static_cast<std::size_t>(Bytes.size()));
  return Text;
}
void TEdit::SetText(const std::string& Text) {
  NativeWidget<QLineEdit>(*this)->setText(ToQt(Text));
}

void TEdit::SetMaxLength(int Length) {
  NativeWidget<QLineEdit>(*this)->setMaxLength(Length == 0 ? std::numeric_limits<int>::max()
                                                           : Length);
}

void TEdit::SetPasswordChar(char32_t Character) {
  MaskCharacter = Character;
  auto* Edit = NativeWidget<QLineEdit>(*this);
  // A mask style of ours is parented to the edit, so it lives exactly as
  // long as the edit may use it.
  QStyle* Previous = Edit->style();
  const bool PreviousIsOurs = Previous->parent() == Edit;
  if (Character == 0) {
    Edit->setEchoMode(QLineEdit::Normal);
    Edit->setStyle(nullptr);
  } else {
    auto* Style = new TPasswordCharStyle(Character);
    Style->setParent(Edit);
    Edit->setStyle(Style);
    Edit->setEchoMode(QLineEdit::Password);
  }
  if (PreviousIsOurs)
    delete Previous;
}

TButton::TButton(TControl& Parent) : TControl(&Parent, Make<QPushButton>(Parent)) {
  auto* Button = NativeWidget<QPushButton>(*this);
  Button->setAutoDefault(false);
  Button->setDefault(false);
  QObject::connect(Button, &QPushButton::clicked, Button, [this] {
    if (OnClick)
      OnClick(this);
  });
}
std::string TButton::Caption() const { return FromQt(NativeWidget<QPushButton>(*this)->text()); }
void TButton::SetCaption(const std::string& Caption) {
  NativeWidget<QPushButton>(*this)->setText(ToQt(Caption));
}
