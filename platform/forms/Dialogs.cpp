#include "Dialogs.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "Application.h"

namespace {

// Without a parent, Qt centres a dialog on the screen and makes it modal
// to the whole application.
void Prepare(QMessageBox& Box, const std::string& Text) {
  Box.setWindowTitle(QString::fromStdString(ApplicationTitle()));
  Box.setText(QString::fromStdString(Text));
  Box.setTextFormat(Qt::PlainText);
}

}  // namespace

void ShowMessage(const std::string& Text) {
  QMessageBox Box;
  Prepare(Box, Text);
  Box.setIcon(QMessageBox::NoIcon);
  QPushButton* Ok = Box.addButton(QMessageBox::Ok);
  Box.setDefaultButton(Ok);
  Box.setEscapeButton(Ok);
  Box.exec();
}

bool AskYesNo(const std::string& Text) {
  QMessageBox Box;
  Prepare(Box, Text);
  Box.setIcon(QMessageBox::Question);
  QPushButton* Yes = Box.addButton(QMessageBox::Yes);
  QPushButton* No = Box.addButton(QMessageBox::No);
  Box.setDefaultButton(No);
  Box.setEscapeButton(No);
  Box.exec();
  return Box.clickedButton() == Yes;
}
