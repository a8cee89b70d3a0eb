#include "Controls.h"

#include <QProxyStyle>
#include <QResizeEvent>
#include <QString>
#include <limits>

namespace {

// The dynamic property holding a control's TAlign.
constexpr char AlignProperty[] = "dbbAlign";

QString ToQt(const std::string& Text) { return QString::fromStdString(Text); }
std::string FromQt(const QString& Text) { return Text.toStdString(); }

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

}  // namespace

void SetAlign(QWidget& Control, TAlign Align) {
  Control.setProperty(AlignProperty, static_cast<int>(Align));
  if (Align == TAlign::alClient && Control.parentWidget())
    Control.setGeometry(Control.parentWidget()->rect());
}

void AlignChildren(QWidget& Parent) {
  for (QWidget* Child : Parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QVariant Align = Child->property(AlignProperty);
    if (Align.isValid() && Align.toInt() == static_cast<int>(TAlign::alClient))
      Child->setGeometry(Parent.rect());
  }
}

TGroupBox::TGroupBox(QWidget* Parent) : QGroupBox(Parent) {}
std::string TGroupBox::Caption() const { return FromQt(title()); }
void TGroupBox::SetCaption(const std::string& Caption) { setTitle(ToQt(Caption)); }
void TGroupBox::resizeEvent(QResizeEvent* Event) {
  QGroupBox::resizeEvent(Event);
  AlignChildren(*this);
}

TLabel::TLabel(QWidget* Parent) : QLabel(Parent) {
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
}
std::string TLabel::Caption() const { return FromQt(text()); }
void TLabel::SetCaption(const std::string& Caption) { setText(ToQt(Caption)); }

// Qt's default limit of 32767 would cut a long paste without a word.
TEdit::TEdit(QWidget* Parent) : QLineEdit(Parent) { setMaxLength(std::numeric_limits<int>::max()); }
std::string TEdit::Text() const { return FromQt(text()); }
void TEdit::SetText(const std::string& Text) { setText(ToQt(Text)); }

void TEdit::SetPasswordChar(char32_t Character) {
  MaskCharacter = Character;
  // A mask style of ours is parented to the edit, so it lives exactly as
  // long as the edit may use it.
  QStyle* Previous = style();
  const bool PreviousIsOurs = Previous->parent() == this;
  if (Character == 0) {
    setEchoMode(QLineEdit::Normal);
    setStyle(nullptr);
  } else {
    auto* Style = new TPasswordCharStyle(Character);
    Style->setParent(this);
    setStyle(Style);
    setEchoMode(QLineEdit::Password);
  }
  if (PreviousIsOurs)
    delete Previous;
}

TButton::TButton(QWidget* Parent) : QPushButton(Parent) {
  setAutoDefault(false);
  setDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { Q_EMIT OnClick(this); });
}
std::string TButton::Caption() const { return FromQt(text()); }
void TButton::SetCaption(const std::string& Caption) { setText(ToQt(Caption)); }
