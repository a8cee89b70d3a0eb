// The start-up baseline for what our form layer costs: dbbackup's main
// window as a Qt developer would write it by hand, straight in C++. The
// same controls at the same places and sizes, the same captions, face,
// colours, title, icon and today's date in the fifth field, each field the
// buddy of its label as screen readers need; no layout text is read and no
// form classes are involved. The window does nothing.
#include <QApplication>
#include <QDate>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QLabel* AddLabel(QWidget* Parent, int Left, int Top, const char* Caption) {
  auto* Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->move(Left, Top);
  Label->adjustSize();
  return Label;
}

QLineEdit* AddEdit(QWidget* Parent, int Top) {
  auto* Edit = new QLineEdit(Parent);
  Edit->setGeometry(344, Top, 121, 21);
  return Edit;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication App(argc, argv);
  App.setWindowIcon(QIcon(":/MainIcon.png"));

  QWidget Window;
  Window.setWindowTitle("MySQL 資料庫備份");
  // The face dbbackup draws in where the designer's Ming face is missing,
  // as on Debian: the free look-alike, at 13 pixels.
  QFont Font("AR PL UMing TW");
  Font.setPixelSize(13);
  Window.setFont(Font);
  Window.move(195, 112);
  Window.resize(557, 348);

  auto* Box = new QGroupBox(&Window);
  auto* Fill = new QVBoxLayout(&Window);
  Fill->setContentsMargins(0, 0, 0, 0);
  Fill->addWidget(Box);

  QPalette Maroon = Window.palette();
  Maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));

  AddLabel(Box, 8, 16, "請輸入要備份的資料庫資訊");
  QLabel* Host = AddLabel(Box, 294, 64, "主機IP");
  QLabel* Account = AddLabel(Box, 308, 96, "帳號");
  QLabel* Password = AddLabel(Box, 308, 128, "密碼");
  QLabel* Database = AddLabel(Box, 294, 160, "資料庫");
  QLabel* Stamp = AddLabel(Box, 280, 192, "備份日期");
  AddLabel(Box, 16, 272, "如果要執行遠端備份，需在mysql>開權限")->setPalette(Maroon);
  AddLabel(Box, 16, 288,
           "例：mysql> grant all on *.* to username@192.168.1.10 identified by 'password';");
  AddLabel(Box, 16, 304, "如果要開一class ip 權限,如下:")->setPalette(Maroon);
  AddLabel(Box, 16, 320,
           "mysql> grant all on *.* to username@\"192.168.1.%\" identified by 'password';");

  Host->setBuddy(AddEdit(Box, 56));
  Account->setBuddy(AddEdit(Box, 88));
  QLineEdit* PasswordEdit = AddEdit(Box, 120);
  PasswordEdit->setEchoMode(QLineEdit::Password);
  Password->setBuddy(PasswordEdit);
  Database->setBuddy(AddEdit(Box, 152));
  QLineEdit* StampEdit = AddEdit(Box, 184);
  StampEdit->setText(QDate::currentDate().toString("yyyyMMdd"));
  Stamp->setBuddy(StampEdit);

  auto* Button = new QPushButton(QString::fromUtf8("執行遠端備份"), Box);
  Button->setGeometry(344, 216, 121, 25);

  Window.show();
  return App.exec();
}
