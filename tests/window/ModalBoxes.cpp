#include "tests/window/ModalBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

QString TextOf(QAbstractButton* Button) { return Button ? Button->text() : QString("<none>"); }

TSeenBox Record(QMessageBox& Box) {
  TSeenBox Seen;
  Seen.Title = Box.windowTitle();
  Seen.Text = Box.text();
  Seen.Icon = Box.icon();
  for (QAbstractButton* Button : Box.buttons())
    Seen.Buttons.push_back(Button->text());
  Seen.Default = TextOf(Box.defaultButton());
  Seen.Escape = TextOf(Box.escapeButton());
  Seen.Centre = Box.frameGeometry().center();
  Seen.ScreenCentre = Box.screen()->availableGeometry().center();
  return Seen;
}

// Marks a box as handled, since a later box may reuse its address.
constexpr const char* HandledMark = "answeredByTest";

}  // namespace

const TAnswer PressEnter = [](QMessageBox& Box) { QTest::keyClick(&Box, Qt::Key_Return); };
const TAnswer PressEscape = [](QMessageBox& Box) { QTest::keyClick(&Box, Qt::Key_Escape); };
const TAnswer CloseBox = [](QMessageBox& Box) { Box.close(); };

TAnswer ClickButton(const QString& Caption) {
  return [Caption](QMessageBox& Box) {
    for (QAbstractButton* Button : Box.buttons()) {
      if (Button->text() == Caption) {
        QTest::mouseClick(Button, Qt::LeftButton);
        return;
      }
    }
    Box.close();  // no such button: the test sees the wrong box in Seen()
  };
}

TModalBoxAnswerer::TModalBoxAnswerer(std::vector<TAnswer> PlannedAnswers)
    : Answers(std::move(PlannedAnswers)) {
  QObject::connect(&Timer, &QTimer::timeout, [this] { Poll(); });
  Timer.start(5);
}

void TModalBoxAnswerer::Poll() {
  // Keys reach a box's shortcuts (Alt+Y) only once it is the active window,
  // which comes after it is shown, later still on a loaded machine.
  auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!Box || Box->property(HandledMark).toBool() || !Box->isVisible() || !Box->isActiveWindow())
    return;
  Box->setProperty(HandledMark, true);
  Boxes.push_back(Record(*Box));
  const std::size_t Index = Boxes.size() - 1;
  if (Index < Answers.size())
    Answers[Index](*Box);
  else
    Box->close();
}
