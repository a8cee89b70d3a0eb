// The Qt backend of the application object: Qt's QApplication and its
// event loop.
#include "forms/Application.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include "forms/qt/DisplayOpening.h"
#include "forms/qt/ProgramIcon.h"

namespace {

TApplication* Current = nullptr;

char FallbackProgramName[] = "dbbackup";

std::string_view& ProgramIcon() {
  static std::string_view Png;
  return Png;
}

}  // namespace

bool RegisterProgramIcon(std::string_view Png) {
  ProgramIcon() = Png;
  return true;
}

std::string_view RegisteredProgramIcon() { return ProgramIcon(); }

struct TApplication::TNative {
  TNative(int ArgCount, char* Args[])
      : QtArgs{ArgCount > 0 && Args[0] ? Args[0] : FallbackProgramName, nullptr},
        Opening(QtArgs[0]),
        QtApplication(QtArgCount, QtArgs) {
    Opening.End();
  }

  int QtArgCount = 1;
  char* QtArgs[2];
  TDisplayOpening Opening;  // made first: QApplication opens the display
  QApplication QtApplication;
};

std::string_view FolderSeparators() { return "/"; }

std::string LowerCaseText(const std::string& Text) {
  return QString::fromStdString(Text).toLower().toStdString();
}

// Only the program's name is passed on to Qt.
TApplication::TApplication(int ArgCount, char* Args[])
    : Native(std::make_unique<TNative>(ArgCount, Args)),
      ApplicationTitle(
          DeriveApplicationTitle(QCoreApplication::applicationFilePath().toStdString())) {
  Current = this;
}

TApplication::~TApplication() {
  Forms.clear();
  Current = nullptr;
}

void TApplication::Initialize() {
  const std::string_view Png = RegisteredProgramIcon();
  if (Png.empty())
    return;
  QByteArray Bytes = QByteArray::fromRawData(Png.data(), static_cast<qsizetype>(Png.size()));
  QBuffer Source(&Bytes);
  // Naming the format, with detection off, sends Qt straight to its
  // built-in PNG reader; left on, Qt loads every image format plugin (and
  // libjpeg) to ask each one whether it reads PNG.
  QImageReader Reader(&Source, "png");
  Reader.setAutoDetectImageFormat(false);
  const QImage Icon = Reader.read();
  if (!Icon.isNull())
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Icon)));
}

int TApplication::Run() {
  TForm* Main = MainForm();
  if (!Main)
    return 0;
  Main->Show();
  return QApplication::exec();
}

TApplication* CurrentApplication() { return Current; }

std::string ApplicationTitle() {
  if (Current)
    return Current->Title();
  return DeriveApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
}
