// Answers the message boxes that code under test opens, one after the
// other, from inside their own modal loops, and records what each showed.
// A box beyond the planned answers is recorded and closed, so a test sees
// it instead of hanging.
#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

using TAnswer = std::function<void(QMessageBox&)>;

struct TSeenBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  std::vector<QString> Buttons;
  QString Default;
  QString Escape;
  QPoint Centre;
  QPoint ScreenCentre;
};

extern const TAnswer PressEnter;
extern const TAnswer PressEscape;
extern const TAnswer CloseBox;
// Clicks the button whose text is Caption ("&Yes").
TAnswer ClickButton(const QString& Caption);

class TModalBoxAnswerer {
 public:
  explicit TModalBoxAnswerer(std::vector<TAnswer> Answers);

  // Every box seen so far, in order.
  const std::vector<TSeenBox>& Seen() const { return Boxes; }

 private:
  void Poll();

  std::vector<TAnswer> Answers;
  std::vector<TSeenBox> Boxes;
  QTimer Timer;
};
