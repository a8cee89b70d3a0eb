#include "forms/Dialogs.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "forms/Application.h"

namespace {

// Qt wraps a message box's text once it is wider than about 500 pixels,
// which would break a command line in the middle of a path. Making the
// label as wide as its longest line keeps every line whole, up to the
// screen's width; only longer lines wrap.
void KeepLinesWhole(QMessageBox& Box) {
  auto* Label = Box.findChild<QLabel*>("qt_msgbox_label");
  const QScreen* Screen = QGuiApplication::primaryScreen();
  if (!Label || !Screen)
    return;  // Qt's inner layout changed or no screen: its own wrapping stands
  int Widest = 0;
  for (const QString& Line : Box.text().split('\n'))
    Widest = std::max(Widest, Label->fontMetrics().horizontalAdvance(Line));
  // A few pixels spare, so rounding in the layout cannot wrap the line.
  Label->setMinimumWidth(std::min(Widest + 4, Screen->availableGeometry().width() * 8 / 10));
}

// The box's label wraps only at spaces: a word wider than the screen (a
// long password's mask) or more lines than it holds would push the box
// past its edges. Such a text is shown shortened, each line cut in its
// middle with "…" and the lines past what fits left out, and whole in the
// box's details, which wrap anywhere, scroll, and can be selected and
// copied.
bool FitsScreen(const QFontMetrics& Metrics, const QString& Text, const QRect& Screen) {
  const int Widest = Screen.width() * 8 / 10;
  const QRect Wrapped = Metrics.boundingRect(QRect(0, 0, Widest, 0), Qt::TextWordWrap, Text);
  return Wrapped.width() <= Widest && Wrapped.height() <= Screen.height() / 2;
}

QString Shortened(const QFontMetrics& Metrics, const QString& Text, const QRect& Screen) {
  const int Widest = Screen.width() * 8 / 10;
  const qsizetype MostLines = std::max(1, Screen.height() / 2 / Metrics.lineSpacing());
  const QStringList Lines = Text.split('\n');
  QStringList Shown;
  for (const QString& Line : Lines.mid(0, MostLines))
    Shown.push_back(Metrics.elidedText(Line, Qt::ElideMiddle, Widest));
  if (Lines.size() > MostLines)
    Shown.push_back(QString::fromUtf8("…"));
  return Shown.join('\n');
}

// Without a parent, Qt centres a dialog on the screen and makes it modal
// to the whole application.
void Prepare(QMessageBox& Box, const std::string& Text) {
  Box.setWindowTitle(QString::fromStdString(ApplicationTitle()));
  Box.setTextFormat(Qt::PlainText);
  const QString Whole = QString::fromStdString(Text);
  const auto* Label = Box.findChild<QLabel*>("qt_msgbox_label");
  const QScreen* Screen = QGuiApplication::primaryScreen();
  if (Label && Screen && !FitsScreen(Label->fontMetrics(), Whole, Screen->availableGeometry())) {
    Box.setText(Shortened(Label->fontMetrics(), Whole, Screen->availableGeometry()));
    Box.setDetailedText(Whole);
    return;
  }
  Box.setText(Whole);
  KeepLinesWhole(Box);
}

// A button of our own text, which Qt gives no icon. Its standard buttons
// speak English ("&Yes") and, where the desktop theme asks for it (as X's
// generic theme does), carry the style's check mark or cross.
QPushButton* AddButton(QMessageBox& Box, const char* Text, QMessageBox::ButtonRole Role) {
  return Box.addButton(QString::fromUtf8(Text), Role);
}

}  // namespace

void ShowMessage(const std::string& Text) {
  QMessageBox Box;
  Prepare(Box, Text);
  Box.setIcon(QMessageBox::NoIcon);
  QPushButton* Ok = AddButton(Box, "OK", QMessageBox::AcceptRole);
  Box.setDefaultButton(Ok);
  Box.setEscapeButton(Ok);
  Box.exec();
}

bool AskYesNo(const std::string& Text) {
  QMessageBox Box;
  Prepare(Box, Text);
  Box.setIcon(QMessageBox::Question);
  QPushButton* Yes = AddButton(Box, "是(&Y)", QMessageBox::YesRole);
  QPushButton* No = AddButton(Box, "否(&N)", QMessageBox::NoRole);
  Box.setDefaultButton(No);
  Box.setEscapeButton(No);
  Box.exec();
  return Box.clickedButton() == Yes;
}
